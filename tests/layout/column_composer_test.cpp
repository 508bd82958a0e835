// composeColumn and dateLabel: where lines, numbers, frames, headers and
// footers land, recorded on the PostScript path; progress and the abort
// prompt on the fake console and keyboard.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "base/settings.h"
#include "layout/column_composer.h"
#include "layout/line_renderer.h"
#include "layout/sheet_sequencing.h"
#include "platform/disk_interface.h"
#include "platform/memory_disk.h"
#include "run/file_list.h"
#include "support/layout_fixture.h"
#include "support/recording_device.h"
#include "support/scoped_env.h"
#include "text/line_reader.h"

namespace {

using Calls = std::vector<std::string>;

// Fixture for calling composeColumn directly. It draws nothing itself: a test adjusts
// writableSettings, calls input() and then compose(), and reads the result back from the recorded
// device calls, the reading state and the fake console. The expected numbers rest on a pitch of 24
// dots, 132 lines per column, 13 dots per character and a frame 1066 dots wide, which is 80
// characters plus one more on either side.
class ComposerTest : public LayoutTest {
  protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // composeColumn works on shared state that a test calling it directly has to prepare.
        // fileColumnNo counts the columns of the current file, not those of the sheet. At 1, even
        // an empty input gets its frame, name and footer; at 2, it gets nothing.
        reading.atEof = false;
        sheets.fileColumnNo = 1;
    }
    // One file, opened, as the current input.
    void input(const std::string& content, const std::string& name = "in.txt") {
        addFile(name, content);
        openFirstFile();
    }
    // The argument order differs from composeColumn, which takes the page first; here the values
    // that vary most come first and the rest have defaults. start is the number of lines of the
    // column already taken by earlier files, so 0 means the top.
    int16_t compose(int16_t column = 1, int16_t x = 135, int16_t start = 0, int32_t page = 1,
                    bool suppressed = false) {
        return composeColumn(page, column, x, start, suppressed);
    }
    // Where the texts of the footer with this column number start.
    int footerX(const std::string& number) { return 135 + 1066 - textWidth(number.c_str()); }
};

// Line n of a column lies at y = (n + 1) * 24, so L1 is at 48 and L132 at 133 * 24 = 3192, which
// is also the bottom rule. The text starts one character inside the frame, 135 + 13 = 148, and the
// right rule is at 135 + 1066 = 1201. The 8 lines left over stay unread, so atEof remains 0.
TEST_F(ComposerTest, FullColumnPlacesItsLinesAndClosesTheBox) {
    input(numberedLines(140));
    EXPECT_EQ(compose(), 132);
    EXPECT_EQ(reading.lineCounter, 132);
    EXPECT_EQ(reading.atEof, 0);
    DrawnText first = find("L1");
    EXPECT_EQ(first.x, 148);
    EXPECT_EQ(first.y, 48);
    DrawnText last = find("L132");
    EXPECT_EQ(last.x, 148);
    EXPECT_EQ(last.y, 3192);
    EXPECT_FALSE(wasDrawn("L133"));
    EXPECT_EQ(rules(), (Calls{"horizontalRule 135 0 1066", "horizontalRule 135 3192 1066",
                              "verticalRule 135 0 3192", "verticalRule 1201 0 3192"}));
}

// The box closes under the last line read, not at the foot of the column: 10 lines give (10 + 1) *
// 24 = 264. The footer follows one line and 12 dots lower, at (10 + 2) * 24 + 12 = 300.
TEST_F(ComposerTest, ShortFileEndsTheBoxUnderItsLastLine) {
    input(numberedLines(10));
    EXPECT_EQ(compose(), 10);
    EXPECT_EQ(reading.atEof, 1);
    EXPECT_EQ(reading.lineCounter, 10);
    EXPECT_EQ(find("L10").y, 264);
    EXPECT_EQ(rules(), (Calls{"horizontalRule 135 0 1066", "horizontalRule 135 264 1066",
                              "verticalRule 135 0 264", "verticalRule 1201 0 264"}));
    // The footer is struck twice, one dot apart, under the last line.
    DrawnText footer = find("1");
    EXPECT_EQ(footer.x, footerX("1"));
    EXPECT_EQ(footer.y, 300);
    EXPECT_EQ(footer.proportional, 1);
    EXPECT_EQ(countCalls("text " + std::to_string(footerX("1") + 1) + " 301 1 1"), 1);
}

