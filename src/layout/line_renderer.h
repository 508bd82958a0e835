// The line renderer: places one line for the device in use, with its
// overstrikes (in drawing order, where each stands) and the stretches of
// its indentation marks, and measures header texts.
//
// State: none. Callers: the column composer.
#pragma once

#include <cstdint>

#include "base/settings.h"
#include "output/device.h" // layoutDots
#include "text/text_line.h"

// Draws a text or dump line at (x, y): its overstrikes, the indentation
// marks gridMode asks for, then its cells.
void drawLine(int16_t x, int16_t y, int16_t proportional, const TextLine& line,
              const OverstrikeList& overstrikes);

// Draws a plain text at (x, y): a line number, a header or footer text. It
// has no overstrikes and gets no indentation marks.
void drawLine(int16_t x, int16_t y, int16_t proportional, const char* text);

// The advance of a text with proportional spacing, in dots.
int16_t textWidth(const char* text);
