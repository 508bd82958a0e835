// The test-side PCL decoder, on small hand-made jobs: a synthetic font of two
// glyphs, a few rules, two pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pcl_decoder.h"
#include "support/pcl_fixtures.h"
#include "support/readable_bytes.h"

namespace {

using pcltest::decodePcl;
using pcltest::esc;
using pcltest::Glyph;
using pcltest::GlyphDrawing;
using pcltest::PageEnd;
using pcltest::PclJob;

// "A": 9 wide so that its row takes two bytes; "B": a small L with offsets.
const GlyphDrawing kGlyphA{
    0, 5, 40, {"#.......#", ".#.....#.", "..#####..", "...#.#...", "....#...."}};
// The numbers are the left offset, the top offset and the advance in quarter dots. "A" advances 40
// / 4 = 10 dots and "B" 28 / 4 = 7. Their ink is 12 and 4 dots, the figures that the ink totals
// below are built from.
const GlyphDrawing kGlyphB{2, 1, 28, {"#..", "###"}};

// Orientation 1 is the landscape font, whose glyphs are downloaded already turned
// counterclockwise. The font header has to come before its characters. Without the closing command
// the font is temporary, and a reset discards it.
std::string syntheticFont(int id, int orientation, bool permanent) {
    GlyphDrawing a = orientation == 1 ? pcltest::turnCounterClockwise(kGlyphA) : kGlyphA;
    GlyphDrawing b = orientation == 1 ? pcltest::turnCounterClockwise(kGlyphB) : kGlyphB;
    return pcltest::pclFontHeader(id, orientation) + pcltest::pclCharacter(65, orientation, a) +
           pcltest::pclCharacter(66, orientation, b) + (permanent ? esc("*c5F") : "");
}

// Checks the ink of a drawing placed with its top-left at (x, y), and that
// the dots around it are blank.
void expectDrawingAt(const pcltest::PageBitmap& page, const GlyphDrawing& g, int x, int y) {
    // The width is taken from the first row, so a drawing needs at least one row and all its rows
    // must be equally long.
    int width = static_cast<int>(g.rows[0].size());
    int height = static_cast<int>(g.rows.size());
    std::string expected;
    for (const std::string& row : g.rows)
        expected += "." + row + ".\n";
    std::string blank(width + 2, '.');
    expected = blank + "\n" + expected + blank + "\n";
    // The region read is one dot larger on every side. For "A" at (100, 195) it is 11 x 7 dots
    // from (99, 194), so a glyph drawn one dot off fails, as does stray ink next to it.
    EXPECT_EQ(page.drawing(x - 1, y - 1, width + 2, height + 2), expected);
}

// Both rules start at (10, 20) without a second move, since filling a rectangle leaves the cursor
// where it was. The font is selected once and still holds on the second page, but the position has
// to be set anew after each form feed. The last reset follows a form feed directly and so adds no
// third page.
const std::string kTwoPageJob =
    esc("E") + syntheticFont(147, 0, true) + esc("(147X") + esc("*p200Y") + esc("*p100X") + "AB" +
    esc("*p20Y") + esc("*p10X") + esc("*c50A") + esc("*c1B") + esc("*c0P") + esc("*c1A") +
    esc("*c30B") + esc("*c0P") + "\f" + esc("*p400Y") + esc("*p300X") + "B" + "\f" + esc("E");

TEST(PclDecoder, CollectsTheFontDownload) {
    PclJob job = decodePcl(kTwoPageJob);
    EXPECT_TRUE(job.problems.empty()) << ::testing::PrintToString(job.problems);
    // The checks below index the first font, so the test must stop here if there is none.
    ASSERT_EQ(job.fonts.size(), 1u);
    const pcltest::Font& font = job.fonts[0];
    EXPECT_EQ(font.id, 147);
    EXPECT_TRUE(font.permanent);
    EXPECT_EQ(font.descriptor.size, 26);
    EXPECT_EQ(font.descriptor.baseline, 35);
    EXPECT_EQ(font.descriptor.cellWidth, 40);
    EXPECT_EQ(font.descriptor.cellHeight, 50);
    EXPECT_EQ(font.descriptor.spacing, 1);
    EXPECT_EQ(font.descriptor.symbolSet, 21);
    EXPECT_EQ(font.descriptor.pitch, 120);
    EXPECT_EQ(font.descriptor.height, 200);
    ASSERT_EQ(font.glyphs.size(), 2u);
    const Glyph& a = font.glyphs[0];
    EXPECT_EQ(a.code, 65);
    EXPECT_EQ(a.descriptor.format, 4);
    EXPECT_EQ(a.descriptor.size, 14);
    EXPECT_EQ(a.descriptor.charClass, 1);
    EXPECT_EQ(a.descriptor.width, 9);
    EXPECT_EQ(a.descriptor.height, 5);
    EXPECT_EQ(a.descriptor.topOffset, 5);
    EXPECT_EQ(a.descriptor.deltaX, 40);
    // Rows are padded to whole bytes: 9 dots need (9 + 7) / 8 = 2 bytes.
    EXPECT_EQ(a.rowBytes(), 2);
    EXPECT_EQ(a.drawing(), "#.......#\n.#.....#.\n..#####..\n...#.#...\n....#....\n");
    EXPECT_EQ(font.glyphs[1].code, 66);
    EXPECT_EQ(font.glyphs[1].descriptor.leftOffset, 2);
    // Events record job-level steps in their order. Characters, cursor moves, glyphs and rules do
    // not appear among them; pages and fonts hold those.
    EXPECT_EQ(job.events,
              (std::vector<std::string>{"reset", "font 147", "descriptor 147", "permanent 147",
                                        "select 147", "form feed", "form feed", "reset"}));
}

TEST(PclDecoder, RendersGlyphsAndRulesWherePlaced) {
    PclJob job = decodePcl(kTwoPageJob);
    ASSERT_EQ(job.pages.size(), 2u);
    const pcltest::Page& first = job.pages[0];
    EXPECT_FALSE(first.landscape);
    EXPECT_EQ(first.endedBy, PageEnd::FormFeed);
    // "A" hangs 5 rows above the baseline; "B" follows 10 dots on, 2 right
    // of its cursor and 1 row above the baseline.
    expectDrawingAt(first.bitmap, kGlyphA, 100, 195);
    expectDrawingAt(first.bitmap, kGlyphB, 112, 199);
    ASSERT_EQ(first.glyphs.size(), 2u);
    // A glyph mark keeps the cursor position, 100 + 10 = 110 on the baseline 200, and not the
    // corner of the ink, which for "B" lies at (112, 199).
    EXPECT_EQ(first.glyphs[1].x, 110);
    EXPECT_EQ(first.glyphs[1].y, 200);
    EXPECT_EQ(first.textOnBaseline(200), "AB");
    // The horizontal rule 50 x 1 and the vertical 1 x 30, both from (10, 20).
    EXPECT_EQ(first.bitmap.inkIn(10, 20, 60, 21), 50);
    // The box passed to inkIn excludes its right and bottom edges: (10, 20, 11, 50) is the single
    // column 10, rows 20 to 49. The three dots checked next lie just outside the rules' ends.
    EXPECT_EQ(first.bitmap.inkIn(10, 20, 11, 50), 30);
    EXPECT_FALSE(first.bitmap.dot(9, 20));
    EXPECT_FALSE(first.bitmap.dot(10, 50));
    EXPECT_FALSE(first.bitmap.dot(60, 20));
    ASSERT_EQ(first.rules.size(), 2u);
    EXPECT_EQ(first.rules[1].height, 30);
    // The rules share the dot at (10, 20), and a dot counts once however often it is inked, so the
    // vertical rule adds 29 dots and not 30.
    EXPECT_EQ(first.bitmap.inkTotal(), 12 + 4 + 50 + 29);
    EXPECT_EQ(first.bitmap.inkOutside(), 0);

    const pcltest::Page& second = job.pages[1];
    expectDrawingAt(second.bitmap, kGlyphB, 302, 399);
    EXPECT_EQ(second.bitmap.inkTotal(), 4);
}

TEST(PclDecoder, RendersLandscapeGlyphsUprightInLogicalCoordinates) {
    // The orientation command stands after the font download and before the font is selected and
    // the cursor moved. The expected positions equal those of the portrait test, because the
    // decoder turns the page back into logical coordinates.
    std::string job = esc("E") + syntheticFont(147, 1, true) + esc("&l1O") + esc("(147X") +
                      esc("*p200Y") + esc("*p100X") + "AB" + "\f" + esc("E");
    PclJob decoded = decodePcl(job);
    EXPECT_TRUE(decoded.problems.empty()) << ::testing::PrintToString(decoded.problems);
    ASSERT_EQ(decoded.pages.size(), 1u);
    EXPECT_TRUE(decoded.pages[0].landscape);
    expectDrawingAt(decoded.pages[0].bitmap, kGlyphA, 100, 195);
    expectDrawingAt(decoded.pages[0].bitmap, kGlyphB, 112, 199);
    EXPECT_EQ(decoded.pages[0].bitmap.inkTotal(), 12 + 4);

    // The decoded font keeps its glyphs as they were sent, turned. turnUpright must bring back the
    // drawing and also the offsets, which change places when a glyph is turned.
    const Glyph upright = pcltest::turnUpright(decoded.fonts[0].glyphs[0]);
    EXPECT_EQ(upright.descriptor.orientation, 0);
    EXPECT_EQ(upright.descriptor.leftOffset, 0);
    EXPECT_EQ(upright.descriptor.topOffset, 5);
    EXPECT_EQ(upright.drawing(), "#.......#\n.#.....#.\n..#####..\n...#.#...\n....#....\n");
    const Glyph uprightB = pcltest::turnUpright(decoded.fonts[0].glyphs[1]);
    EXPECT_EQ(uprightB.descriptor.leftOffset, 2);
    EXPECT_EQ(uprightB.descriptor.topOffset, 1);
    EXPECT_EQ(uprightB.drawing(), "#..\n###\n");
}

TEST(PclDecoder, FollowsRelativeAndCombinedMoves) {
    // In "*p100x200Y" the lower-case x lets the escape go on, so a single sequence sets both
    // coordinates. The signed moves that follow are relative: 100 + 20 = 120 and 200 - 10 = 190.
    std::string job = esc("E") + syntheticFont(147, 0, false) + esc("(147X") + esc("*p100x200Y") +
                      esc("*p+20X") + esc("*p-10Y") + "B" + esc("*p-5X") + "B" + esc("E");
    PclJob decoded = decodePcl(job);
    EXPECT_TRUE(decoded.problems.empty()) << ::testing::PrintToString(decoded.problems);
    ASSERT_EQ(decoded.pages.size(), 1u);
    // No form feed ends this page; a reset closes a page that already has marks on it.
    EXPECT_EQ(decoded.pages[0].endedBy, PageEnd::Reset);
    ASSERT_EQ(decoded.pages[0].glyphs.size(), 2u);
    EXPECT_EQ(decoded.pages[0].glyphs[0].x, 120);
    EXPECT_EQ(decoded.pages[0].glyphs[0].y, 190);
    // After "B" the cursor stood at 127; 5 back.
    EXPECT_EQ(decoded.pages[0].glyphs[1].x, 122);
}

TEST(PclDecoder, ListsWhatItDoesNotUnderstand) {
    // Every job below starts with this download of a temporary font, which the trace message cuts
    // off again. "ready" adds a selected font and a known position, so that a case built on it
    // meets no other problem than its own.
    const std::string font = esc("E") + syntheticFont(147, 0, false);
    const std::string ready = font + esc("(147X") + esc("*p10x10Y");
    struct Case {
        const char* what;
        std::string job;
        const char* problem;
    } cases[] = {
        {"unknown command", ready + esc("&k2G"), "unknown command ESC &k2G"},
        {"unknown two-byte escape", ready + esc("9"), "unknown escape ESC 9"},
        {"control byte", ready + "\r", "unexpected byte 13"},
        {"high byte", ready + "\xC8", "unexpected byte 200"},
        {"code not in the font", ready + "C", "code 67 is not in font 147"},
        {"no font selected", font + esc("*p10x10Y") + "A", "without a font"},
        {"font not loaded", ready + esc("(149X"), "font 149, which is not loaded"},
        {"glyph before any move", font + esc("(147X") + "A", "a glyph at a position not set"},
        {"position lost at the page end", ready + "\fA", "a glyph at a position not set"},
        {"pattern fill", ready + esc("*c5a5b1P"), "a fill other than solid black"},
        {"cut short in an escape", ready + esc("*p1"), "ends inside an escape"},
        {"cut short in data", font + esc("*c66E") + esc("(s40W") + "xx", "ends inside the data"},
        {"wrong data length", font + esc("*c67E") + esc("(s17W") + std::string(17, '\0'),
         "not an uncompressed bitmap"},
        {"temporary font after a reset", font + esc("E") + esc("(147X"), "not loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + readable(c.job.substr(font.size())));
        PclJob decoded = decodePcl(c.job);
        // Exactly one problem is allowed, so a fault must neither go unnoticed nor set off further
        // reports in the rest of the job.
        ASSERT_EQ(decoded.problems.size(), 1u) << ::testing::PrintToString(decoded.problems);
        EXPECT_NE(decoded.problems[0].find(c.problem), std::string::npos) << decoded.problems[0];
    }
}

TEST(PclDecoder, CountsInkOutsideTheCanvas) {
    // Rules need no font, and with neither a form feed nor a reset the page is ended by the end of
    // the data. The canvas is 4500 dots wide, so of the 300 x 2 rectangle at x 4400 there are 100
    // x 2 = 200 dots inside and 200 x 2 = 400 outside.
    std::string job = esc("*p10Y") + esc("*p4400X") + esc("*c300A") + esc("*c2B") + esc("*c0P");
    PclJob decoded = decodePcl(job);
    EXPECT_TRUE(decoded.problems.empty()) << ::testing::PrintToString(decoded.problems);
    ASSERT_EQ(decoded.pages.size(), 1u);
    EXPECT_EQ(decoded.pages[0].endedBy, PageEnd::EndOfJob);
    EXPECT_EQ(decoded.pages[0].bitmap.inkTotal(), 200);
    EXPECT_EQ(decoded.pages[0].bitmap.inkOutside(), 400);

    // A rectangle far larger than the canvas is counted, not drawn dot by dot.
    decoded = decodePcl(esc("*p0x0Y") + esc("*c30000a30000b0P"));
    // The rectangle covers the whole canvas, 4500 x 4500 = 20250000 dots, and the rest of its
    // 900000000 counts as outside.
    EXPECT_EQ(decoded.pages[0].bitmap.inkTotal(), 4500L * 4500);
    EXPECT_EQ(decoded.pages[0].bitmap.inkOutside(), 30000L * 30000 - 4500L * 4500);
}

TEST(PclDecoder, SkipsRenderingWhenAskedForStructureOnly) {
    // Without rendering the glyph marks are still recorded, but the bitmap stays blank, so ink
    // checks mean nothing on such a job.
    PclJob job = decodePcl(kTwoPageJob, {.render = false});
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_EQ(job.pages[0].glyphs.size(), 2u);
    EXPECT_EQ(job.pages[0].bitmap.inkTotal(), 0);
}

TEST(PclDecoder, MapsFontCodesBackToProgramCodes) {
    // Each font holds codes 33 to 126 at most. Fonts 147 and 148 keep the code, 149 adds 95 (33
    // gives 128), and 150 adds 189 up to 254 (65 + 189). From 66 on, font 150 holds the low codes,
    // 66 - 65 = 1 up to 31. Codes outside a font's range give -1.
    EXPECT_EQ(pcltest::programCode(147, 65), 65);
    EXPECT_EQ(pcltest::programCode(148, 126), 126);
    EXPECT_EQ(pcltest::programCode(149, 33), 128);
    EXPECT_EQ(pcltest::programCode(149, 126), 221);
    EXPECT_EQ(pcltest::programCode(150, 33), 222);
    EXPECT_EQ(pcltest::programCode(150, 65), 254);
    EXPECT_EQ(pcltest::programCode(150, 66), 1);
    EXPECT_EQ(pcltest::programCode(150, 96), 31);
    EXPECT_EQ(pcltest::programCode(150, 97), -1);
    EXPECT_EQ(pcltest::programCode(147, 32), -1);
}

// What a decoded job holds, in words, for comparing two decodings.
std::string summary(const PclJob& job) {
    std::string out =
        ::testing::PrintToString(job.events) + "\n" + ::testing::PrintToString(job.problems) + "\n";
    for (const pcltest::Font& font : job.fonts)
        out += "font " + std::to_string(font.id) + " of " + std::to_string(font.glyphs.size()) +
               (font.permanent ? " permanent\n" : "\n");
    for (const pcltest::Page& page : job.pages) {
        // The bitmap enters only as its ink total; where the ink stands is covered by the
        // positions of the glyphs and rules listed after it.
        out += "page, ink " + std::to_string(page.bitmap.inkTotal()) + ":";
        for (const pcltest::GlyphMark& g : page.glyphs)
            out += " " + std::to_string(g.code) + "@" + std::to_string(g.x) + "," +
                   std::to_string(g.y);
        for (const pcltest::RuleMark& r : page.rules)
            out += " rule " + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
                   std::to_string(r.width) + "," + std::to_string(r.height);
        out += "\n";
    }
    return out;
}

// Kept at any cut of a job, the decoding of its front gives what decoding
// the whole gives, for that job and for others that share the front.
TEST(PclDecoder, KeptFrontDecodesAsTheWholeJob) {
    // This tail draws, turns the page and selects font 149, which the job never loads. Decoding
    // from a kept front must therefore carry on the state and also report the same problems as a
    // full decoding.
    const std::string other = esc("*p5Y") + esc("*p7X") + "BA" + esc("&l1O") + esc("(149X") +
                              "A\f" + esc("E");
    // The cuts run from 0, where nothing is kept, to the full size, where nothing is left to
    // decode. Those between also fall inside escapes and inside the binary font data, so a
    // half-read command has to be part of the kept state.
    for (std::size_t end = 0; end <= kTwoPageJob.size(); ++end) {
        SCOPED_TRACE("cut at " + std::to_string(end));
        pcltest::PclPrefixDecoder front(kTwoPageJob, end);
        EXPECT_EQ(summary(front.decode(kTwoPageJob)), summary(decodePcl(kTwoPageJob)));
        const std::string sharing = kTwoPageJob.substr(0, end) + other;
        // The same front now serves a second job, so the decoding before it must not have altered
        // what was kept.
        EXPECT_EQ(summary(front.decode(sharing)), summary(decodePcl(sharing)));
        EXPECT_EQ(front.problems(sharing), decodePcl(sharing).problems);
    }
    // A job with another front is decoded whole.
    pcltest::PclPrefixDecoder front(kTwoPageJob, kTwoPageJob.size() / 2);
    // "other" already differs from the kept front in its second byte, '*' against 'E', so none of
    // the kept state may be used.
    EXPECT_EQ(summary(front.decode(other)), summary(decodePcl(other)));
    EXPECT_EQ(front.problems(other), decodePcl(other).problems);
}

} // namespace