// A table of cases, each run in a fresh ComposerTest.
template <typename Case>
class ComposerCases : public ComposerTest, public ::testing::WithParamInterface<Case> {};

// A parameter's name may hold letters, digits and underscores only.
std::string signedName(int value) {
    // The value -3 becomes "Minus3", since a minus sign is not allowed in the name.
    return (value < 0 ? "Minus" : "") + std::to_string(value < 0 ? -value : value);
}

struct FormFeedCase {
    int formFeedLine;
    int16_t returned;
    int nextLineY; // y of the line after the form feed, 0 = not in this column
};
// GoogleTest finds PrintTo by argument-dependent lookup and shows its text when a case fails;
// without it the parameter would appear as a dump of its bytes. It has to stay in the namespace of
// the type, as do the other PrintTo functions below.
void PrintTo(const FormFeedCase& c, std::ostream* out) {
    *out << "form feed on line " << c.formFeedLine;
}
using ComposerFormFeed = ComposerCases<FormFeedCase>;

TEST_P(ComposerFormFeed, JumpsToHalfColumnOrEndsTheColumn) {
    const FormFeedCase& c = GetParam();
    // The form feed comes right after "FF" with no newline between them, so M1 is the first text
    // after it. The 200 M lines are more than a column holds, so only the form feed can keep M1
    // out of this one.
    std::string text = numberedLines(c.formFeedLine - 1) + "FF\f" + numberedLines(200, "M");
    input(text);
    EXPECT_EQ(compose(), c.returned);
    EXPECT_EQ(find("FF").y, (c.formFeedLine + 1) * 24);
    if (c.nextLineY != 0) {
        EXPECT_EQ(find("M1").y, c.nextLineY);
    } else {
        EXPECT_FALSE(wasDrawn("M1"));
    }
}

INSTANTIATE_TEST_SUITE_P(OnLine, ComposerFormFeed,
                         ::testing::Values(FormFeedCase{10, 132, (67 + 1) * 24},
                                           FormFeedCase{66, 132, (67 + 1) * 24},
                                           FormFeedCase{67, 132, 0}, FormFeedCase{70, 132, 0}),
                         [](const auto& info) {
                             return "Line" + std::to_string(info.param.formFeedLine);
                         });

TEST_F(ComposerTest, EmptyLineAtTheEndOfTheInputIsNeitherCountedNorDrawn) {
    input("a\nb\n");
    EXPECT_EQ(compose(), 2);
    EXPECT_EQ(reading.lineCounter, 2);
    EXPECT_EQ(reading.atEof, 1);
    EXPECT_EQ(drawnTexts().size(), 2u + 2u + 2u); // two lines, the name twice, the footer twice
}

// With no lines the usual formulas still hold: the bottom rule is at (0 + 1) * 24 = 24 and the
// footer at (0 + 2) * 24 + 12 = 60.
TEST_F(ComposerTest, EmptyInputAtTheTopOfTheFirstColumnStillGetsItsDecorations) {
    input("");
    EXPECT_EQ(compose(), 0);
    EXPECT_EQ(reading.atEof, 1);
    EXPECT_EQ(reading.lineCounter, 0);
    EXPECT_EQ(rules(), (Calls{"horizontalRule 135 0 1066", "horizontalRule 135 24 1066",
                              "verticalRule 135 0 24", "verticalRule 1201 0 24"}));
    EXPECT_EQ(find(inputFiles.current->name).y, 4);
    EXPECT_EQ(find("1").y, 60);
}

// This is the case of a file that ended exactly at the foot of its previous column: the end is
// only noticed here, and an empty frame would waste a column. The return value 0 together with
// atEof tells the caller that nothing was placed.
TEST_F(ComposerTest, EmptyInputAtTheTopOfALaterColumnGetsNothing) {
    input("");
    sheets.fileColumnNo = 2;
    EXPECT_EQ(compose(2, 1214), 0);
    EXPECT_EQ(reading.atEof, 1);
    EXPECT_EQ(recordedCalls, Calls{});
}

