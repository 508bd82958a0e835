// The PostScript glyph font, read by a real interpreter: every glyph it holds
// must print the very dots of the PCL soft font that holds the code, at the
// same place relative to the cursor, and box drawing must join across cells
// and lines. Skipped when Ghostscript (Debian package ghostscript) is not
// installed.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "output/pcl_device.h"
#include "output/ps_glyph_font.h"
#include "output/ps_prolog.h"
#include "output/soft_fonts.h"
#include "support/ghostscript_pages.h"
#include "support/pcl_decoder.h"
#include "support/run_binary.h"

namespace {

constexpr int kPsTop = 3368;      // the portrait page top of the documents [dots]
constexpr int kSheetTopGap = 140; // A4 sheet rows above the page top [dots]

// A document as the driver frames one: the prolog with the glyph font
// before its end, the setup, one page of the given operators, the trailer.
std::string documentWith(const std::string& page) {
    std::string prolog = kPsProlog;
    std::string::size_type end = prolog.find("%%EndProlog");
    prolog.insert(end, psGlyphFontDefinition());
    return "%!PS-Adobe-2.0\n%%Pages: 1\n%%EndComments\n" + prolog + kPsSetup + "%%EndSetup\n" +
           "%%Page: 1 1\n" + kPsPageSetup + "%%EndPageSetup\n/SmalltxtGlyphs findfont setfont\n" +
           page + "f\n%%Trailer\nend\n" + "SaveState restore\n%%EOF\n";
}

// Shows the codes as one run at (x, y), y downward from the page top.
std::string run(int x, int y, const std::vector<int>& codes) {
    std::string text = std::to_string(x) + " " + std::to_string(kPsTop - y) + " m (";
    for (int code : codes) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\%03o", code);
        text += escaped;
    }
    return text + ") sh\n";
}

std::vector<int> glyphCodes() {
    std::vector<int> codes;
    for (int code = 0; code <= 255; ++code)
        if (psGlyphFontHas(code)) codes.push_back(code);
    return codes;
}

const pcltest::PclJob& storedFonts() {
    static const pcltest::PclJob job =
        pcltest::decodePcl(std::string_view(reinterpret_cast<const char*>(portraitFontSet.bytes),
                                            portraitFontSet.length),
                           {.render = false});
    return job;
}

// The PCL glyph that prints the code.
const pcltest::Glyph* pclGlyph(int code) {
    pcl::GlyphPlace place{};
    if (!pcl::glyphPlace(code, 0, place)) return nullptr;
    const pcltest::Font* font = storedFonts().font(place.fontId);
    return font == nullptr ? nullptr : font->glyph(place.code);
}

class PsGlyphFont : public GhostscriptPagesTest {
  protected:
    TempDir dir;
    GhostscriptPage render(const std::string& page) {
        GhostscriptRun result = renderWithGhostscript(documentWith(page), dir);
        EXPECT_EQ(result.run.exitCode, 0) << result.run.err;
        EXPECT_EQ(result.run.err, "");
        EXPECT_EQ(result.pages.size(), 1u);
        return result.pages.empty() ? GhostscriptPage{} : result.pages[0];
    }
};

TEST(PsGlyphFontCodes, HoldsTheControlCodesAndTheUpperHalfBelowTheBlank) {
    for (int code : {0, 32, 65, 126, 127, 255}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(psGlyphFontHas(code));
    }
    EXPECT_EQ(glyphCodes().size(), 31u + 127u);
    for (int code : glyphCodes()) {
        SCOPED_TRACE(code);
        char name[16];
        std::snprintf(name, sizeof name, "Glyphs %d [", code);
        EXPECT_NE(std::string_view(psGlyphFontDefinition()).find(name), std::string::npos);
    }
}

