// drawLine and textWidth: what the renderer asks of the device (recorded),
// and the PCL and PostScript bytes of whole lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/settings.h"
#include "layout/line_renderer.h"
#include "fonts/font_ids.h"
#include "output/output_channel.h"
#include "output/pcl_device.h"
#include "output/ps_device.h"
#include "support/captured_job.h"
#include "support/fakes.h"
#include "support/readable_bytes.h"
#include "support/recording_device.h"
#include "support/text_lines.h"

namespace {

using Calls = std::vector<std::string>;

// Exercises the line renderer at two levels with the same column: ten cells of 13 dots, tab stops
// three cells apart. The first fixture records device calls as strings, so order, coordinates and
// cell choice can be compared exactly. The later fixtures install a real driver and compare the
// captured job, which shows what the driver merges, caches or drops from those calls. Settings are
// global and must be written in SetUp before a line is drawn; the expected dot positions follow
// from them.
class LineRendererTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        writableSettings.tabWidth = 3;
        writableSettings.columnWidth = 10;
        writableSettings.columnWidthDots = 130;
        startRecording();
    }
    // A line with its overstrike list, or with nullptr a plain text.
    void draw(const char* text, const OverstrikeList* list, int16_t proportional = 0) {
        // The pointer picks the overload: an empty list still takes the route that can draw marks,
        // while nullptr never does.
        if (list != nullptr)
            drawLine(100, 200, proportional, textLineOf(text), *list);
        else
            drawLine(100, 200, proportional, text);
    }
    // The cells of the recorded mark stretches, checking that each names
    // the last cell of the one before it.
    std::vector<int> markedCells() const {
        std::vector<int> cells;
        int previous = 0;
        for (const std::string& call : recordedCalls) {
            int x, y, first, last, step, before;
            // Six converted numbers identify a mark stretch; text and glyph calls convert none and
            // are skipped.
            if (std::sscanf(call.c_str(), "marks %d %d %d %d %d %d", &x, &y, &first, &last, &step,
                            &before) != 6)
                continue;
            EXPECT_EQ(x, 100);
            EXPECT_EQ(y, 200);
            EXPECT_EQ(before, previous) << call;
            for (int cell = first; cell <= last; cell += step) cells.push_back(cell);
            // The next stretch must name this cell as its predecessor. The first must name 0,
            // meaning no mark precedes it.
            previous = last;
        }
        return cells;
    }
};

// The recorded form puts one separator before the text, so three spaces ahead of "ab" are that
// separator and the two leading blanks.
TEST_F(LineRendererTest, ALineWithoutOverstrikesOrMarksIsOneTextLineAsItStands) {
    draw("  ab", nullptr);
    draw("  a  b", nullptr, 1);
    const OverstrikeList none = overstrikesOf({});
    draw("x  ", &none);
    EXPECT_EQ(recordedCalls,
              (Calls{"text 100 200 0   ab", "text 100 200 1   a  b", "text 100 200 0 x  "}));
}

TEST_F(LineRendererTest, OverstrikesComeFirstOneDotRightAndAbove) {
    const OverstrikeList underscore = overstrikesOf({{'_', 1}});
    draw("a", &underscore);
    EXPECT_EQ(recordedCalls, (Calls{"glyph 101 199 95 0", "text 100 200 0 a"}));
}

TEST_F(LineRendererTest, OverstrikesGoByCellThenListOrderAndStayWithinTheText) {
    // The text has cells 1 to 3, so 'z' at 5 and 'q' at 0 are dropped. Cell 3 begins after 14 + 15
    // dots, which puts 'b' and 'c' at 100 + 29 + 1 = 130, in list order.
    const OverstrikeList list = overstrikesOf({{'b', 3}, {'a', 1}, {'z', 5}, {'c', 3}, {'q', 0}});
    draw("abc", &list, 1);
    // Offsets with proportional spacing: a 14, b 15.
    EXPECT_EQ(recordedCalls, (Calls{"glyph 101 199 97 1", "glyph 130 199 98 1",
                                    "glyph 130 199 99 1", "text 100 200 1 abc"}));
}

TEST_F(LineRendererTest, NoOverstrikeOnACellThatBeginsBeyondTheColumn) {
    // Cell 11 begins at 130 dots, the column width; cell 12 at 143.
    const OverstrikeList list = overstrikesOf({{'_', 12}, {'_', 11}});
    // Twelve characters put both overstrikes within the text, so only the column limit can drop
    // one. The one on cell 11 lands at 100 + 130 + 1 = 231.
    draw("xxxxxxxxxxxx", &list);
    // The whole text is drawn.
    EXPECT_EQ(recordedCalls, (Calls{"glyph 231 199 95 0", "text 100 200 0 xxxxxxxxxxxx"}));
}