TEST_F(ComposerTest, PositiveIntervalNumbersLinesByTheirCountInTheFile) {
    writableSettings.lineNumbering = 5;
    input(numberedLines(12));
    compose();
    // Right-aligned to end 2 dots left of the column edge, in fixed spacing.
    EXPECT_EQ(find("5").x, 120);
    EXPECT_EQ(find("5").y, find("L5").y);
    EXPECT_EQ(find("5").proportional, 0);
    EXPECT_EQ(find("10").x, 107);
    EXPECT_FALSE(wasDrawn("4"));
    EXPECT_FALSE(wasDrawn("12"));
}

// Right of the column the numbers are left-aligned, so one and two digits share the same x: 135 +
// 1040 + 32 = 1207, which is 6 dots beyond the frame's right rule.
TEST_F(ComposerTest, NumbersGoRightOfTheColumnInTheEvenLayout) {
    writableSettings.lineNumbering = 5;
    writableSettings.evenLayoutAlways = true;
    input(numberedLines(10));
    compose();
    EXPECT_EQ(find("5").x, 1207);
    EXPECT_EQ(find("10").x, 1207);
}

TEST_F(ComposerTest, NumbersContinueWithTheFilesLineCounter) {
    // A later column of a long file: numbers count lines of the file, not
    // positions.
    writableSettings.lineNumbering = 100;
    input(numberedLines(300));
    compose();
    sheets.fileColumnNo = 2;
    compose(2, 1214);
    EXPECT_EQ(find("100").y, find("L100").y);
    EXPECT_EQ(find("200").y, find("L200").y);
    EXPECT_EQ(find("200").x, 1214 - 3 * 13 - 2);
}

// A negative interval numbers every tenth position of the column whatever file lines stand there.
// It appears once per side, in the outer column, so the second column must show none.
TEST_F(ComposerTest, NegativeIntervalIsARulerInTheOuterColumnOnly) {
    writableSettings.lineNumbering = -10;
    input(numberedLines(300));
    // The counter starts at 3 so that file lines and positions disagree: position 10 holds the
    // 13th counted line, and numbering by the counter would put "10" at position 7.
    reading.lineCounter = 3; // the ruler counts positions, not lines
    compose(1, 135);
    for (int position = 10; position <= 130; position += 10) {
        SCOPED_TRACE(position);
        DrawnText number = find(std::to_string(position));
        EXPECT_EQ(number.y, (position + 1) * 24);
        EXPECT_EQ(number.x, 135 - 13 * static_cast<int>(std::to_string(position).size()) - 2);
    }
    EXPECT_FALSE(wasDrawn("140"));
    startRecording();
    compose(2, 1214);
    EXPECT_FALSE(wasDrawn("10"));
}

// With two-sided printing page 2 is an even side, whose outer edge is on the right. The ruler
// therefore leaves column 1 for column 2 and stands to its right, at 1129 + 1040 + 32 = 2201.
TEST_F(ComposerTest, RulerMovesToTheLastColumnOnAnEvenSide) {
    writableSettings.lineNumbering = -10;
    writableSettings.twoSided = true;
    input(numberedLines(300));
    compose(1, 50, 0, 2);
    EXPECT_FALSE(wasDrawn("10"));
    startRecording();
    compose(2, 1129, 0, 2);
    EXPECT_EQ(find("10").x, 1129 + 1040 + 32);
}

TEST_F(ComposerTest, DumpLinesAreNumberedByTheirFirstByte) {
    writableSettings.dumpMode = 'x';
    writableSettings.inputOpenMode = "rb";
    writableSettings.lineNumbering = 2;
    input(std::string(19 * 5, 'A'));
    compose();
    Calls numbers;
    // Only texts left of the column's x of 135 are line numbers; the dump, name and footer all lie
    // further right.
    for (const DrawnText& drawn : drawnTexts())
        if (drawn.x < 135) numbers.push_back(drawn.text);
    EXPECT_EQ(numbers, (Calls{"20", "58"}));
}

// 40001 is beyond 32767, the largest int16_t, so the file's line counter and the number made from
// it must both be wider, although positions in a column are int16_t.
TEST_F(ComposerTest, NumbersOfLongFilesDoNotWrapAt16Bits) {
    writableSettings.lineNumbering = 1;
    input("x\n");
    reading.lineCounter = 40000;
    compose();
    EXPECT_TRUE(wasDrawn("40001"));
}

