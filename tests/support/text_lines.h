// Line buffers for the tests: a TextLine or an OverstrikeList built from
// readable parts, and an overstrike list read back.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/text_line.h"

// A TextLine holding text (at most kTextLineCells bytes; more fails the test).
TextLine textLineOf(std::string_view text);

// An overstrike list as the line reader delivers it: each character with its
// 1-based cell, in list order.
OverstrikeList overstrikesOf(std::initializer_list<std::pair<char, int16_t>> entries);

// "c@1 d@2": each overstrike with its cell.
std::string strikesOf(const OverstrikeList& list);

// One line as readLine delivers it.
struct ReadResult {
    std::string text;
    std::string strikes; // "c@1 d@2": each overstrike with its 1-based cell
    int code;
    bool operator==(const ReadResult&) const = default;
};

// Control and high bytes shown as \x escapes.
std::ostream& operator<<(std::ostream& out, const ReadResult& r);

// The next line of the open input, read into line and strikes (the line
// filled with 'Z' first, so that a missing terminator shows).
ReadResult readNextLine(TextLine& line, OverstrikeList& strikes);

// Every line up to and including the one with a negative code; at most
// limit lines, so that a reader that never ends fails instead of hanging.
std::vector<ReadResult> readLinesToTheEnd(TextLine& line, OverstrikeList& strikes,
                                          std::size_t limit);

// Sets the column width in characters and in dots.
void useColumns(int columns);
