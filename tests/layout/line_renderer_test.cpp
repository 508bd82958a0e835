// drawLine and textWidth: the calls made on either back end, recorded, and
// the PCL and PostScript bytes of whole lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layout/line_renderer.h"
#include "output/output_channel.h"
#include "output/ps_backend.h"
#include "run/settings.h"
#include "support/fakes.h"
#include "support/readable_bytes.h"
#include "support/recording_backend.h"
#include "support/text_lines.h"

namespace {

using Calls = std::vector<std::string>;

// Ten cells of 13 dots make the column 130 dots wide. Lines are drawn at x 100 and y 200, so an
// expected x is 100 plus the offset of the cell.
class LineRendererTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        settings.tabWidth = 3;
        settings.columnWidth = 10;
        settings.columnWidthDots = 130;
        startRecording();
    }
    // Both modes are switched, as they are separate settings and the PCL one would otherwise stay
    // on.
    void usePostScript() {
        settings.pclMode = 0;
        settings.psMode = 1;
    }
    // A line with its overstrike list, or with nullptr a plain text.
    void draw(const char* text, const OverstrikeList* list, int16_t proportional = 0) {
        // The two overloads are not equal even for an empty list: grid marks are drawn only by the
        // one that takes a list.
        if (list != nullptr)
            drawLine(100, 200, proportional, textLineOf(text), *list);
        else
            drawLine(100, 200, proportional, text);
    }
};

// Two blanks make one move to 100 + 2 * 13 = 126. Between a and b no move is needed, because
// printing a glyph advances the printer itself.
TEST_F(LineRendererTest, PclMovesOverBlanksAndPrintsEveryOtherCell) {
    draw("  ab", nullptr);
    // The glyphs moved the printer's cursor: the next line sends both
    // coordinates.
    EXPECT_EQ(recordedCalls, (Calls{"moveTo 100 200", "moveTo 126 200", "putGlyph 97 0",
                                    "putGlyph 98 0", "forgetCursor both"}));
}

TEST_F(LineRendererTest, PclProportionalAdvancesByTheFontWidths) {
    // The letter a takes 14 dots and a blank 7, so b stands at 100 + 14 + 7 = 121.
    draw("a b", nullptr, 1);
    EXPECT_EQ(recordedCalls, (Calls{"moveTo 100 200", "putGlyph 97 1", "moveTo 121 200",
                                    "putGlyph 98 1", "forgetCursor both"}));
    // A byte outside 33 to 126 still takes 13 dots; blanks in a row make
    // one move, before the next glyph.
    recordedCalls.clear();
    // The literal is split because the hex escape would otherwise take the following a as a
    // further digit. The widths 13 + 14 + 7 + 7 put b at 141, and the trailing blank causes no
    // move, as no glyph follows it.
    draw("\xff" "a  b ", nullptr, 1);
    EXPECT_EQ(recordedCalls, (Calls{"moveTo 100 200", "putGlyph 255 1", "putGlyph 97 1",
                                    "moveTo 141 200", "putGlyph 98 1", "forgetCursor both"}));
}

// Cells count from 1, so the underscore of cell 1 goes to 101, 199. PostScript gets the same
// places, but as text runs and with nothing to forget.
TEST_F(LineRendererTest, OverstrikesComeFirstOneDotRightAndAbove) {
    const OverstrikeList underscore = overstrikesOf({{'_', 1}});
    draw("a", &underscore);
    // Each overstrike glyph moves the cursor on; the next one may stand at
    // the same place.
    EXPECT_EQ(recordedCalls, (Calls{"moveTo 101 199", "putGlyph 95 0", "forgetCursor horizontal",
                                    "moveTo 100 200", "putGlyph 97 0", "forgetCursor both"}));

    settings.pclMode = 0;
    settings.psMode = 1;
    recordedCalls.clear();
    draw("a", &underscore);
    EXPECT_EQ(recordedCalls,
              (Calls{"moveTo 101 199", "psTextRun 0 _", "moveTo 100 200", "psTextRun 0 a"}));
}

// Cell 1 comes before cell 3, and within cell 3 b stays before c as in the list. Their place is
// 100 + 14 + 15 + 1 = 130. Cell 5 lies behind the three characters of the text and cell 0 before
// them, so z and q are dropped.
TEST_F(LineRendererTest, OverstrikesGoByCellThenListOrderAndStayWithinTheText) {
    const OverstrikeList list = overstrikesOf({{'b', 3}, {'a', 1}, {'z', 5}, {'c', 3}, {'q', 0}});
    draw("abc", &list, 1);
    // Offsets with proportional spacing: a 14, b 15.
    const std::string forgetX = "forgetCursor horizontal";
    EXPECT_EQ(recordedCalls,
              (Calls{"moveTo 101 199", "putGlyph 97 1", forgetX, "moveTo 130 199", "putGlyph 98 1",
                     forgetX, "moveTo 130 199", "putGlyph 99 1", forgetX, "moveTo 100 200",
                     "putGlyph 97 1", "putGlyph 98 1", "putGlyph 99 1", "forgetCursor both"}));
}