// The decorations expected at one header level. Levels 1 to 3 combine name (1) and footer (2), but
// level 4 is not a further bit: it has both of these plus the date and the column count. Zero and
// negative levels draw none, so the level must not be tested as a bit mask, where -3 would have
// bit 1 set.
struct HeaderLevelCase {
    int16_t level;
    bool name, date, footer, count;
};
void PrintTo(const HeaderLevelCase& c, std::ostream* out) {
    *out << "header level " << c.level;
}
using ComposerHeaderLevel = ComposerCases<HeaderLevelCase>;

TEST_P(ComposerHeaderLevel, ChoosesNameDateAndFooter) {
    const HeaderLevelCase& c = GetParam();
    ScopedEnvironment tz("TZ", "UTC");
    writableSettings.headerLevel = c.level;
    // The column count also needs the prescan, so it is on for every level; a count missing below
    // level 4 is then due to the level alone. The 2 full columns and 5 leftover lines set below
    // make "(3 columns)".
    writableSettings.prescan = true;
    input("a\n");
    inputFiles.current->fullColumns = 2;
    inputFiles.current->leftoverLines = 5;
    compose();
    const std::string& name = inputFiles.current->name;
    EXPECT_EQ(countDrawn(name, 1), c.name ? 2 : 0);
    EXPECT_EQ(wasDrawn(dateLabel(name.c_str())), c.date);
    EXPECT_EQ(countDrawn("1", 1), c.footer ? 2 : 0);
    EXPECT_EQ(wasDrawn("(3 columns)"), c.count);
}

INSTANTIATE_TEST_SUITE_P(Levels, ComposerHeaderLevel,
                         ::testing::Values(HeaderLevelCase{0, false, false, false, false},
                                           HeaderLevelCase{-3, false, false, false, false},
                                           HeaderLevelCase{1, true, false, false, false},
                                           HeaderLevelCase{2, false, false, true, false},
                                           HeaderLevelCase{3, true, false, true, false},
                                           HeaderLevelCase{4, true, true, true, true}),
                         [](const auto& info) { return "Level" + signedName(info.param.level); });

// The name ends at the frame's right edge, 1201, and is struck a second time one dot right and
// down. The date ends 26 dots, two characters, before the name, so its position depends on the
// widths of both texts.
TEST_F(ComposerTest, HeaderTextsAlignRightAndTheDateEndsBeforeTheName) {
    ScopedEnvironment tz("TZ", "UTC");
    writableSettings.headerLevel = 4;
    input("a\n");
    compose();
    const std::string& name = inputFiles.current->name;
    std::string date = dateLabel(name.c_str());
    int nw = textWidth(name.c_str());
    DrawnText header = find(name);
    EXPECT_EQ(header.x, 135 + 1066 - nw);
    EXPECT_EQ(header.y, 4);
    EXPECT_EQ(countCalls("text " + std::to_string(header.x + 1) + " 5 1 " + name), 1);
    DrawnText dated = find(date);
    EXPECT_EQ(dated.x, 135 + 1066 - textWidth(date.c_str()) - nw - 26);
    EXPECT_EQ(dated.y, 4);
    EXPECT_EQ(dated.proportional, 1);
}

// The even layout mirrors the order as well as the alignment: the name and the column number come
// first at the left edge, and the date and the count follow 26 dots after them.
TEST_F(ComposerTest, EvenLayoutAlignsHeaderAndFooterTextsLeft) {
    ScopedEnvironment tz("TZ", "UTC");
    writableSettings.headerLevel = 4;
    writableSettings.prescan = true;
    writableSettings.evenLayoutAlways = true;
    input("a\n");
    compose();
    const std::string& name = inputFiles.current->name;
    int nw = textWidth(name.c_str());
    EXPECT_EQ(find(name).x, 135);
    EXPECT_EQ(find(dateLabel(name.c_str())).x, 135 + nw + 26);
    EXPECT_EQ(find("1").x, 135);
    EXPECT_EQ(find("(1 column)").x, 135 + textWidth("1") + 26);
}

// What the prescan measured for a file and the footer text made from it. Leftover lines count as
// one more column, and an empty file still counts as one, so 0 and 0 give "(1 column)". The last
// case, 40000 + 1, goes beyond 16 bits.
struct FooterCountCase {
    int32_t full, leftover;
    const char* text;
};
void PrintTo(const FooterCountCase& c, std::ostream* out) {
    *out << c.full << " full columns and " << c.leftover << " lines";
}
using ComposerFooterCount = ComposerCases<FooterCountCase>;

