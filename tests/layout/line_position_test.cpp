// Line positions: where the line after a read goes, as a table of reads.
#include <gtest/gtest.h>

#include <string>

#include "layout/line_position.h"
#include "text/text_line.h"

namespace {

// Positions count from 1, and a result above linesPerColumn means that the column is full. An
// ordinary read moves on by one. A form feed goes to half + 1 from the upper half and to
// linesPerColumn + 1 from the lower. The half is rounded down: of 7 lines it is 3, so position 3
// goes to 4 but position 4 to 8. In a column of one line the half is 0, and position 1 already
// counts as the lower half.
TEST(LinePosition, NextPositionByTheReadsResult) {
    struct Case {
        const char* name;
        int32_t position;
        int32_t linesPerColumn;
        int16_t result;
        bool emptyText;
        int32_t next;
    };
    const Case cases[] = {
        {"ordinary line", 1, 132, kLineFeedEnd, false, 2},
        {"ordinary empty line", 5, 132, kLineFeedEnd, true, 6},
        {"cut line whose rest ended with CR", 5, 132, kCarriageReturnEnd, false, 6},
        {"full dump line", 5, 132, 0, false, 6},
        {"last position of the column", 132, 132, kLineFeedEnd, false, 133},
        {"last line with the end", 10, 132, kInputEnded, false, 11},
        {"empty text with the end is no line", 10, 132, kInputEnded, true, 10},
        {"empty input", 1, 132, kInputEnded, true, 1},
        // Positions up to the half (66 of 132) are the upper half.
        {"form feed in the upper half", 10, 132, kFormFeedEnd, false, 67},
        {"form feed on the last line of the upper half", 66, 132, kFormFeedEnd, false, 67},
        {"form feed on the first line of the lower half", 67, 132, kFormFeedEnd, false, 133},
        {"form feed on the last line", 132, 132, kFormFeedEnd, false, 133},
        {"form feed on an empty line", 3, 132, kFormFeedEnd, true, 67},
        {"form feed past the middle of an odd column", 4, 7, kFormFeedEnd, false, 8},
        {"form feed at the half of an odd column", 3, 7, kFormFeedEnd, false, 4},
        {"form feed in a column of one line", 1, 1, kFormFeedEnd, false, 2},
        {"form feed in the upper half of two lines", 1, 2, kFormFeedEnd, false, 2},
        {"form feed in the lower half of two lines", 2, 2, kFormFeedEnd, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nextLinePosition(c.position, c.linesPerColumn, c.result, c.emptyText), c.next);
    }
}

// This is the same condition under which nextLinePosition stays where it is; the two must agree,
// or a line would be counted without using a position. An empty line that has its own ending
// remains a line.
TEST(LinePosition, OnlyAnEmptyTextWithTheEndIsNoLine) {
    struct Case {
        int16_t result;
        bool emptyText;
        bool line;
    };
    const Case cases[] = {
        {kInputEnded, true, false},       {kInputEnded, false, true},
        {kLineFeedEnd, true, true},       {kFormFeedEnd, true, true},
        {kCarriageReturnEnd, true, true}, {0, true, true}, // a dump line
    };
    for (const Case& c : cases) {
        // The result code and the kind of text together identify the case in a failure message.
        SCOPED_TRACE(std::to_string(c.result) + (c.emptyText ? " empty" : " text"));
        EXPECT_EQ(deliversLine(c.result, c.emptyText), c.line);
    }
}

} // namespace
