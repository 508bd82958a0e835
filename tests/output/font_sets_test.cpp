// The two stored soft-font sets, read back with the test-side PCL decoder:
// their stream structure, descriptors, glyph metrics, the landscape turn and
// the joins of the box-drawing characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/font_ids.h"
#include "fonts/prop_widths.h"
#include "output/soft_fonts.h"
#include "support/pcl_decoder.h"

namespace {

using pcltest::Font;
using pcltest::Glyph;
using pcltest::PclJob;

struct FontShape {
    int id;
    int glyphs;
};
// The fonts in the order in which every set holds them.
constexpr FontShape kFontOrder[4] = {
    {fixedFont, 94}, {upperFont, 94}, {extraFont, 64}, {propFont, 94}};

std::string_view bytesOf(const FontSet& set) {
    return {reinterpret_cast<const char*>(set.bytes), set.length};
}

const PclJob& portraitJob() {
    static const PclJob job = pcltest::decodePcl(bytesOf(portraitFontSet), {.render = false});
    return job;
}

const PclJob& landscapeJob() {
    static const PclJob job = pcltest::decodePcl(bytesOf(landscapeFontSet), {.render = false});
    return job;
}

struct StoredSet {
    const FontSet& set;
    const PclJob& (*job)();
    int orientation; // of the descriptors
};
const StoredSet kStoredSets[2] = {{portraitFontSet, portraitJob, 0},
                                  {landscapeFontSet, landscapeJob, 1}};

int advanceOf(int fontId, int code) {
    return fontId == propFont ? propWidths(code) : 13;
}

// The extent of a portrait glyph's ink: columns from the cursor, rows as
// heights above the baseline.
struct Ink {
    bool any = false;
    int left = 0, right = 0, top = 0, bottom = 0;
    int width() const { return right - left + 1; }
};

Ink inkOf(const Glyph& glyph) {
    Ink ink;
    for (int row = 0; row < glyph.descriptor.height; ++row) {
        for (int column = 0; column < glyph.descriptor.width; ++column) {
            if (!glyph.dot(row, column)) continue;
            int height = glyph.descriptor.topOffset - row;
            if (!ink.any) ink = {true, column, column, height, height};
            ink.left = std::min(ink.left, column);
            ink.right = std::max(ink.right, column);
            ink.top = std::max(ink.top, height);
            ink.bottom = std::min(ink.bottom, height);
        }
    }
    return ink;
}

const Glyph& portraitGlyph(int fontId, int code) {
    static const Glyph none;
    const Font* font = portraitJob().font(fontId);
    const Glyph* glyph = font ? font->glyph(code) : nullptr;
    if (glyph == nullptr) ADD_FAILURE() << "no glyph " << code << " in font " << fontId;
    return glyph ? *glyph : none;
}

// The dot of a portrait glyph at a column and a height above the baseline.
bool dotAt(const Glyph& glyph, int column, int height) {
    return glyph.dot(glyph.descriptor.topOffset - height, column);
}

// Calls check(font, glyph) for every glyph of the portrait set, traced.
template <typename Check> void forEachPortraitGlyph(Check check) {
    for (const Font& font : portraitJob().fonts) {
        for (const Glyph& glyph : font.glyphs) {
            SCOPED_TRACE("font " + std::to_string(font.id) + " code " + std::to_string(glyph.code) +
                         "\n" + glyph.drawing());
            check(font, glyph);
        }
    }
}

} // namespace

TEST(StoredFontSets, HoldFourPermanentFontsInOrderWithAscendingCodes) {
    EXPECT_STREQ(portraitFontSet.name, "p6pt");
    EXPECT_STREQ(landscapeFontSet.name, "l6pt");
    for (const StoredSet& stored : kStoredSets) {
        SCOPED_TRACE(stored.set.name);
        const PclJob& job = stored.job();
        EXPECT_EQ(job.problems, std::vector<std::string>{});
        EXPECT_TRUE(job.pages.empty()) << "the download prints nothing";
        // The job-level commands: nothing between the fonts or after them.
        std::vector<std::string> expected;
        for (const FontShape& shape : kFontOrder)
            for (const char* what : {"font ", "descriptor ", "permanent "})
                expected.push_back(what + std::to_string(shape.id));
        EXPECT_EQ(job.events, expected);
        ASSERT_EQ(job.fonts.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const Font& font = job.fonts[i];
            EXPECT_EQ(font.id, kFontOrder[i].id);
            EXPECT_TRUE(font.permanent);
            ASSERT_EQ(font.glyphs.size(), static_cast<std::size_t>(kFontOrder[i].glyphs));
            for (std::size_t g = 0; g < font.glyphs.size(); ++g)
                EXPECT_EQ(font.glyphs[g].code, 33 + static_cast<int>(g)) << "font " << font.id;
        }
        std::string_view bytes = bytesOf(stored.set);
        EXPECT_TRUE(bytes.starts_with("\x1b*c147D"));
        EXPECT_TRUE(bytes.ends_with("\x1b*c5F"));
    }
}