TEST_P(ComposerFooterCount, CountsTheFilesColumns) {
    const FooterCountCase& c = GetParam();
    writableSettings.headerLevel = 4;
    writableSettings.prescan = true;
    input("a\n");
    inputFiles.current->fullColumns = c.full;
    inputFiles.current->leftoverLines = c.leftover;
    compose();
    DrawnText count = find(c.text);
    EXPECT_EQ(count.x, 135 + 1066 - textWidth(c.text) - textWidth("1") - 26);
    // The input has one line, so the footer's y is (1 + 2) * 24 + 12 = 84, level with the column
    // number.
    EXPECT_EQ(count.y, (1 + 2) * 24 + 12);
}

INSTANTIATE_TEST_SUITE_P(FullAndLeftover, ComposerFooterCount,
                         ::testing::Values(FooterCountCase{2, 5, "(3 columns)"},
                                           FooterCountCase{1, 0, "(1 column)"},
                                           FooterCountCase{0, 0, "(1 column)"},
                                           FooterCountCase{0, 7, "(1 column)"},
                                           FooterCountCase{40000, 1, "(40001 columns)"}),
                         [](const auto& info) {
                             return "Full" + std::to_string(info.param.full) + "Leftover" +
                                    std::to_string(info.param.leftover);
                         });

TEST_F(ComposerTest, ColumnCountNeedsThePrescan) {
    writableSettings.headerLevel = 4;
    input("a\n");
    compose();
    EXPECT_TRUE(wasDrawn("1"));
    EXPECT_FALSE(wasDrawn("(1 column)"));
}

// Two bytes are replaced, one above ASCII and one control character, each by a single question
// mark, so the shown name keeps its length. The header shows the whole path, not just the file's
// own name.
TEST_F(ComposerTest, NameBytesOutsidePrintableAsciiShowAsQuestionMarks) {
    input("a\n", "caf\xc8-\x01.txt");
    compose();
    EXPECT_TRUE(wasDrawn(dir.file("caf?-?.txt")));
}

TEST_F(ComposerTest, StandardInputIsHeadedAndDatedAsPrinted) {
    ScopedEnvironment tz("TZ", "UTC");
    writableSettings.headerLevel = 4;
    writableSettings.startTime = 662722215;
    // Standard input has no entry in the file list, so current is null and the header must take
    // neither name nor date from it. The label falls back to the start of the run, 09:30:15 UTC,
    // shown without its seconds.
    reading.inputStream = &standardInputFile;
    inputFiles.current = nullptr;
    reading.atEof = true; // nothing to read; the decorations of an empty column remain
    compose();
    EXPECT_EQ(countDrawn("(standard input)", 1), 2);
    EXPECT_TRUE(wasDrawn("(printed:  Tue Jan 01 09:30 1991)"));
}

// The rules expected for one frame style in one column. Style 1 is a separator 7 dots left of the
// column, 1214 - 7 = 1207, so the first column has none; it runs the full 3192 dots although the
// file has only 10 lines. Style 2 draws the top and bottom rules, and 3 or more the whole box,
// both ending under the last line at 264.
struct FrameStyleCase {
    int16_t style;
    int16_t column, x;
    Calls rules;
};
void PrintTo(const FrameStyleCase& c, std::ostream* out) {
    *out << "frame style " << c.style << " in column " << c.column;
}
using ComposerFrameStyle = ComposerCases<FrameStyleCase>;

TEST_P(ComposerFrameStyle, DrawsItsRules) {
    const FrameStyleCase& c = GetParam();
    writableSettings.frameStyle = c.style;
    input(numberedLines(10));
    compose(c.column, c.x);
    EXPECT_EQ(rules(), c.rules);
}

INSTANTIATE_TEST_SUITE_P(
    StyleInColumn, ComposerFrameStyle,
    ::testing::Values(
        FrameStyleCase{0, 2, 1214, {}}, FrameStyleCase{-1, 2, 1214, {}},
        FrameStyleCase{1, 1, 135, {}}, FrameStyleCase{1, 2, 1214, {"verticalRule 1207 0 3192"}},
        FrameStyleCase{2, 2, 1214, {"horizontalRule 1214 0 1066", "horizontalRule 1214 264 1066"}},
        FrameStyleCase{3,
                       2,
                       1214,
                       {"horizontalRule 1214 0 1066", "horizontalRule 1214 264 1066",
                        "verticalRule 1214 0 264", "verticalRule 2280 0 264"}},
        FrameStyleCase{9,
                       2,
                       1214,
                       {"horizontalRule 1214 0 1066", "horizontalRule 1214 264 1066",
                        "verticalRule 1214 0 264", "verticalRule 2280 0 264"}}),
    [](const auto& info) {
        // Style 1 occurs twice, so the column has to be part of the name: GoogleTest requires the
        // names within a suite to be unique.
        return "Style" + signedName(info.param.style) + "Column" +
               std::to_string(info.param.column);
    });

