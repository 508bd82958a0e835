#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/settings.h"
#include "output/device.h"
#include "output/output_channel.h"
#include "output/pcl_device.h"
#include "output/ps_device.h"
#include "output/soft_fonts.h"
#include "support/captured_job.h"
#include "support/fakes.h"
#include "support/pcl_decoder.h"
#include "support/pcl_fixtures.h"
#include "support/readable_bytes.h"
#include "support/run_binary.h"
#include "text/text_line.h"

namespace {

std::string bytesOf(const FontSet& set) {
    if (set.length == 0) return "";
    return std::string(reinterpret_cast<const char*>(set.bytes), set.length);
}

// A PCL job into a file of dir, cursor unknown: the channel's fast paths,
// which a capture skips, then run.
void openPclJobFile(const TempDir& dir) {
    resetAllState();
    writableSettings.outputName = dir.file("job");
    ASSERT_EQ(openChannel(channelJobOf(pclDevice)), 0);
    pcl::forgetCursor(pcl::CursorAxes::both);
}

class PclDevice : public ProgramTest {
  protected:
    CapturedJob sink;
    void SetUp() override {
        ProgramTest::SetUp();
        sink.start();
    }
    // The bytes sent since the last call, ESC shown as "<ESC>".
    std::string sent() {
        std::string bytes = readable(sink);
        sink.clear();
        return bytes;
    }
};

TEST_F(PclDevice, PutGlyphSelectsTheFontThatHoldsTheCode) {
    struct Case {
        int code;
        int16_t proportional;
        const char* bytes;
        int16_t font;
    } cases[] = {
        {65, 0, "<ESC>(147XA", 147},  {65, 1, "<ESC>(148XA", 148},  {33, 0, "<ESC>(147X!", 147},
        {126, 1, "<ESC>(148X~", 148}, {128, 1, "<ESC>(149X!", 149}, {221, 0, "<ESC>(149X~", 149},
        {222, 0, "<ESC>(150X!", 150}, {254, 1, "<ESC>(150XA", 150}, {1, 0, "<ESC>(150XB", 150},
        {31, 1, "<ESC>(150X`", 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + ", proportional " +
                     std::to_string(c.proportional));
        pcl::assumeFont(0);
        pcl::putGlyph(c.code, c.proportional);
        EXPECT_EQ(sent(), c.bytes);
        EXPECT_EQ(pcl::fontInForce(), c.font);
    }
}

TEST_F(PclDevice, PutGlyphDropsCodesNoFontHolds) {
    for (int code : {0, 32, 127, 255, -1, 256}) {
        SCOPED_TRACE("code " + std::to_string(code));
        pcl::assumeFont(upperFont);
        pcl::putGlyph(code, 0);
        pcl::putGlyph(code, 1);
        EXPECT_EQ(sent(), "");
        EXPECT_EQ(pcl::fontInForce(), upperFont);
    }
}

TEST_F(PclDevice, SendsAFontCommandOnlyWhenTheFontChanges) {
    pcl::assumeFont(fixedFont); // as after beginJob in fixed mode
    for (int code : {65, 200, 65, 200})
        pcl::putGlyph(code, 0);
    EXPECT_EQ(sent(), "A<ESC>(149Xi<ESC>(147XA<ESC>(149Xi");
    for (int code : {'a', 'b', 'c'})
        pcl::putGlyph(code, 1);
    EXPECT_EQ(sent(), "<ESC>(148Xabc");
    pcl::selectFont(propFont);
    EXPECT_EQ(sent(), "");
    pcl::selectFont(extraFont);
    EXPECT_EQ(sent(), "<ESC>(150X");
}

TEST_F(PclDevice, MoveSendsOnlyTheCoordinatesThatChanged) {
    // The caches start unknown, so even a first move to 0 sends both.
    pcl::moveTo(0, 0);
    EXPECT_EQ(sent(), "<ESC>*p0Y<ESC>*p0X");
    pcl::moveTo(100, 200);
    pcl::moveTo(100, 200);
    EXPECT_EQ(sent(), "<ESC>*p200Y<ESC>*p100X");
    pcl::moveTo(150, 200);
    EXPECT_EQ(sent(), "<ESC>*p150X");
    pcl::moveTo(150, 224);
    EXPECT_EQ(sent(), "<ESC>*p224Y");
    // Glyphs and rules leave the caches alone.
    pcl::putGlyph('x', 0);
    pcl::verticalRule(150, 224, 5);
    pcl::moveTo(150, 224);
    EXPECT_EQ(sent(), "<ESC>(147Xx<ESC>*c1A<ESC>*c5B<ESC>*c0P");
    // A page end leaves the printer's cursor at the top of the next page.
    pcl::ejectPage();
    pcl::moveTo(150, 224);
    EXPECT_EQ(sent(), "<12><ESC>*p224Y<ESC>*p150X");
}

TEST_F(PclDevice, ForgottenCoordinatesAreSentAgain) {
    pcl::moveTo(150, 224);
    sent();
    pcl::forgetCursor(pcl::CursorAxes::horizontal);
    pcl::moveTo(150, 224);
    EXPECT_EQ(sent(), "<ESC>*p150X");
    pcl::forgetCursor(pcl::CursorAxes::both);
    pcl::moveTo(150, 224);
    EXPECT_EQ(sent(), "<ESC>*p224Y<ESC>*p150X");
    // A new job's reset forgets the cursor too.
    EXPECT_EQ(pcl::beginJob({&a4Paper(), false}), 0);
    sent();
    pcl::moveTo(150, 224);
    EXPECT_EQ(sent(), "<ESC>*p224Y<ESC>*p150X");
}

TEST_F(PclDevice, NegativeCoordinatesAreWrittenWithTheirSign) {
    pcl::moveTo(100, 200);
    sent();
    pcl::moveTo(-5, -10);
    EXPECT_EQ(sent(), "<ESC>*p-10Y<ESC>*p-5X");
    pcl::moveTo(-5, -10);
    EXPECT_EQ(sent(), "");
    pcl::moveTo(-6, -10);
    EXPECT_EQ(sent(), "<ESC>*p-6X");
}

TEST_F(PclDevice, RulesAreFilledRectanglesFromTheirCorner) {
    pcl::horizontalRule(10, 20, 500);
    EXPECT_EQ(sent(), "<ESC>*p20Y<ESC>*p10X<ESC>*c500A<ESC>*c1B<ESC>*c0P");
    pcl::verticalRule(10, 20, 3192);
    EXPECT_EQ(sent(), "<ESC>*c1A<ESC>*c3192B<ESC>*c0P");
    pcl::verticalRule(1201, 0, 1);
    EXPECT_EQ(sent(), "<ESC>*p0Y<ESC>*p1201X<ESC>*c1A<ESC>*c1B<ESC>*c0P");
}

TEST_F(PclDevice, PageAndJobEnds) {
    pcl::ejectPage();
    EXPECT_EQ(sent(), "<12>");
    pcl::endJob();
    EXPECT_EQ(sent(), "<ESC>E");
}

TEST_F(PclDevice, JobStartsWithResetFontsOrientationAndFont) {
    const std::string portrait = bytesOf(portraitFontSet);
    const std::string landscape = bytesOf(landscapeFontSet);
    struct Case {
        char orientation;
        int16_t proportional;
        std::string bytes;
    } cases[] = {
        {'p', 0, "<ESC>E" + readable(portrait) + "<ESC>(147X"},
        {'p', 1, "<ESC>E" + readable(portrait) + "<ESC>(148X"},
        {'l', 0, "<ESC>E" + readable(landscape) + "<ESC>&l1O<ESC>(147X"},
        {'l', 1, "<ESC>E" + readable(landscape) + "<ESC>&l1O<ESC>(148X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("orientation ") + c.orientation + ", proportional " +
                     std::to_string(c.proportional));
        writableSettings.orientation = c.orientation;
        writableSettings.proportional = c.proportional;
        pcl::assumeFont(0);
        EXPECT_EQ(pcl::beginJob({&a4Paper(), false}), 0);
        EXPECT_EQ(sent(), c.bytes);
        // The first glyph in the job's own font costs one byte.
        pcl::putGlyph('A', c.proportional);
        EXPECT_EQ(sent(), "A");
    }
}

TEST_F(PclDevice, PageSizeFollowsTheResetWhenTheJobAsksForItsPaper) {
    struct Case {
        const char* paper;
        bool requested;
        const char* command; // "" for none
    } cases[] = {
        {"a4", false, ""},
        {"letter", false, ""},
        {"a4", true, "<ESC>&l26A"},
        {"letter", true, "<ESC>&l2A"},
        {"legal", true, "<ESC>&l3A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paper) + (c.requested ? ", requested" : ""));
        EXPECT_EQ(pcl::beginJob({findPaper(c.paper), c.requested}), 0);
        std::string bytes = sent();
        EXPECT_EQ(bytes.substr(0, 6 + std::string(c.command).size() + 6),
                  "<ESC>E" + std::string(c.command) + "<ESC>*");
    }
}

TEST_F(PclDevice, SidesAndCopiesFollowTheResetBeforeThePaper) {
    struct Case {
        JobSides sides;
        int copies;
        bool requested;
        const char* commands; // after the reset, before the font download
    } cases[] = {
        {JobSides::One, 0, false, ""},
        {JobSides::LongEdge, 0, false, "<ESC>&l1S"},
        {JobSides::ShortEdge, 0, false, "<ESC>&l2S"},
        {JobSides::One, 2, false, "<ESC>&l2X"},
        {JobSides::One, 999, false, "<ESC>&l999X"},
        {JobSides::LongEdge, 12, true, "<ESC>&l1S<ESC>&l12X<ESC>&l2A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.commands) + ", copies " + std::to_string(c.copies));
        EXPECT_EQ(pcl::beginJob({findPaper(c.requested ? "letter" : "a4"), c.requested, c.sides,
                                 c.copies}),
                  0);
        std::string bytes = sent();
        std::string lead = "<ESC>E" + std::string(c.commands);
        EXPECT_EQ(bytes.substr(0, lead.size() + 6), lead + "<ESC>*");
        EXPECT_EQ(bytes.find("&l", lead.size()), std::string::npos);
    }
}

TEST_F(PclDevice, JobThatCannotOpenItsOutputSendsNothing) {
    captureChannel(nullptr);
    writableSettings.outputName = "/nonexistent-directory/job.pcl";
    EXPECT_EQ(pcl::beginJob({&a4Paper(), false}), 1);
    EXPECT_EQ(pcl::fontInForce(), 0);
}

// The whole-line glyph run sends what the per-glyph walk sends: font
// changes inside a run, codes without a glyph, blanks before, between and
// after glyphs, both spacings. Written to a file, as a real job is.
TEST(PclGlyphRun, SendsWhatTheGlyphWalkSends) {
    const char* lines[] = {"ab", "  a  b ", "a\x80\x81z\xff\x7f\x01q", "\xde\xdf\xe0 \x20x", " ",
                           "xy\x1f\x05\x80\xfe",
                           // runs across words of eight bytes, broken at each place
                           "abcdefgh", "abcdefghijklmnop", "abcdefg\x80hijklmnopq rstuvwxyz0123",
                           "        indented_name = 12345678;  /* ~{|}` */",
                           "a\x7f"
                           "bcdefghijk\xde"
                           "xyzxyzxyz\x01"
                           "abcdefgh "};
    TempDir dir;
    for (int16_t proportional : {0, 1}) {
        for (const char* line : lines) {
            SCOPED_TRACE(testing::Message() << "proportional " << proportional << ", \"" << line
                                            << "\"");
            std::string stored[2];
            for (int way = 0; way < 2; ++way) {
                ASSERT_NO_FATAL_FAILURE(openPclJobFile(dir));
                pcl::assumeFont(fixedFont);
                int length = static_cast<int>(std::string(line).size());
                pcl::moveTo(100, 200);
                if (way == 0)
                    pcl::putGlyphRunByGlyphs(100, 200, proportional, line, length);
                else
                    pcl::putGlyphRun(100, 200, proportional, line, length);
                ASSERT_EQ(closeChannel(0), 0);
                stored[way] = readable(readFile(settings.outputName));
            }
            EXPECT_EQ(stored[1], stored[0]);
            EXPECT_NE(stored[0], "");
        }
    }
}

// The shapes the word-at-a-time run must get right, each as the glyph walk
// sends it: stretches of 1 to 17 glyphs and runs of 1 to 17 blanks across
// the words of eight, lines of 0 to 17 cells (the last partial word), lines
// that end in blanks, bytes no font holds or another font holds next to
// blanks, and a line whose end lies past the ready digits.
TEST(PclGlyphRun, WordsAtATimeSendWhatTheGlyphWalkSends) {
    struct Line {
        std::string text;
        int16_t x;
    };
    std::vector<Line> lines;
    for (int glyphs = 1; glyphs <= 17; ++glyphs)
        for (int blanks = 1; blanks <= 17; ++blanks) {
            // The graphic bytes next to the blank's code and at the top.
            const std::string low(static_cast<std::size_t>(glyphs), '!');
            const std::string high(static_cast<std::size_t>(glyphs), '~');
            const std::string run(static_cast<std::size_t>(blanks), ' ');
            lines.push_back({low + run + high + run + "\"", 100});
            lines.push_back({run + low + run, 100});
        }
    for (int length = 0; length <= 17; ++length) {
        lines.push_back({std::string(static_cast<std::size_t>(length), '#'), 100});
        lines.push_back({std::string(static_cast<std::size_t>(length), ' ') + "q", 100});
    }
    for (const char* odd : {"\x7f", "\x80", "\xff", "\x01", "\xde"}) {
        lines.push_back({std::string("ab ") + odd + " cd", 100});
        lines.push_back({std::string("abcdefg ") + odd + odd + "  h", 100});
        lines.push_back({std::string(odd) + "       x", 100});
    }
    lines.push_back({"abc   defgh ijklmnopq", 9900}); // past 9999 from the fourth cell
    TempDir dir;
    for (const Line& line : lines) {
        SCOPED_TRACE(testing::Message() << "x " << line.x << ", \"" << readable(line.text) << "\"");
        const int length = static_cast<int>(line.text.size());
        std::string stored[2];
        for (int way = 0; way < 2; ++way) {
            ASSERT_NO_FATAL_FAILURE(openPclJobFile(dir));
            pcl::assumeFont(fixedFont);
            pcl::moveTo(line.x, 200);
            if (way == 0)
                pcl::putGlyphRunByGlyphs(line.x, 200, 0, line.text.data(), length);
            else
                pcl::putGlyphRun(line.x, 200, 0, line.text.data(), length);
            ASSERT_EQ(closeChannel(0), 0);
            stored[way] = readable(readFile(settings.outputName));
        }
        EXPECT_EQ(stored[1], stored[0]);
    }
}

// A whole line in one reservation sends what its move, its run and the
// forgetting send one after the other: from a known or a forgotten cursor,
// in the fixed font or another, proportional, with a cell the stored run
// stops at, and with positions past the ready digits.
TEST(PclTextLine, OneReservationSendsWhatItsPartsSend) {
    struct Case {
        const char* name;
        std::string text;
        int16_t x, y;
        int16_t proportional;
        int16_t font;         // in force before the line
        bool cursorAtTheLine; // the cursor is known to stand at (x, y)
    };
    const Case cases[] = {
        {"plain", "int main(void)  {  return 0; }", 148, 200, 0, fixedFont, false},
        {"empty", "", 148, 200, 0, fixedFont, false},
        {"leading and trailing blanks", "   x = 1;   ", 148, 200, 0, fixedFont, false},
        {"cursor already there", "abc def", 148, 200, 0, fixedFont, true},
        {"another font in force", "abc def", 148, 200, 0, propFont, false},
        {"proportional", "abc def", 148, 200, 1, propFont, false},
        {"a byte of another font", "ab á cd  ³³ e", 148, 200, 0, fixedFont, false},
        {"a byte no font holds", "ab  cd", 148, 200, 0, fixedFont, false},
        {"past the ready digits", "abc   defgh ijklmnopq", 9900, 200, 0, fixedFont, false},
        {"above the page", "abc def", 148, -2000, 0, fixedFont, false},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // Stretches of glyphs and runs of blanks of 1 to 17 cells across the
    // words, and lines around the 64 and the 128 cells that are stored by
    // bits, with blanks on either side of the 64th cell and a byte of
    // another font at the end.
    for (int glyphs = 1; glyphs <= 17; ++glyphs)
        for (int blanks = 1; blanks <= 17; blanks += 4) {
            const std::string g(static_cast<std::size_t>(glyphs), '!');
            const std::string b(static_cast<std::size_t>(blanks), ' ');
            all.push_back({"stretches", g + b + std::string(static_cast<std::size_t>(glyphs), '~') + b,
                           148, 200, 0, fixedFont, false});
        }
    for (int length : {62, 63, 64, 65, 66, 126, 127, 128, 129, 130}) {
        const std::string cells(static_cast<std::size_t>(length), 'w');
        all.push_back({"around 64 cells", cells, 148, 200, 0, fixedFont, false});
        all.push_back({"around 64 cells, words", cells.substr(0, 30) + " " + cells.substr(31), 148,
                       200, 0, fixedFont, false});
        all.push_back({"around 64 cells, blank last", cells.substr(1) + " ", 148, 200, 0,
                       fixedFont, false});
        all.push_back({"around 64 cells, another font last", cells.substr(1) + "\xE1", 148, 200,
                       0, fixedFont, false});
        for (int blank = 61; blank <= 66 && blank < length; ++blank) {
            std::string words = cells;
            words[static_cast<std::size_t>(blank)] = ' ';
            all.push_back({"around 64 cells, a blank near the 64th", words, 148, 200, 0,
                           fixedFont, false});
        }
    }
    // Lines at many x, more than the ready rows of moves hold, around the
    // end of the ready digits and below zero, short and past 64 cells.
    for (int16_t x : {-1000, -13, 0, 1, 148, 161, 300, 1000, 2500, 4000, 8000, 8335, 8336, 148}) {
        all.push_back({"at another x", " ab  cd e", x, 200, 0, fixedFont, false});
        all.push_back({"at another x, long", std::string(70, 'l') + "  m " + std::string(40, 'n'), x,
                       200, 0, fixedFont, false});
    }
    // The ends of lines read a word at a time from a TextLine: every length
    // up to 17, ending in a glyph or in blanks.
    for (int length = 1; length <= 17; ++length) {
        all.push_back({"glyphs", std::string(static_cast<std::size_t>(length), 'g'), 148, 200, 0,
                       fixedFont, false});
        all.push_back({"blanks after a glyph", "g" + std::string(static_cast<std::size_t>(length), ' '),
                       148, 200, 0, fixedFont, false});
        all.push_back({"a glyph after blanks", std::string(static_cast<std::size_t>(length), ' ') + "g",
                       148, 200, 0, fixedFont, false});
    }
    // A move to every cell of the lines stored by bits, and past them.
    for (int cell = 18; cell <= 130; ++cell)
        all.push_back({"a glyph after blanks", std::string(static_cast<std::size_t>(cell), ' ') + "g",
                       148, 200, 0, fixedFont, false});
    TempDir dir;
    for (const Case& c : all) {
        SCOPED_TRACE(testing::Message() << c.name << " \"" << readable(c.text) << "\"");
        const int length = static_cast<int>(c.text.size());
        // Other bytes right after the cells: the length alone ends them.
        TextLine line;
        std::memset(line.text, 'Z', sizeof line.text);
        std::memcpy(line.text, c.text.data(), c.text.size());
        std::string stored[3];
        for (int way = 0; way < 3; ++way) {
            ASSERT_NO_FATAL_FAILURE(openPclJobFile(dir));
            pcl::assumeFont(c.font);
            if (c.cursorAtTheLine) pcl::moveTo(c.x, c.y);
            if (way == 0)
                pcl::cellsByParts(c.x, c.y, c.proportional, c.text.data(), length);
            else if (way == 1)
                pcl::cells(c.x, c.y, c.proportional, c.text.data(), length, false);
            else
                pcl::cells(c.x, c.y, c.proportional, line.text, length, true);
            // The caches are forgotten alike: the next move sends both.
            pcl::moveTo(c.x, static_cast<int16_t>(c.y + 24));
            ASSERT_EQ(closeChannel(0), 0);
            stored[way] = readable(readFile(settings.outputName));
        }
        EXPECT_EQ(stored[1], stored[0]);
        EXPECT_EQ(stored[2], stored[0]);
    }
}

// Rules into a file hold the bytes of the same rules captured in memory:
// marks on one line, at the cached x, beyond the ready digits, on a new
// line.
TEST(PclRules, MarksStoredAtOnceMatchTheCapturedBytes) {
    struct Rule {
        int16_t x, y, length;
    };
    const Rule rules[] = {{100, 200, 1}, {139, 200, 1}, {139, 200, 1}, {-1100, 200, 1},
                          {12000, 200, 1}, {178, 250, 1}, {217, 250, 1}, {217, 250, 3}};
    auto send = [&rules] {
        pcl::forgetCursor(pcl::CursorAxes::both);
        for (const Rule& r : rules) pcl::verticalRule(r.x, r.y, r.length);
    };
    resetAllState();
    std::string captured;
    captureChannel(&captured);
    send();
    captureChannel(nullptr);
    TempDir dir;
    resetAllState();
    writableSettings.outputName = dir.file("job");
    ASSERT_EQ(openChannel(channelJobOf(pclDevice)), 0);
    send();
    ASSERT_EQ(closeChannel(0), 0);
    EXPECT_EQ(readable(readFile(settings.outputName)), readable(captured));
    EXPECT_NE(captured, "");
}

// A stretch of marks from the ready rows sends what one mark after the
// other sends: single marks, steps of 1 and 3, a first mark at the cached
// x, rows reused and replaced, rows past the ready digits or the row's
// cells, a stretch that does not start on a row's cell.
TEST(PclRules, MarkStretchSendsWhatTheMarksSend) {
    struct Stretch {
        int16_t x, y, first, last, step;
    };
    const Stretch stretches[] = {
        {93, 200, 1, 1, 3},   {93, 200, 1, 28, 3},   {93, 200, 4, 79, 3},  {93, 250, 1, 512, 1},
        {-20, 250, 7, 19, 3}, {-1100, 300, 1, 7, 3}, {3400, 300, 1, 7, 3}, {93, 300, 1, 520, 1},
        {93, 300, 2, 8, 3},   {500, 350, 1, 10, 1},  {600, 350, 1, 10, 1}, {700, 350, 1, 10, 1},
        {800, 350, 1, 10, 1}, {900, 350, 1, 10, 1},  {950, 350, 1, 10, 1}, {990, 350, 1, 10, 1},
        {999, 350, 1, 10, 1}, {93, 350, 1, 10, 3},   {93, 400, 1, 10, 3}};
    TempDir dir;
    std::string stored[2];
    for (int way = 0; way < 2; ++way) {
        ASSERT_NO_FATAL_FAILURE(openPclJobFile(dir));
        for (const Stretch& m : stretches) {
            // The mark before the first at the first's x: its X is left out.
            if (&m == &stretches[1]) pcl::verticalRule(93 + 13, 200, 1);
            if (way == 0)
                pcl::putMarkStretchByMarks(m.x, m.y, m.first, m.last, m.step);
            else
                pcl::putMarkStretch(m.x, m.y, m.first, m.last, m.step, 0);
        }
        ASSERT_EQ(closeChannel(0), 0);
        stored[way] = readable(readFile(settings.outputName));
    }
    EXPECT_EQ(stored[1], stored[0]);
    EXPECT_NE(stored[0], "");
}

// A job made of glyphs and rules, decoded and rendered: the ink stands where
// the operations placed it.
TEST_F(PclDevice, RenderedJobPutsInkWhereTheOperationsPlacedIt) {
    using pcltest::GlyphDrawing;
    const GlyphDrawing capital{0, 4, 52, {"####", "#..#", "####", "#..#"}};
    const GlyphDrawing box{0, 2, 52, {"###", "###"}};
    std::string fonts = pcltest::pclFontHeader(147, 0) + pcltest::pclCharacter('H', 0, capital) +
                        pcltest::esc("*c5F") + pcltest::pclFontHeader(149, 0) +
                        pcltest::pclCharacter(219 - 95, 0, box) + pcltest::esc("*c5F");
    const FontSet set{"test", reinterpret_cast<const unsigned char*>(fonts.data()), fonts.size()};

    pcl::endJob(); // the reset that opens a job
    downloadFontSet(set);
    pcl::moveTo(148, 48);
    pcl::putGlyph('H', 0);
    pcl::putGlyph(32, 0);  // dropped: no ink, no advance
    pcl::putGlyph(219, 0); // the full block, in font 149
    pcl::putGlyph('H', 0);
    pcl::horizontalRule(135, 0, 40);
    pcl::verticalRule(135, 0, 30);
    pcl::ejectPage();
    pcl::verticalRule(5, 60, 2);
    pcl::ejectPage();
    pcl::endJob();

    pcltest::PclJob job = pcltest::decodePcl(sink);
    EXPECT_TRUE(job.problems.empty()) << ::testing::PrintToString(job.problems);
    ASSERT_EQ(job.pages.size(), 2u);
    const pcltest::PageBitmap& page = job.pages[0].bitmap;
    // "H" at x 148, its top row 4 above the baseline 48; the block 13 on,
    // its top 2 above.
    EXPECT_EQ(page.drawing(147, 43, 31, 6), "...............................\n"
                                            ".####......................####\n"
                                            ".#..#......................#..#\n"
                                            ".####.........###..........####\n"
                                            ".#..#.........###..........#..#\n"
                                            "...............................\n");
    EXPECT_EQ(job.pages[0].textOnBaseline(48), std::string("H\xDBH"));
    EXPECT_EQ(page.inkIn(135, 0, 175, 1), 40);
    EXPECT_EQ(page.inkIn(135, 0, 136, 30), 30);
    EXPECT_EQ(page.inkTotal(), 12 + 6 + 12 + 40 + 29);
    EXPECT_EQ(job.pages[1].bitmap.inkIn(5, 60, 6, 62), 2);
    EXPECT_EQ(job.pages[1].bitmap.inkTotal(), 2);
}

} // namespace