TEST(StoredFontSets, FontDescriptorsAreTheFormatZeroHeaderOfTheirOrientation) {
    for (const StoredSet& stored : kStoredSets) {
        SCOPED_TRACE(stored.set.name);
        // size 26, format 0, type 0, reserved, baseline 35, cell 40 x 50,
        // orientation, proportional, symbol set 21, pitch 120, height 200,
        // x-height 0, width type, style, stroke weight, typeface 0.
        // clang-format off
        const std::string expected = {0,  26, 0,  0,  0,   0,  0,   35,
                                      0,  40, 0,  50, static_cast<char>(stored.orientation),
                                      1,  0,  21, 0,  120, 0,  static_cast<char>(200),
                                      0,  0,  0,  0,  0,   0};
        // clang-format on
        for (const Font& font : stored.job().fonts) {
            SCOPED_TRACE(font.id);
            EXPECT_EQ(font.descriptor.raw, expected);
        }
    }
}

TEST(StoredFontSets, CharacterDescriptorsAreFormatFourUncompressedWithTheirAdvance) {
    for (const StoredSet& stored : kStoredSets) {
        SCOPED_TRACE(stored.set.name);
        for (const Font& font : stored.job().fonts) {
            for (const Glyph& glyph : font.glyphs) {
                SCOPED_TRACE("font " + std::to_string(font.id) + " code " +
                             std::to_string(glyph.code));
                const auto& d = glyph.descriptor;
                EXPECT_EQ(d.format, 4);
                EXPECT_EQ(d.continuation, 0);
                EXPECT_EQ(d.size, 14);
                EXPECT_EQ(d.charClass, 1);
                EXPECT_EQ(d.orientation, stored.orientation);
                EXPECT_EQ(d.reserved, 0);
                EXPECT_EQ(d.deltaX, 4 * advanceOf(font.id, glyph.code));
                ASSERT_EQ(glyph.bitmap.size(),
                          static_cast<std::size_t>(glyph.rowBytes() * d.height));
                // The bits beyond the width in a row's last byte are 0.
                for (int row = 0; row < d.height; ++row)
                    for (int column = d.width; column < glyph.rowBytes() * 8; ++column)
                        EXPECT_FALSE(glyph.dot(row, column)) << "row " << row;
            }
        }
    }
}

TEST(PortraitFontSet, EveryGlyphLiesInTheBandWithinItsWidths) {
    forEachPortraitGlyph([](const Font& font, const Glyph& glyph) {
        const auto& d = glyph.descriptor;
        const Ink ink = inkOf(glyph);
        ASSERT_TRUE(ink.any);
        EXPECT_EQ(d.leftOffset, 0);
        if (font.id == propFont)
            EXPECT_TRUE(d.width == 8 || d.width == 16 || d.width == 24) << d.width;
        else
            EXPECT_TRUE(d.width == 8 || d.width == 16) << d.width;
        EXPECT_GE(d.height, 1);
        EXPECT_LE(d.height, 25);
        // Cropped to the inked rows, inside the band 35 to 10 above the baseline.
        EXPECT_EQ(ink.top, d.topOffset);
        EXPECT_EQ(ink.bottom, d.topOffset - d.height + 1);
        EXPECT_LE(ink.top, 35);
        EXPECT_GE(ink.bottom, 10);
        int widest = font.id == fixedFont ? 14 : font.id == propFont ? 23 : 13;
        EXPECT_LE(ink.right + 1, widest) << "the inked part, from the cursor, is too wide";
        EXPECT_LE(ink.right + 1, advanceOf(font.id, glyph.code) + 1)
            << "ink reaches more than 1 dot beyond the advance";
    });
}