// The limit is inclusive: an offset of 130 is still allowed and gives x 231, while 143 is not. The
// limit applies to the overstrikes, not to the text.
TEST_F(LineRendererTest, NoOverstrikeOnACellThatBeginsBeyondTheColumn) {
    // Cell 11 begins at 130 dots, the column width; cell 12 at 143.
    const OverstrikeList list = overstrikesOf({{'_', 12}, {'_', 11}});
    draw("xxxxxxxxxxxx", &list);
    ASSERT_GE(recordedCalls.size(), 4u);
    EXPECT_EQ(recordedCalls[0], "moveTo 231 199");
    EXPECT_EQ(recordedCalls[1], "putGlyph 95 0");
    EXPECT_EQ(recordedCalls[2], "forgetCursor horizontal");
    EXPECT_EQ(recordedCalls[3], "moveTo 100 200");
    EXPECT_EQ(recordedCalls.size(), 4u + 12u + 1u); // the whole text is drawn
}

// Without gridAll the marks may stand in cells 1, 4, 7 and 10, with it in all ten, and only where
// the cell is blank. Mode 1 marks blanks before the text, mode 2 also those after its end, and
// mode 3 adds the blanks inside it.
TEST_F(LineRendererTest, PclMarksAreSingleDotsByGridMode) {
    struct Case {
        int16_t gridMode;
        int16_t gridAll;
        const char* text;
        std::vector<int> markedCells;
    };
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
        settings.gridMode = c.gridMode;
        settings.gridAll = c.gridAll;
        recordedCalls.clear();
        draw(c.text, &none);
        Calls marks;
        // A mark stands 7 dots left of the end of its cell: cell 1 gives 106 and cell 4 gives 145.
        for (int cell : c.markedCells)
            marks.push_back("verticalRule " + std::to_string(100 + 13 * cell - 7) + " 179 1");
        // The marks come first, then the text, if any.
        Calls head(recordedCalls.begin(),
                   recordedCalls.begin() + std::min(recordedCalls.size(), marks.size()));
        EXPECT_EQ(head, marks);
        for (std::size_t i = marks.size(); i < recordedCalls.size(); ++i)
            EXPECT_NE(recordedCalls[i].rfind("verticalRule", 0), 0u) << recordedCalls[i];
        if (*c.text == '\0') {
            EXPECT_EQ(recordedCalls.size(), marks.size() + 1); // and the forgotten cursor
        } else if (recordedCalls.size() > marks.size()) {
            EXPECT_EQ(recordedCalls[marks.size()], "moveTo 100 200");
        }
    }
}

// The move goes to 100 - 7 = 93, and the steps count cells from the previous mark: 1, then 3 and 6
// more, reach cells 1, 4 and 10.
TEST_F(LineRendererTest, PostScriptMarksAreOneMoveStepsAndOneStroke) {
    usePostScript();
    settings.gridMode = 2;
    const OverstrikeList none = overstrikesOf({});
    draw("      x", &none);
    EXPECT_EQ(recordedCalls, (Calls{"moveTo 93 195", "psMarkStep 1", "psMarkStep 3",
                                    "psMarkStep 6", "psMarksEnd", "moveTo 100 200",
                                    "psTextRun 0       x"}));
}

// Mode 3 would mark the leading blanks, so their absence comes from the spacing in the first call
// and from the missing list in the second.
TEST_F(LineRendererTest, NoMarksWithProportionalSpacingOrWithoutAList) {
    settings.gridMode = 3;
    const OverstrikeList none = overstrikesOf({});
    draw("  a", &none, 1);
    EXPECT_EQ(recordedCalls,
              (Calls{"moveTo 100 200", "moveTo 114 200", "putGlyph 97 1", "forgetCursor both"}));
    recordedCalls.clear();
    draw("  a", nullptr);
    EXPECT_EQ(recordedCalls,
              (Calls{"moveTo 100 200", "moveTo 126 200", "putGlyph 97 0", "forgetCursor both"}));
}

TEST_F(LineRendererTest, EmptyLineDrawsNothingButStillForgetsThePclCursor) {
    const OverstrikeList none = overstrikesOf({});
    for (int16_t ps : {0, 1}) {
        SCOPED_TRACE(ps ? "PostScript" : "PCL");
        settings.psMode = ps;
        settings.pclMode = static_cast<int16_t>(1 - ps);
        recordedCalls.clear();
        draw("", &none);
        // PostScript has no cursor cache and no forgetCursor.
        EXPECT_EQ(recordedCalls, ps ? Calls{} : Calls{"forgetCursor both"});
    }
}

// The blanks are part of the string, so one move at the start is enough where PCL needs another
// before each glyph that follows blanks.
TEST_F(LineRendererTest, PostScriptLineIsOneRunWithItsBlanks) {
    usePostScript();
    draw("  a  b", nullptr, 1);
    EXPECT_EQ(recordedCalls, (Calls{"moveTo 100 200", "psTextRun 1   a  b"}));
}