TEST_F(LineRendererTest, MarksStandAtTheCandidateCellsByGridMode) {
    struct Case {
        int16_t gridMode;
        int16_t gridAll;
        const char* text;
        std::vector<int> markedCells;
    };
    // With gridAll 0 the candidates are cells 1, 4, 7 and 10; with 1 they are all ten. Mode 1
    // marks candidates among the leading blanks, mode 2 adds those past the end of the text, and
    // mode 3 also those on blanks inside it. In "ab  cd" cell 1 holds a letter, cell 4 is an inner
    // blank, and 7 and 10 lie past the end.
    const Case cases[] = {
        {1, 0, "      x", {1, 4}},
        {-3, 0, "      x", {1, 4}}, // any value below 2 acts as 1
        {2, 0, "      x", {1, 4, 10}},
        {3, 0, "ab  cd", {4, 7, 10}},
        {2, 1, "", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {1, 1, "   x y", {1, 2, 3}},
        {3, 1, "   x y", {1, 2, 3, 5, 7, 8, 9, 10}},
    };
    const OverstrikeList none = overstrikesOf({});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("gridMode ") + std::to_string(c.gridMode) + " gridAll " +
                     std::to_string(c.gridAll) + " text \"" + c.text + "\"");
        writableSettings.gridMode = c.gridMode;
        writableSettings.gridAll = c.gridAll;
        // Calls pile up across cases; without this, markedCells would also read the previous
        // case's stretches.
        recordedCalls.clear();
        draw(c.text, &none);
        EXPECT_EQ(markedCells(), c.markedCells);
        // The marks come first, then the text, an empty one too.
        ASSERT_FALSE(recordedCalls.empty());
        EXPECT_EQ(recordedCalls.back(), std::string("text 100 200 0 ") + c.text);
    }
}

// The numbers after x and y are first cell, last cell, step and the last cell marked before. Cell
// 7 holds the 'x', so the marks split into 1 to 4 and 10 alone, and the second stretch names 4.
TEST_F(LineRendererTest, MarkStretchesAreTheLeadingBlanksAndWhatLiesPastTheEnd) {
    writableSettings.gridMode = 2;
    const OverstrikeList none = overstrikesOf({});
    draw("      x", &none);
    EXPECT_EQ(recordedCalls, (Calls{"marks 100 200 1 4 3 0", "marks 100 200 10 10 3 4",
                                    "text 100 200 0       x"}));
}

// Mode 3 would mark cell 1 here, so each line shows that one condition alone is enough to suppress
// marks.
TEST_F(LineRendererTest, NoMarksWithProportionalSpacingOrWithoutAList) {
    writableSettings.gridMode = 3;
    const OverstrikeList none = overstrikesOf({});
    draw("  a", &none, 1);
    draw("  a", nullptr);
    EXPECT_EQ(recordedCalls, (Calls{"text 100 200 1   a", "text 100 200 0   a"}));
}

TEST(TextWidth, SumsTheProportionalAdvances) {
    struct Case {
        const char* text;
        int16_t width;
    };
    // The blank takes 7 dots, each digit string cell averages 14, and the two bytes outside 33 to
    // 126 take 13 each, giving 26.
    const Case cases[] = {
        {"(1 column)", 123}, {"0123456789", 140}, {"", 0}, {" ", 7}, {"\x7f\xe1", 26}, {"Wi", 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textWidth(c.text), c.width);
    }
}

// Whole lines through the real PostScript driver.
class LineRendererPsBytesTest : public ProgramTest {
protected:
    CapturedJob sink;
    void SetUp() override {
        ProgramTest::SetUp();
        writableSettings.tabWidth = 3;
        writableSettings.columnWidth = 10;
        writableSettings.columnWidthDots = 130;
        useDevice(postScriptDevice);
        sink.start();
    }
};

// The renderer still passes an empty text to the device, so it is the driver that must send
// nothing for it.
TEST_F(LineRendererPsBytesTest, EmptyLineSendsNothing) {
    drawLine(100, 200, 0, textLineOf(""), overstrikesOf({}));
    drawLine(100, 200, 1, "");
    EXPECT_EQ(sink, "");
}

TEST_F(LineRendererPsBytesTest, LineWithMarksAndOverstrikeIsCompact) {
    writableSettings.gridMode = 2;
    // Heights count up from the bottom: with the page top at 3368, y 200 becomes 3168 and the
    // overstrike's 199 becomes 3169. Its x is 100 + 6 * 13 + 1 = 179. The marks start one cell
    // early, at 93, and advance by cell differences: 1, 3 and 6 reach cells 1, 4 and 10. Both
    // stretches share one move and one closing "s", which is why a stretch carries the cell before
    // it.
    drawLine(100, 200, 0, textLineOf("      x"), overstrikesOf({{'_', 7}}));
    EXPECT_EQ(sink, " 179 3169 m fixed\n (_) sh\n"
                    "  93 3173 m 1 g 3 g 6 g s\n"
                    " 100 3168 m (      x) sh\n");
}

