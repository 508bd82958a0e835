// A table of text cells printed twice: aligned plain text for the terminal,
// and Markdown for the README's Performance section.
//
// State: none. Callers: the benchmark's report.
#pragma once

#include <string>
#include <vector>

struct BenchTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> rightAligned; // per column; numbers are right-aligned
};

std::string plainTable(const BenchTable& table);
std::string markdownTable(const BenchTable& table);

// printf into a std::string.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
