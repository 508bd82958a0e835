// Line buffers for the tests: a TextLine or an OverstrikeList built from
// readable parts, and an overstrike list read back.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "text/text_line.h"

// A TextLine holding text (at most kTextLineCells bytes; more fails the test).
TextLine textLineOf(std::string_view text);

// An overstrike list as the line reader delivers it: each character with its
// 1-based cell, in list order.
OverstrikeList overstrikesOf(std::initializer_list<std::pair<char, int16_t>> entries);

// "c@1 d@2": each overstrike with its cell.
std::string strikesOf(const OverstrikeList& list);
