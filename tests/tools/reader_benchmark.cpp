// Reader throughput: generates a large program-like text (indented with
// tabs, a few lines longer than the column) and reads it through readLine,
// as text and as a hexadecimal dump, printing MB/s.
//
//   reader_benchmark [megabytes]   generates the text (default 200 MB) in
//                                  TMPDIR or /tmp, removed afterwards
//   reader_benchmark -f file       reads an existing file instead
//
// Not a test: run it on a release build.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "base/settings.h"
#include "text/line_reader.h"

namespace {

constexpr const char* kWords[] = {"int",    "count",   "=",      "readLine(text,",
                                  "chars,", "cells);", "if",     "(width",
                                  ">",      "limit)",  "return", "kInputEnded;",
                                  "for",    "(int",    "i",      "0;",
                                  "i++)",   "{",       "}",      "//",
                                  "the",    "next",    "byte",   "settings.columnWidth",
                                  "*",      "13;"};

// A line of 0 to 4 tabs and words; about one line in twenty runs past 80
// characters.
std::string makeLine(unsigned& seed) {
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    std::string line(next() % 5, '\t');
    std::size_t target = next() % 20 == 0 ? 100 + next() % 60 : 10 + next() % 50;
    while (line.size() < target) {
        line += kWords[next() % (sizeof kWords / sizeof kWords[0])];
        line += ' ';
    }
    line += '\n';
    return line;
}

void writeText(const std::string& path, long long bytes) {
    std::ofstream out(path, std::ios::binary);
    unsigned seed = 1;
    std::string block;
    for (long long written = 0; written < bytes;) {
        block.clear();
        while (block.size() < (1 << 20))
            block += makeLine(seed);
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
        written += static_cast<long long>(block.size());
    }
}

// Reads the whole file through readLine; returns MB/s and the line count.
double measure(const std::string& path, long long bytes, long& lines) {
    TextLine line;
    OverstrikeList overstrikes;
    if (!openInputStream(path)) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        std::exit(1);
    }
    auto start = std::chrono::steady_clock::now();
    lines = 0;
    long long cellSum = 0;
    for (;;) {
        int16_t r = readLine(line, overstrikes);
        ++lines;
        cellSum += line.text[0];
        if (r < 0) break;
    }
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    closeInputStream();
    if (cellSum == 42) std::puts(""); // keeps the loop from being optimised away
    return static_cast<double>(bytes) / 1e6 / seconds.count();
}

} // namespace

int main(int argc, char** argv) {
    const bool given = argc > 2 && std::string(argv[1]) == "-f";
    std::string path =
        given ? argv[2]
              : (std::filesystem::temp_directory_path() / "reader_benchmark.txt").string();
    if (!given) writeText(path, (argc > 1 ? std::atoll(argv[1]) : 200) * 1000 * 1000);
    long long bytes = static_cast<long long>(std::filesystem::file_size(path));
    writableSettings.columnWidthDots = static_cast<int16_t>(settings.columnWidth * 13);

    std::printf("%.1f MB, one thread (%u cores present)\n", bytes / 1e6,
                std::thread::hardware_concurrency());
    long lines = 0;
    measure(path, bytes, lines); // warms the page cache
    double text = measure(path, bytes, lines);
    std::printf("text, fixed spacing: %ld lines, %.0f MB/s\n", lines, text);

    writableSettings.proportional = true;
    double proportional = measure(path, bytes, lines);
    std::printf("text, proportional: %ld lines, %.0f MB/s\n", lines, proportional);
    writableSettings.proportional = false;

    for (char radix : {'x', 'o', 'b'}) {
        writableSettings.dumpMode = radix;
        writableSettings.inputOpenMode = "rb";
        double dump = measure(path, bytes, lines);
        std::printf("dump (%c): %ld lines, %.0f MB/s\n", radix, lines, dump);
    }

    if (!given) std::filesystem::remove(path);
    return 0;
}
