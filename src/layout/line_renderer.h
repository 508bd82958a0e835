// The line renderer: puts one line on the page for either back end, with its
// overstrikes and indentation marks, and measures header texts.
//
// State: none of its own; after every line it has the PCL back end forget
// its cursor position. Callers: the column composer.
#pragma once

#include <cstdint>

// Draws text at (x, y). overstrikeChars/overstrikeCells is the line's
// overstrike list, or nullptr for none (line numbers, header texts: no
// overstrikes and no indentation marks).
void drawLine(int16_t x, int16_t y, int16_t proportional, const char* text,
              const char* overstrikeChars, const int16_t* overstrikeCells);

// The advance of a text with proportional spacing, in dots.
int16_t textWidth(const char* text);
