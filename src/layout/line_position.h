// Line positions in a column: where the line after the one just read goes.
// The column composer places lines by this rule and the prescan counts them
// by it, so that the prescan's counts say where printing will end a file.
//
// State: none; pure arithmetic.
// Callers: the column composer, the prescan.
#pragma once

#include <cstdint>

// Whether a read delivered a line: an empty text that comes with the end of
// the input (a negative result code) is none, the input having ended right
// after the previous line.
bool deliversLine(int16_t result, bool emptyText);

// The position of the next line after a read at position (1-based) in a
// column of linesPerColumn positions. After a form feed the upper half of
// the column, up to linesPerColumn / 2, goes on at its middle, the lower half
// at the next column (linesPerColumn + 1); a read that delivered no line
// leaves the position free; any other line takes one position.
int32_t nextLinePosition(int32_t position, int32_t linesPerColumn, int16_t result, bool emptyText);
