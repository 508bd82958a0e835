/*
 * Converts between plain strings and the fixed-size TextLine and OverstrikeList, and reads lines
 * into a form that tests can compare and print. readNextLine wraps one call of the line reader,
 * and readLinesToTheEnd repeats it on the same two buffers.
 */
#include "support/text_lines.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/settings.h"
#include "text/line_reader.h"

TextLine textLineOf(std::string_view text) {
    TextLine line;
    if (text.size() > static_cast<std::size_t>(kTextLineCells)) {
        // ADD_FAILURE does not leave the function, so the text is cut to size to keep the copy
        // below within the array.
        ADD_FAILURE() << "a TextLine holds at most " << kTextLineCells << " cells";
        text = text.substr(0, kTextLineCells);
    }
    std::memcpy(line.text, text.data(), text.size());
    line.text[text.size()] = '\0';
    line.length = static_cast<int>(text.size());
    return line;
}

OverstrikeList overstrikesOf(std::initializer_list<std::pair<char, int16_t>> entries) {
    OverstrikeList list;
    int count = 0;
    for (auto [c, cell] : entries) {
        // Stopping here leaves count at kOverstrikeLimit at most, the place where the terminating
        // zero then goes.
        if (count == kOverstrikeLimit) {
            ADD_FAILURE() << "an OverstrikeList holds at most " << kOverstrikeLimit << " entries";
            break;
        }
        list.overstrikeChars[count] = c;
        list.overstrikeCells[count] = cell;
        ++count;
    }
    list.overstrikeChars[count] = '\0';
    return list;
}

// Entries 'a' at cell 3 and 'b' at cell 5 give "a@3 b@5". The zero character ends the list, so
// cells beyond it are not read.
std::string strikesOf(const OverstrikeList& list) {
    std::string out;
    for (int i = 0; list.overstrikeChars[i] != '\0'; ++i) {
        if (!out.empty()) out += ' ';
        out += list.overstrikeChars[i];
        out += '@' + std::to_string(list.overstrikeCells[i]);
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const ReadResult& r) {
    out << "{\"";
    // The unsigned type keeps bytes above 127 from printing as negative numbers: byte 233 shows as
    // \xe9, and byte 10 as \xa without a leading zero.
    for (unsigned char c : r.text) {
        if (c >= 32 && c < 127)
            out << c;
        else
            out << "\\x" << std::hex << int(c) << std::dec;
    }
    return out << "\", \"" << r.strikes << "\", " << r.code << "}";
}

ReadResult readNextLine(TextLine& line, OverstrikeList& strikes) {
    // Stale contents could hide a reader that forgets to write. With the filler and a length of
    // -1, both the terminating zero and the count must come from this call.
    std::memset(line.text, 'Z', sizeof line.text);
    line.length = -1;
    const int16_t code = readLine(line, strikes);
    // The renderer draws by the count the reader leaves, not by the zero.
    EXPECT_EQ(line.length, static_cast<int>(std::strlen(line.text)));
    return {line.text, strikesOf(strikes), code};
}

std::vector<ReadResult> readLinesToTheEnd(TextLine& line, OverstrikeList& strikes,
                                          std::size_t limit) {
    std::vector<ReadResult> lines;
    while (lines.size() < limit) {
        lines.push_back(readNextLine(line, strikes));
        // The entry with the negative code is kept as the last one. The limit ends the loop when
        // no such code arrives.
        if (lines.back().code < 0) break;
    }
    return lines;
}

// 80 columns give 1040 dots. The dots must fit int16_t, which holds up to 2520 columns.
void useColumns(int columns) {
    writableSettings.columnWidth = static_cast<int16_t>(columns);
    writableSettings.columnWidthDots = static_cast<int16_t>(columns * 13);
}