TEST(PortraitFontSet, LettersAndDigitsStandOnRowSixteenAtTheirHeights) {
    struct Group {
        const char* characters;
        int lowest, lowestEnd; // lowest row, inclusive range
        int topFrom, topTo;    // top row, inclusive range
    };
    const Group groups[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 16, 16, 31, 33},
        {"0123456789", 16, 16, 0, 35},
        {"acemnorsuvwxz", 16, 16, 27, 28},
        {"bdfhiklt", 16, 16, 0, 35},
        {"gjpqy", 10, 11, 0, 35},
    };
    for (int fontId : {fixedFont, propFont}) {
        for (const Group& group : groups) {
            for (const char* c = group.characters; *c; ++c) {
                SCOPED_TRACE("font " + std::to_string(fontId) + " '" + *c + "'");
                const Ink ink = inkOf(portraitGlyph(fontId, *c));
                EXPECT_GE(ink.bottom, group.lowest);
                EXPECT_LE(ink.bottom, group.lowestEnd);
                EXPECT_GE(ink.top, group.topFrom);
                EXPECT_LE(ink.top, group.topTo);
            }
        }
    }
}

TEST(PortraitFontSet, TellingGlyphsHaveTheirExactMetrics) {
    struct Telling {
        int font;
        char character;
        int width, height, top, deltaX;
    };
    const Telling cases[] = {
        {fixedFont, 'A', 16, 17, 32, 52},
        {propFont, 'A', 16, 18, 33, 64},
        {fixedFont, 'g', 16, 18, 28, 52},
        {fixedFont, '.', 8, 3, 18, 52},
    };
    for (const Telling& t : cases) {
        SCOPED_TRACE("font " + std::to_string(t.font) + " '" + t.character + "'");
        const auto& d = portraitGlyph(t.font, t.character).descriptor;
        EXPECT_EQ(d.width, t.width);
        EXPECT_EQ(d.height, t.height);
        EXPECT_EQ(d.topOffset, t.top);
        EXPECT_EQ(d.deltaX, t.deltaX);
        EXPECT_EQ(d.leftOffset, 0);
    }
}

TEST(LandscapeFontSet, TurnedBackClockwiseIsThePortraitSetBitForBit) {
    const PclJob& portrait = portraitJob();
    const PclJob& landscape = landscapeJob();
    ASSERT_EQ(landscape.fonts.size(), portrait.fonts.size());
    for (std::size_t f = 0; f < portrait.fonts.size(); ++f) {
        const Font& upright = portrait.fonts[f];
        const Font& turned = landscape.fonts[f];
        ASSERT_EQ(turned.id, upright.id);
        ASSERT_EQ(turned.glyphs.size(), upright.glyphs.size());
        for (std::size_t g = 0; g < upright.glyphs.size(); ++g) {
            const Glyph& p = upright.glyphs[g];
            const Glyph& l = turned.glyphs[g];
            SCOPED_TRACE("font " + std::to_string(upright.id) + " code " + std::to_string(p.code) +
                         "\n" + l.drawing());
            const auto& pd = p.descriptor;
            const auto& ld = l.descriptor;
            EXPECT_EQ(l.code, p.code);
            EXPECT_EQ(ld.width, pd.height);
            EXPECT_EQ(ld.height, pd.width);
            EXPECT_EQ(ld.leftOffset, -pd.topOffset);
            EXPECT_EQ(ld.topOffset, pd.width - 1);
            EXPECT_EQ(ld.deltaX, pd.deltaX);
            int differing = 0;
            for (int i = 0; i < ld.height; ++i)
                for (int j = 0; j < ld.width; ++j)
                    differing += l.dot(i, j) != p.dot(j, pd.width - 1 - i);
            EXPECT_EQ(differing, 0);
        }
    }
}

// The stream's length is its commands and the glyphs' bitmaps, nothing more;
// a step of length / 100 lets the download's percentage reach 100.
TEST(StoredFontSets, LengthFollowsFromTheBitmapsAndLetsTheProgressReachHundred) {
    for (const StoredSet& stored : kStoredSets) {
        SCOPED_TRACE(stored.set.name);
        std::size_t expected = 0;
        for (const Font& font : stored.job().fonts) {
            expected += std::string("\x1b*c" + std::to_string(font.id) + "D").size();
            expected += std::string("\x1b)s26W").size() + 26;
            for (const Glyph& glyph : font.glyphs) {
                std::size_t data = 16 + glyph.bitmap.size();
                expected += std::string("\x1b*c" + std::to_string(glyph.code) + "E").size();
                expected += std::string("\x1b(s" + std::to_string(data) + "W").size() + data;
            }
            expected += std::string("\x1b*c5F").size();
        }
        EXPECT_EQ(stored.set.length, expected);
        // The display shows a percentage after byte i when i passes the next
        // multiple of the step: 0 to 100 is 101 displays.
        std::size_t step = stored.set.length / 100;
        ASSERT_GT(step, 0u);
        std::size_t displays = (stored.set.length - 2) / step + 1;
        EXPECT_EQ(displays, 101u) << "length " << stored.set.length << ", step " << step;
    }
}

