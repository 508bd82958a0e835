/*
 * Lays out a BenchTable as text in two forms. The plain form first measures every column over the
 * header and the rows, then pads each cell to that width; the Markdown form leaves the layout to
 * the reader's renderer and only marks the alignment. Both take a column's alignment from the same
 * test, which reads a missing flag as left-aligned.
 */
#include "bench_table.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

std::vector<std::size_t> columnWidths(const BenchTable& table) {
    std::vector<std::size_t> widths(table.header.size(), 0);
    auto widen = [&widths](const std::vector<std::string>& row) {
        // Cells beyond the header's columns have no width to widen; they are passed over here, and
        // plainRow does not print them.
        for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    };
    widen(table.header);
    for (const auto& row : table.rows)
        widen(row);
    return widths;
}

bool right(const BenchTable& table, std::size_t column) {
    return column < table.rightAligned.size() && table.rightAligned[column];
}

std::string plainRow(const BenchTable& table, const std::vector<std::string>& row,
                     const std::vector<std::size_t>& widths) {
    std::string line;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const std::string cell = i < row.size() ? row[i] : "";
        // The widths must come from this same table: no cell is then longer than its column, and
        // the unsigned subtraction does not wrap.
        std::string pad(widths[i] - cell.size(), ' ');
        if (i > 0) line += "  ";
        line += right(table, i) ? pad + cell : cell + pad;
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line + "\n";
}

} // namespace

std::string plainTable(const BenchTable& table) {
    const std::vector<std::size_t> widths = columnWidths(table);
    std::string text = plainRow(table, table.header, widths);
    std::size_t total = 0;
    for (std::size_t w : widths)
        total += w + 2;
    // Each width was counted with a gap of two, but no gap follows the last column: widths 3 and 5
    // add up to 12, and the line gets 3 + 2 + 5 = 10 dashes.
    text += std::string(total - 2, '-') + "\n";
    for (const auto& row : table.rows)
        text += plainRow(table, row, widths);
    return text;
}

std::string markdownTable(const BenchTable& table) {
    std::string text = "|";
    for (const std::string& cell : table.header)
        text += " " + cell + " |";
    text += "\n|";
    for (std::size_t i = 0; i < table.header.size(); ++i)
        text += right(table, i) ? "---:|" : "---|";
    text += "\n";
    for (const auto& row : table.rows) {
        text += "|";
        for (const std::string& cell : row)
            text += " " + cell + " |";
        text += "\n";
    }
    return text;
}

std::string format(const char* pattern, ...) {
    // vsnprintf cuts longer text at 511 characters and still ends it with a null.
    char buffer[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}