TEST_F(ComposerTest, SegmentOfALaterFileStartsBelowTheGap) {
    // A file continuing a column after line 55: the frame covers its own
    // lines only, and the separator of style 1 the rest of the column.
    input(numberedLines(3));
    compose(2, 1214, 55);
    EXPECT_EQ(find("L1").y, 57 * 24);
    EXPECT_EQ(rules(), (Calls{"horizontalRule 1214 1320 1066", "horizontalRule 1214 1416 1066",
                              "verticalRule 1214 1320 96", "verticalRule 2280 1320 96"}));
    EXPECT_EQ(find(inputFiles.current->name).y, 1324);
}

TEST_F(ComposerTest, SegmentOfALaterFileUnderStyleOneRulesTheRestOfTheColumn) {
    writableSettings.frameStyle = 1;
    input(numberedLines(3));
    compose(2, 1214, 55);
    // The length is (132 - 55 + 1) * 24 = 1872, which brings the separator from 1320 down to 3192,
    // the same foot as in a column begun at the top.
    EXPECT_EQ(rules(), Calls{"verticalRule 1207 1320 " + std::to_string((132 - 55 + 1) * 24)});
}

// Every setting differs from its usual value, so a fixed number in the layout would show. L1 is at
// 2 * 30 + 100 = 160 and the bottom rule at 6 * 30 + 100 = 280. The frame is 520 + 26 = 546 wide.
// The offset moves positions but not lengths: the side rules are 6 * 30 = 180. columnWidth and
// columnWidthDots are set separately and must agree.
TEST_F(ComposerTest, GeometryFollowsPitchOffsetAndWidth) {
    writableSettings.linePitch = 30;
    writableSettings.topOffset = 100;
    writableSettings.columnWidth = 40;
    writableSettings.columnWidthDots = 520;
    writableSettings.linesPerColumn = 5;
    input(numberedLines(9));
    EXPECT_EQ(compose(), 5);
    EXPECT_EQ(find("L1").y, 160);
    EXPECT_EQ(find("L5").y, 280);
    EXPECT_EQ(rules(), (Calls{"horizontalRule 135 100 546", "horizontalRule 135 280 546",
                              "verticalRule 135 100 180", "verticalRule 681 100 180"}));
    EXPECT_EQ(find("1").y, 7 * 30 + 100 + 12);
}

// Suppressed columns must consume exactly what printed ones would, or printing would resume at the
// wrong line. Verbosity 4 is set to show that progress is silent too.
TEST_F(ComposerTest, SuppressedColumnReadsTheSameLinesAndSendsNothing) {
    writableSettings.verbosity = 4;
    input(numberedLines(10) + "FF\f" + numberedLines(200, "M"));
    EXPECT_EQ(compose(1, 135, 0, 1, true), 132);
    EXPECT_EQ(recordedCalls, Calls{});
    EXPECT_EQ(fakeConsole.errors, "");
    // The file has 10 + 1 + 200 = 211 lines. The first column takes 11 lines up to the form feed
    // and 66 in its lower half, 77 in all. The next takes 132, which makes 209, and the last two
    // give the result 2.
    EXPECT_EQ(reading.lineCounter, 11 + 66);
    EXPECT_EQ(compose(2, 1214, 0, 1, true), 132);
    EXPECT_EQ(compose(1, 135, 0, 2, true), 2);
    EXPECT_EQ(reading.atEof, 1);
    EXPECT_EQ(reading.lineCounter, 211);
}

// The progress text expected at one verbosity. Each level adds a part: the page at 2, the column
// at 3, the line at 4. The line is three characters wide and followed by three backspaces, so the
// next number overwrites it in place.
struct ProgressCase {
    int16_t verbosity;
    std::string shown;
};
void PrintTo(const ProgressCase& c, std::ostream* out) {
    *out << "verbosity " << c.verbosity;
}
using ComposerProgress = ComposerCases<ProgressCase>;

