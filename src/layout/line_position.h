// Line positions in a column: where the line after the one just read goes.
// The column composer places lines by this rule and the prescan counts them
// by it, so that the prescan's counts say where printing will end a file.
//
// State: none; pure arithmetic.
// Callers: the column composer, the prescan.
#pragma once

#include <cstdint>

#include "text/text_line.h"

// Whether a read delivered a line: an empty text that comes with the end of
// the input (a negative result code) is none, the input having ended right
// after the previous line.
// Inline: both run for every line read.
inline bool deliversLine(int16_t result, bool emptyText) {
    return !(emptyText && result < 0);
}

// The position of the next line after a read at position (1-based) in a
// column of linesPerColumn positions. After a form feed the upper half of
// the column, up to linesPerColumn / 2, goes on at its middle, the lower half
// at the next column (linesPerColumn + 1); a read that delivered no line
// leaves the position free; any other line takes one position.
inline int32_t nextLinePosition(int32_t position, int32_t linesPerColumn, int16_t result,
                                bool emptyText) {
    if (result == kFormFeedEnd) {
        const int32_t half = linesPerColumn / 2;
        return (position <= half ? half : linesPerColumn) + 1;
    }
    if (!deliversLine(result, emptyText)) return position;
    return position + 1;
}