// Each glyph alone in a box of 48 x 64 dots, its cursor 8 dots in and 44
// down: every dot of the box must be the PCL glyph's, ink and paper alike.
TEST_F(PsGlyphFont, PrintsTheDotsOfTheSoftFontAtTheSamePlace) {
    std::vector<int> codes = glyphCodes();
    std::string page;
    auto cursor = [](std::size_t i, int& x, int& y) {
        x = 100 + static_cast<int>(i % 40) * 48 + 8;
        y = 100 + static_cast<int>(i / 40) * 64 + 44;
    };
    for (std::size_t i = 0; i < codes.size(); ++i) {
        int x = 0, y = 0;
        cursor(i, x, y);
        page += run(x, y, {codes[i]});
    }
    GhostscriptPage sheet = render(page);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE("code " + std::to_string(codes[i]));
        const pcltest::Glyph* glyph = pclGlyph(codes[i]);
        ASSERT_NE(glyph, nullptr);
        int x = 0, y = 0;
        cursor(i, x, y);
        int row0 = y + kSheetTopGap - glyph->descriptor.topOffset;
        int column0 = x + glyph->descriptor.leftOffset;
        int wrong = 0, ink = 0;
        for (int row = -44 + glyph->descriptor.topOffset; row < 20; ++row)
            for (int column = -8 - glyph->descriptor.leftOffset; column < 40; ++column) {
                bool expected = glyph->dot(row, column);
                ink += expected ? 1 : 0;
                if (sheet.ink(column0 + column, row0 + row) != expected) ++wrong;
            }
        EXPECT_GT(ink, 0);
        EXPECT_EQ(wrong, 0) << "expected:\n" << glyph->drawing();
    }
}

// A grid of crossings (197) joined by horizontal (196) and vertical (179)
// lines, three lines of 24 dots: the strokes run without a gap through
// every cell and every line, and no dot lies outside the strokes.
TEST_F(PsGlyphFont, BoxDrawingJoinsAcrossCellsAndLines) {
    const int x = 400, y0 = 400;
    std::string page;
    for (int line = 0; line < 5; ++line) {
        bool crossing = line % 2 == 0;
        std::vector<int> codes;
        for (int cell = 0; cell < 7; ++cell)
            codes.push_back(cell % 2 == 0 ? (crossing ? 197 : 179) : (crossing ? 196 : 32));
        page += run(x, y0 + 24 * line, codes);
    }
    GhostscriptPage sheet = render(page);
    const pcltest::Glyph* cross = pclGlyph(197);
    ASSERT_NE(cross, nullptr);
    // Where the crossing's strokes stand relative to its cursor.
    int strokeColumn = -1, strokeRow = -1;
    for (int column = 0; column < cross->descriptor.width && strokeColumn < 0; ++column)
        if (cross->dot(0, column)) strokeColumn = column;
    for (int row = 0; row < cross->descriptor.height && strokeRow < 0; ++row)
        if (cross->dot(row, 0)) strokeRow = row;
    ASSERT_GE(strokeColumn, 0);
    ASSERT_GE(strokeRow, 0);
    int top = y0 + kSheetTopGap - cross->descriptor.topOffset;
    int bottom = top + 4 * 24 + cross->descriptor.height - 1;
    for (int cell = 0; cell < 7; cell += 2) {
        SCOPED_TRACE("vertical stroke of cell " + std::to_string(cell));
        int column = x + 13 * cell + strokeColumn;
        EXPECT_EQ(sheet.inkIn(column, top, column, bottom), bottom - top + 1);
        EXPECT_EQ(sheet.inkIn(column, top - 3, column, top - 1), 0);
        EXPECT_EQ(sheet.inkIn(column, bottom + 1, column, bottom + 3), 0);
    }
    for (int line = 0; line < 5; line += 2) {
        SCOPED_TRACE("horizontal stroke of line " + std::to_string(line));
        int row = top + 24 * line + strokeRow;
        EXPECT_EQ(sheet.inkIn(x, row, x + 7 * 13 - 1, row), 7 * 13);
    }
}

} // namespace