// Whole lines through the real PCL driver.
class LineRendererPclBytesTest : public ProgramTest {
protected:
    CapturedJob sink;
    void SetUp() override {
        ProgramTest::SetUp();
        writableSettings.tabWidth = 3;
        writableSettings.columnWidth = 10;
        writableSettings.columnWidthDots = 130;
        // Expected bytes in fixed mode therefore hold no font selection, whereas a proportional
        // line has to switch and sends one.
        pcl::assumeFont(fixedFont); // as beginJob leaves it in fixed mode
        useDevice(pclDevice);
        sink.start();
    }
};

TEST_F(LineRendererPclBytesTest, BlanksCostOneHorizontalMoveAndTheNextLineSendsBoth) {
    // Two blanks of 13 dots put 'a' at 126.
    drawLine(100, 200, 0, "  ab");
    EXPECT_EQ(readable(sink), readable("\x1b*p200Y\x1b*p100X\x1b*p126Xab"));
    sink.clear();
    drawLine(100, 200, 0, "a"); // same place: the caches were forgotten
    EXPECT_EQ(readable(sink), readable("\x1b*p200Y\x1b*p100Xa"));
}

TEST_F(LineRendererPclBytesTest, EmptyLineSendsNothingButTheNextLineSendsBoth) {
    drawLine(100, 200, 0, "a");
    drawLine(100, 200, 0, textLineOf(""), overstrikesOf({}));
    drawLine(100, 200, 0, "b");
    EXPECT_EQ(readable(sink), readable("\x1b*p200Y\x1b*p100Xa\x1b*p200Y\x1b*p100Xb"));
}

// The literal is split because "\xffa" would read the 'a' as another hex digit. The 'b' stands at
// 100 + 13 + 14 + 7 + 7 = 141.
TEST_F(LineRendererPclBytesTest, ProportionalCellsAdvanceByTheFontWidths) {
    // A byte outside 33 to 126 sends nothing and still takes 13 dots; blanks
    // in a row make one move, before the next glyph, none at the end.
    drawLine(100, 200, 1, "\xff" "a  b ");
    EXPECT_EQ(readable(sink), readable("\x1b*p200Y\x1b*p100X\x1b(148Xa\x1b*p141Xb"));
}

TEST_F(LineRendererPclBytesTest, ByteNoFontHoldsIsDroppedButKeepsItsCell) {
    // The dropped byte and the blank take 13 dots each after the 'a', so 'b' moves to 100 + 3 * 13
    // = 139.
    drawLine(100, 200, 0, "a\x7f b");
    EXPECT_EQ(readable(sink), readable("\x1b*p200Y\x1b*p100Xa\x1b*p139Xb"));
}

TEST_F(LineRendererPclBytesTest, ProportionalLineSelectsItsFontOnce) {
    drawLine(100, 200, 1, "a b");
    EXPECT_EQ(readable(sink), readable("\x1b*p200Y\x1b*p100X\x1b(148Xa\x1b*p121Xb"));
}

// Printing '_' moves the cursor on, so x 101 must be sent again for the 'a', while y 199 still
// holds. The text line then sends both coordinates anew.
TEST_F(LineRendererPclBytesTest, SecondOverstrikeOnACellResendsTheHorizontalPosition) {
    drawLine(100, 200, 0, textLineOf("a"), overstrikesOf({{'_', 1}, {'a', 1}}));
    EXPECT_EQ(readable(sink),
              readable("\x1b*p199Y\x1b*p101X_\x1b*p101Xa\x1b*p200Y\x1b*p100Xa"));
}

TEST_F(LineRendererPclBytesTest, MarksAreOneDotRectangles) {
    writableSettings.gridMode = 1;
    drawLine(100, 200, 0, textLineOf("      x"), overstrikesOf({}));
    // One dot wide, one dot high, then the fill command. The two marks stand three cells apart,
    // 106 + 39 = 145, and share one vertical move.
    const std::string dot = "\x1b*c1A\x1b*c1B\x1b*c0P";
    EXPECT_EQ(readable(sink), readable("\x1b*p179Y\x1b*p106X" + dot + "\x1b*p145X" + dot +
                                       "\x1b*p200Y\x1b*p100X\x1b*p178Xx"));
}

} // namespace