TEST_P(ComposerProgress, ShowsPageColumnAndPositionByVerbosity) {
    const ProgressCase& c = GetParam();
    writableSettings.verbosity = c.verbosity;
    input("a\nb\n");
    compose();
    EXPECT_EQ(fakeConsole.errors, c.shown);
}

// Returns to the line's start, blanks it and returns again, so the next message begins on an empty
// line. 79 blanks stay one short of an 80-column terminal's width, where a full line could wrap.
const std::string kErasedLine = "\r" + std::string(79, ' ') + "\r";

INSTANTIATE_TEST_SUITE_P(
    Verbosity, ComposerProgress,
    ::testing::Values(ProgressCase{1, ""}, ProgressCase{2, "page 1" + kErasedLine},
                      ProgressCase{3, "page 1, column 1" + kErasedLine},
                      ProgressCase{4, "page 1, column 1, line   1\b\b\b  2\b\b\b" + kErasedLine}),
    [](const auto& info) { return "Verbosity" + std::to_string(info.param.verbosity); });

TEST_F(ComposerTest, ProgressIsOnePlainLinePerPageWhenMessagesGoToNoTerminal) {
    // No running line position, column or erasing: a log gets "page N".
    fakeConsole.errorTerminal = false;
    for (int16_t verbosity : {2, 4}) {
        SCOPED_TRACE(verbosity);
        fakeConsole.errors.clear();
        writableSettings.verbosity = verbosity;
        // The file is added in the first round only. Later calls find the input at its end, and
        // the page message is expected all the same, so it does not depend on lines being read.
        if (verbosity == 2) input("a\nb\n");
        compose();
        EXPECT_EQ(fakeConsole.errors, "page 1\n");
        // A later column of the page, or the rest of a column after a file
        // change, adds nothing.
        fakeConsole.errors.clear();
        compose(2, 1300, 0, 1);
        compose(1, 135, 5, 1);
        EXPECT_EQ(fakeConsole.errors, "");
        compose(1, 135, 0, 3);
        EXPECT_EQ(fakeConsole.errors, "page 3\n");
    }
    fakeConsole.errors.clear();
    writableSettings.verbosity = 1;
    compose();
    EXPECT_EQ(fakeConsole.errors, "");
}

using ComposerAbortAnswer = ComposerCases<char>;

TEST_P(ComposerAbortAnswer, YesEndsTheRunWithCodeZero) {
    fakeKeyboard.keys = {'q', GetParam()};
    fakeKeyboard.pollsBeforeKey = 2;
    input(numberedLines(10));
    EXPECT_EQ(EXIT_CODE_OF(compose()), 0);
    EXPECT_EQ(reading.lineCounter, 3);
    EXPECT_EQ(fakeConsole.errors, "*** abort ? [n] \r" + std::string(79, ' ') + "\r");
    // The output stops in the middle of the column: no frame was drawn.
    EXPECT_EQ(rules(), Calls{});
}

INSTANTIATE_TEST_SUITE_P(Key, ComposerAbortAnswer, ::testing::Values('y', 'Y'),
                         [](const auto& info) { return std::string(1, info.param); });

// The prompt is 16 characters long. It is taken back by 16 backspaces, 16 blanks and 16 backspaces
// rather than by clearing the line, so anything before it on the line stays and the cursor is
// where it was. Both keys are used up, one to stop and one to answer.
TEST_F(ComposerTest, AbortPromptAnsweredOtherwiseIsErasedAndPrintingGoesOn) {
    fakeKeyboard.keys = {'q', 'n'};
    input(numberedLines(10));
    EXPECT_EQ(compose(), 10);
    EXPECT_EQ(fakeConsole.errors, "*** abort ? [n] ");
    EXPECT_EQ(fakeConsole.direct,
              std::string(16, '\b') + std::string(16, ' ') + std::string(16, '\b'));
    EXPECT_TRUE(wasDrawn("L10"));
    EXPECT_EQ(fakeKeyboard.reads, 2);
}

// Ten lines give ten polls: the end of the input adds none, and a long run of skipped columns can
// still be interrupted.
TEST_F(ComposerTest, AbortIsPolledAfterEveryLineAlsoWhenSuppressed) {
    input(numberedLines(10));
    compose(1, 135, 0, 1, true);
    EXPECT_EQ(fakeKeyboard.polls, 10);
}