// The layout aligns headers and footers by this sum. Bytes outside the font's range count 13 each,
// so the pair 0x7F and 0xE1 gives 26.
TEST(TextWidth, SumsTheProportionalAdvances) {
    struct Case {
        const char* text;
        int16_t width;
    };
    const Case cases[] = {
        {"(1 column)", 123}, {"0123456789", 140}, {"", 0}, {" ", 7}, {"\x7f\xe1", 26}, {"Wi", 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textWidth(c.text), c.width);
    }
}

// Whole lines through the real PostScript back end.
class LineRendererPsBytesTest : public ProgramTest {
protected:
    // SetUp hands the address of this string to the channel and the test reads it afterwards, so
    // it has to be a member.
    std::string sink;
    void SetUp() override {
        ProgramTest::SetUp();
        settings.psMode = 1;
        settings.pclMode = 0;
        settings.tabWidth = 3;
        settings.columnWidth = 10;
        settings.columnWidthDots = 130;
        selectBackend();
        captureChannel(&sink);
    }
};

// PostScript counts y from the bottom, and the expected values are 3368 - y: 199 becomes 3169 and
// 200 becomes 3168. The underscore of cell 7 is at 100 + 6 * 13 + 1 = 179. The font is selected
// once, before the first text, and serves the line's own text too.
TEST_F(LineRendererPsBytesTest, LineWithMarksAndOverstrikeIsCompact) {
    settings.gridMode = 2;
    drawLine(100, 200, 0, textLineOf("      x"), overstrikesOf({{'_', 7}}));
    EXPECT_EQ(sink, " 179 3169 m fixed\n (_) sh\n"
                    "  93 3173 m 1 g 3 g 6 g s\n"
                    " 100 3168 m (      x) sh\n");
}

// Whole lines through the real PCL back end.
class LineRendererPclBytesTest : public ProgramTest {
protected:
    std::string sink;
    void SetUp() override {
        ProgramTest::SetUp();
        settings.tabWidth = 3;
        settings.columnWidth = 10;
        settings.columnWidthDots = 130;
        // With the fixed font already current, fixed lines send no font selection, and the
        // expected bytes below contain none.
        currentFontId = fixedFont; // as beginJob leaves it in fixed mode
        selectBackend();
        captureChannel(&sink);
    }
};

// The vertical position goes out before the horizontal one. For the blanks only the horizontal one
// follows, since the line's y is still known.
TEST_F(LineRendererPclBytesTest, BlanksCostOneHorizontalMoveAndTheNextLineSendsBoth) {
    drawLine(100, 200, 0, "  ab");
    EXPECT_EQ(readable(sink), readable("\x1b*p200Y\x1b*p100X\x1b*p126Xab"));
    sink.clear();
    drawLine(100, 200, 0, "a"); // same place: the caches were forgotten
    EXPECT_EQ(readable(sink), readable("\x1b*p200Y\x1b*p100Xa"));
}

// The byte 0x7F sends nothing, but it and the blank each keep a cell: b stands at 100 + 3 * 13 =
// 139.
TEST_F(LineRendererPclBytesTest, ByteNoFontHoldsIsDroppedButKeepsItsCell) {
    drawLine(100, 200, 0, "a\x7f b");
    EXPECT_EQ(readable(sink), readable("\x1b*p200Y\x1b*p100Xa\x1b*p139Xb"));
}

TEST_F(LineRendererPclBytesTest, ProportionalLineSelectsItsFontOnce) {
    drawLine(100, 200, 1, "a b");
    EXPECT_EQ(readable(sink), readable("\x1b*p200Y\x1b*p100X\x1b(148Xa\x1b*p121Xb"));
}

// After the first overstrike only the horizontal position is forgotten. So 101 is sent again for
// the second glyph, while 199 is sent once for both.
TEST_F(LineRendererPclBytesTest, SecondOverstrikeOnACellResendsTheHorizontalPosition) {
    drawLine(100, 200, 0, textLineOf("a"), overstrikesOf({{'_', 1}, {'a', 1}}));
    EXPECT_EQ(readable(sink),
              readable("\x1b*p199Y\x1b*p101X_\x1b*p101Xa\x1b*p200Y\x1b*p100Xa"));
}

// Both marks share y 179, which is sent once; the second needs only its x. The text then moves to
// its own y and, over six blanks, to 100 + 6 * 13 = 178.
TEST_F(LineRendererPclBytesTest, MarksAreOneDotRectangles) {
    settings.gridMode = 1;
    drawLine(100, 200, 0, textLineOf("      x"), overstrikesOf({}));
    const std::string dot = "\x1b*c1A\x1b*c1B\x1b*c0P";
    EXPECT_EQ(readable(sink), readable("\x1b*p179Y\x1b*p106X" + dot + "\x1b*p145X" + dot +
                                       "\x1b*p200Y\x1b*p100X\x1b*p178Xx"));
}

} // namespace
