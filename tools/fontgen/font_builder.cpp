/*
 * Builds a soft font glyph by glyph, lays the retouched images over it, reports metric breaks and
 * writes the drawings. writeFont runs these steps in that order, so the check judges the retouched
 * images. Fixed-pitch glyphs are drawn by rule or rendered at one size; proportional ones are
 * rendered at shrinking widths until the ink fits. A broken metric is only counted, but a missing
 * monospaced character or a faulty retouched file ends the process.
 */
#include "font_builder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "../fontpack/drawing_reader.h"
#include "box_drawing.h"
#include "code_page_437.h"
#include "fonts/prop_widths.h"

namespace {

// Pixels per em of the monospaced face (across, up): capitals 17 rows from
// 16 to 32, x-height to 28, descenders to 11, advance 13.
constexpr int kMonoX = 22, kMonoY = 23;
// Pixels per em up of the sans: capitals 18 rows from 16 to 33, x-height to
// 28. Across, each glyph gets the largest size up to this whose ink leaves a
// blank column in its advance.
constexpr int kSansY = 24, kSansLargestX = 24, kSansSmallestX = 12;
constexpr int kFixedCapitalTop = 32;

// Here the ink may fill columns 0 to 13, one past the cell, since ruleBreaks lets the right edge
// equal the advance.
const FitRules kFixedRules{13, 14, 16};
const FitRules kCp437Rules{13, 13, 16};

FitRules rulesOf(int id, int code) {
    if (id == 148) return FitRules{propWidths(code), 23, 24};
    return id == 147 ? kFixedRules : kCp437Rules;
}

// The code page 437 character a code of font 149 or 150 holds; 0 in 147, 148.
int cp437CodeOf(int id, int code) {
    if (id == 149) return code + 95;
    // The upper range ends at 65 + 189 = 254; code 66 starts the control symbols at 66 - 65 = 1.
    if (id == 150) return code <= 65 ? code + 189 : code - 65;
    // Zero makes monoGlyph look the character up by the font code itself and leaves the cp437 note
    // out of its description.
    return 0;
}

int lastCodeOf(int id) {
    return id == 150 ? 96 : 126;
}

std::string describe(char32_t character, int cp437Code) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(character));
    std::string text = cp437Code ? "cp437 " + std::to_string(cp437Code) + ", " : "";
    return text + hex + " " + utf8(character);
}

Bitmap toBitmap(const DrawnGlyph& drawn) {
    // The bottom row is inclusive: top 32 with 17 rows gives 32 - 17 + 1 = 16.
    Bitmap image = Bitmap::blank(drawn.width(), drawn.top, drawn.top - int(drawn.rows.size()) + 1);
    for (std::size_t r = 0; r < drawn.rows.size(); ++r)
        for (int c = 0; c < drawn.width(); ++c)
            image.set(c, drawn.top - static_cast<int>(r), drawn.rows[r][c] == '#');
    return image;
}

// Ink moved to start at column `left`.
Bitmap placedAt(const Bitmap& image, int left) {
    return shifted(image, left - inkBounds(image).left, 0);
}

const char* kHeadings[4] = {
    "// Soft font 147: printable ASCII, fixed pitch (codes 33 to 126, advance 13\n"
    "// dots). Rendered from DejaVu Sans Mono at 22 x 23 pixels per em.\n",
    "// Soft font 148: printable ASCII, proportional (codes 33 to 126, advances\n"
    "// of propWidths). Rendered from DejaVu Sans at 24 pixels per em up and as\n"
    "// many across as leave each glyph a blank column in its advance.\n",
    "// Soft font 149: the code page 437 characters 128 to 221 at the codes 33\n"
    "// to 126 (advance 13 dots). Letters and signs rendered from DejaVu Sans Mono\n"
    "// at 22 x 23 pixels per em; shades, box drawing and blocks drawn by rule.\n",
    "// Soft font 150: the code page 437 characters 222 to 254 at the codes 33 to\n"
    "// 65 and the symbols of the control codes 1 to 31 at 66 to 96 (advance 13\n"
    "// dots). Rendered from DejaVu Sans Mono at 22 x 23 pixels per em; the half\n"
    "// blocks drawn by rule.\n",
};

const char* kFormatNote =
    "//\n"
    "// Made by tools/fontgen (see README.md, Fonts); glyphs in\n"
    "// tools/fontgen/retouched/ replace the rendered ones. The outline fonts'\n"
    "// licence is in LICENSE-DejaVu beside this file.\n"
    "// Per glyph: its code in this font, what it shows, the advance in dots,\n"
    "// the left offset and the top offset (dots from the baseline up to the\n"
    "// first row); then the rows, '#' ink and '.' paper, as wide as the stored\n"
    "// bitmap.\n";

} // namespace

FontBuilder::FontBuilder(const std::string& monoPath, const std::string& sansPath,
                         const std::string& retouchedDir)
    : mono_(monoPath, kMonoX, kMonoY), sans_(sansPath, kSansLargestX, kSansY),
      retouchedDir_(retouchedDir) {}