TEST_F(ComposerTest, AbortAnsweredYesEndsASuppressedColumnToo) {
    fakeKeyboard.keys = {' ', 'y'};
    input(numberedLines(10));
    EXPECT_EQ(EXIT_CODE_OF(compose(1, 135, 0, 1, true)), 0);
    EXPECT_EQ(fakeConsole.errors, "*** abort ? [n] \r" + std::string(79, ' ') + "\r");
}

// Two keys that would end the run are waiting, so a single poll at verbosity 0 would show as an
// exit. A quiet run leaves them unread.
TEST_F(ComposerTest, QuietRunNeverPollsTheKeyboard) {
    writableSettings.verbosity = 0;
    fakeKeyboard.keys = {'y', 'y'};
    input(numberedLines(10));
    EXPECT_EQ(compose(), 10);
    EXPECT_EQ(fakeKeyboard.polls, 0);
}

// A null name and a file whose time cannot be read both give the start of the run, labelled
// "printed" instead of "last modified". The seconds, 33 and 15 here, are cut and not rounded.
TEST_F(ComposerTest, DateLabelCutsTheSecondsOfTheModificationTime) {
    ScopedEnvironment tz("TZ", "UTC");
    std::string path = dir.write("dated.txt", "x\n");
    // Tue Mar 05 14:07:33 1991 UTC
    auto when = std::chrono::sys_seconds{std::chrono::seconds{668182053}};
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(when));
    EXPECT_EQ(dateLabel(path.c_str()), "(last modified:  Tue Mar 05 14:07 1991)");
    writableSettings.startTime = 662722215;
    EXPECT_EQ(dateLabel(nullptr), "(printed:  Tue Jan 01 09:30 1991)");
    EXPECT_EQ(dateLabel(dir.file("missing").c_str()), "(printed:  Tue Jan 01 09:30 1991)");
}

// The date comes from the disk the files are read from: a memory disk's
// file has none, even where the file system holds a dated file of its name.
TEST_F(ComposerTest, DateLabelAsksTheActiveDisk) {
    ScopedEnvironment tz("TZ", "UTC");
    std::string path = dir.write("dated.txt", "x\n");
    auto when = std::chrono::sys_seconds{std::chrono::seconds{668182053}};
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(when));
    writableSettings.startTime = 662722215;
    MemoryDisk memory;
    memory.addFile(path, "x\n");
    // The disk is a global setting and memory is local to this test, so it is set back to null
    // before the checks and before memory goes out of scope. The last expectation shows that null
    // means the file system again.
    setDisk(&memory);
    const std::string fromMemory = dateLabel(path.c_str());
    setDisk(nullptr);
    EXPECT_EQ(fromMemory, "(printed:  Tue Jan 01 09:30 1991)");
    EXPECT_EQ(dateLabel(path.c_str()), "(last modified:  Tue Mar 05 14:07 1991)");
}

// Each header reads the date again: a file changed while it prints, or a
// time zone changed between jobs, shows in the next label.
TEST_F(ComposerTest, DateLabelFollowsTheFileAndTheTimeZoneFromHeaderToHeader) {
    ScopedEnvironment tz("TZ", "UTC");
    std::string path = dir.write("dated.txt", "x\n");
    auto setTime = [&](int64_t seconds) {
        auto when = std::chrono::sys_seconds{std::chrono::seconds{seconds}};
        std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(when));
    };
    setTime(668182053); // Tue Mar 05 14:07:33 1991 UTC
    EXPECT_EQ(dateLabel(path.c_str()), "(last modified:  Tue Mar 05 14:07 1991)");
    setTime(668182053 + 3600);
    EXPECT_EQ(dateLabel(path.c_str()), "(last modified:  Tue Mar 05 15:07 1991)");
    {
        // EST5 is five hours behind UTC with no summer time, so 15:07 becomes 10:07. The label
        // changes although the file does not, and it changes back when the scope ends, so neither
        // the time nor the zone may be kept from an earlier call.
        ScopedEnvironment eastern("TZ", "EST5");
        EXPECT_EQ(dateLabel(path.c_str()), "(last modified:  Tue Mar 05 10:07 1991)");
    }
    EXPECT_EQ(dateLabel(path.c_str()), "(last modified:  Tue Mar 05 15:07 1991)");
}

} // namespace
