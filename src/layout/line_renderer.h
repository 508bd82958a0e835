// The line renderer: puts one line on the page for either back end, with its
// overstrikes and indentation marks, and measures header texts.
//
// State: none of its own; after every line it has the PCL back end forget
// its cursor position. Callers: the column composer.
#pragma once

#include <cstdint>

#include "run/settings.h"
#include "text/text_line.h"

// A coordinate the layout computes from an origin (a column's edge, a
// line's y) [dots]. The printer reads a negative value as a move relative to
// its cursor, so the layout's own arithmetic never goes below 0; below an
// origin that is itself negative (an offset the user gave so) the value
// keeps its sign as it always has.
constexpr int16_t layoutDots(int32_t origin, int32_t value) {
    return origin >= 0 && value < 0 ? int16_t{0} : wrap16(value);
}

// Draws a text or dump line at (x, y): its overstrikes, the indentation
// marks gridMode asks for, then its cells.
void drawLine(int16_t x, int16_t y, int16_t proportional, const TextLine& line,
              const OverstrikeList& overstrikes);

// Draws a plain text at (x, y): a line number, a header or footer text. It
// has no overstrikes and gets no indentation marks.
void drawLine(int16_t x, int16_t y, int16_t proportional, const char* text);

// The advance of a text with proportional spacing, in dots.
int16_t textWidth(const char* text);