// At the fixed advance of 13 a stroke that leaves a cell at column 12 enters
// the next cell at column 0; at the line pitch of 24 row 11 of one line is
// row 35 of the line below. Box drawing (code page 437 179 to 218, font 149
// codes 84 to 123) joins when every arm meets its edge with the same single
// or double stroke as every other arm there.
TEST(PortraitFontSet, BoxDrawingStrokesMeetAcrossCellsAndLines) {
    // The arms up, down, left, right of 179 to 218: single, double or none.
    // clang-format off
    const char* const arms[40] = {
        "ss--", "sss-", "ssd-", "dds-", "-ds-", "-sd-", "ddd-", "dd--", "-dd-", "d-d-",
        "d-s-", "s-d-", "-ss-", "s--s", "s-ss", "-sss", "ss-s", "--ss", "ssss", "ss-d",
        "dd-s", "d--d", "-d-d", "d-dd", "-ddd", "dd-d", "--dd", "dddd", "s-dd", "d-ss",
        "-sdd", "-dss", "d--s", "s--d", "-s-d", "-d-s", "ddss", "ssdd", "s-s-", "-s-s"};
    // clang-format on
    using Profile = std::vector<int>;
    // The dots of one edge: heights at a column, or columns at a height.
    auto edge = [](const Glyph& glyph, int side) {
        Profile dots;
        for (int i = 0; i <= 24; ++i) {
            bool ink = side == 0   ? dotAt(glyph, i, 35)       // up: columns at the top
                       : side == 1 ? dotAt(glyph, i, 11)       // down: at the bottom
                       : side == 2 ? dotAt(glyph, 0, 11 + i)   // left: heights at column 0
                                   : dotAt(glyph, 12, 11 + i); // right: at column 12
            if (ink) dots.push_back(i);
        }
        return dots;
    };
    const Glyph& vertical = portraitGlyph(upperFont, 179 - 95); // single vertical
    const Glyph& twinVertical = portraitGlyph(upperFont, 186 - 95);
    const Glyph& horizontal = portraitGlyph(upperFont, 196 - 95); // single horizontal
    const Glyph& twinHorizontal = portraitGlyph(upperFont, 205 - 95);
    const Profile single[4] = {edge(vertical, 0), edge(vertical, 0), edge(horizontal, 2),
                               edge(horizontal, 2)};
    const Profile twin[4] = {edge(twinVertical, 0), edge(twinVertical, 0), edge(twinHorizontal, 2),
                             edge(twinHorizontal, 2)};
    for (int side = 0; side < 4; ++side) {
        EXPECT_FALSE(single[side].empty());
        EXPECT_NE(single[side], twin[side]);
    }
    for (int code = 179; code <= 218; ++code) {
        const Glyph& glyph = portraitGlyph(upperFont, code - 95);
        SCOPED_TRACE("code page 437 " + std::to_string(code) + "\n" + glyph.drawing());
        for (int side = 0; side < 4; ++side) {
            char arm = arms[code - 179][side];
            const Profile expected = arm == 's'   ? single[side]
                                     : arm == 'd' ? twin[side]
                                                  : Profile{};
            EXPECT_EQ(edge(glyph, side), expected) << "edge "
                                                   << "udlr"[side];
        }
    }

    // The halves of the integral sign (244 and 245, font 150 codes 55, 56).
    const Profile top = edge(portraitGlyph(extraFont, 55), 1);
    EXPECT_FALSE(top.empty());
    EXPECT_EQ(top, edge(portraitGlyph(extraFont, 56), 0));

    // The full block (219, font 149 code 124) covers its whole cell.
    const Glyph& block = portraitGlyph(upperFont, 124);
    int blank = 0;
    for (int h = 11; h <= 35; ++h)
        for (int c = 0; c <= 12; ++c)
            blank += !dotAt(block, c, h);
    EXPECT_EQ(blank, 0);
}