FontGlyph FontBuilder::monoGlyph(int code, int cp437Code) {
    char32_t character = cp437Character(cp437Code ? cp437Code : code);
    FontGlyph glyph{code, describe(character, cp437Code), 13, {}};
    // Rule-drawn glyphs need neither the outline nor lowerMarks: their highest possible row, 35,
    // already lies within the band.
    if (cp437Code && isDrawnByRule(cp437Code)) {
        glyph.image = cropToInk(drawByRule(cp437Code));
        return glyph;
    }
    if (!mono_.has(character)) {
        std::fprintf(stderr, "fontgen: %s is not in %s\n", glyph.shows.c_str(),
                     mono_.path().c_str());
        std::exit(1);
    }
    Bitmap image = mono_.render(character).image;
    // An image whose top is 37 has five rows above the capitals' 32; lowerMarks takes two of them
    // out, so the top becomes 35 and the letter below stays put.
    glyph.image = cropToInk(lowerMarks(image, kFixedCapitalTop));
    return glyph;
}

FontGlyph FontBuilder::propGlyph(int code) {
    const int advance = propWidths(code);
    // The ink stays within the first 23 columns, however wide the advance,
    // and leaves at least one of the columns it may use blank.
    const int room = std::min(advance, 23);
    // An advance of 13 allows 12 columns of ink; an advance of 26 is cut to 23 and allows 22.
    const int widest = room - 1;
    FontGlyph glyph{code, describe(static_cast<char32_t>(code), 0), advance, {}};
    for (int x = kSansLargestX; x >= kSansSmallestX; --x) {
        sans_.resize(x, kSansY);
        OutlineFont::Rendered rendered = sans_.render(static_cast<char32_t>(code));
        InkBounds ink = inkBounds(rendered.image);
        // The smallest size is taken even when its ink is too wide, so the loop always sets an
        // image and check can report it.
        if (ink.width() > widest && x > kSansSmallestX) continue;
        // Bearings count from the pen, so render's move to the right is undone first. Ink in
        // columns 0 to 9 after a move of 2, with an advance of 12, has bearings of -2 and 12 - 1 -
        // 7 = 4; balancedLeft takes the negative one as 0.
        int ownLeft = ink.left - rendered.moved;
        int ownRight = rendered.advance - 1 - (ink.right - rendered.moved);
        int left = balancedLeft(room, ink.width(), ownLeft, ownRight);
        glyph.image = cropToInk(placedAt(rendered.image, left));
        break;
    }
    sans_.resize(kSansLargestX, kSansY);
    return glyph;
}

std::vector<FontGlyph> FontBuilder::buildFont(int id) {
    std::vector<FontGlyph> glyphs;
    // Starting at 33 without gaps puts each code at index code - 33, which retouch relies on.
    for (int code = 33; code <= lastCodeOf(id); ++code)
        glyphs.push_back(id == 148 ? propGlyph(code) : monoGlyph(code, cp437CodeOf(id, code)));
    return glyphs;
}

void FontBuilder::retouch(int id, std::vector<FontGlyph>& glyphs) {
    std::string path = retouchedDir_ + "/font" + std::to_string(id) + ".txt";
    if (!std::ifstream(path)) return;
    std::vector<DrawnGlyph> drawn;
    std::string error;
    if (!readDrawingFile(path, drawn, error)) {
        std::fprintf(stderr, "fontgen: %s\n", error.c_str());
        std::exit(1);
    }
    for (const DrawnGlyph& d : drawn) {
        // The range tests must come first, as they guard the index. The advance has to match
        // because only the image is replaced below.
        if (d.code < 33 || d.code > lastCodeOf(id) || d.advance != glyphs[d.code - 33].advance) {
            std::fprintf(stderr, "fontgen: %s:%d: no such code or another advance\n", path.c_str(),
                         d.line);
            std::exit(1);
        }
        glyphs[d.code - 33].image = toBitmap(d);
    }
}

void FontBuilder::check(int id, const FontGlyph& glyph) {
    // The leading :: is needed because the member ruleBreaks() hides the free function of that
    // name.
    std::vector<std::string> breaks = ::ruleBreaks(glyph.image, rulesOf(id, glyph.code));
    for (const std::string& broken : breaks)
        std::fprintf(stderr, "font %d code %d (%s): %s\n", id, glyph.code, glyph.shows.c_str(),
                     broken.c_str());
    // Counts glyphs, not rules: one that breaks three rules adds 1.
    if (!breaks.empty()) ++breaks_;
}

void FontBuilder::writeFont(int id, const std::string& outDir) {
    std::vector<FontGlyph> glyphs = buildFont(id);
    retouch(id, glyphs);
    for (const FontGlyph& glyph : glyphs)
        check(id, glyph);
    // Any other id would get the heading of 150, so id must be one of the four.
    int index = id == 147 ? 0 : id == 148 ? 1 : id == 149 ? 2 : 3;
    writeDrawingFile(outDir + "/font" + std::to_string(id) + ".txt",
                     std::string(kHeadings[index]) + kFormatNote, glyphs);
}
