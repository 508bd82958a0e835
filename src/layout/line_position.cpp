/*
 * Advances a column's line position after each read; form feeds are tested first, so they jump
 * even with empty text.
 */
#include "layout/line_position.h"

#include "text/text_line.h"

bool deliversLine(int16_t result, bool emptyText) {
    return !(emptyText && result < 0);
}

int32_t nextLinePosition(int32_t position, int32_t linesPerColumn, int16_t result, bool emptyText) {
    if (result == kFormFeedEnd) {
        const int32_t half = linesPerColumn / 2;
        // With 60 lines, position 30 leads to 31, but position 31 to 61.
        return (position <= half ? half : linesPerColumn) + 1;
    }
    if (!deliversLine(result, emptyText)) return position;
    return position + 1;
}
