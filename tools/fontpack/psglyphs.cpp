// Turns the glyph drawings of the soft fonts 149 and 150 into the text of a
// PostScript Type 3 font, SmalltxtGlyphs, as a C++ source. Run by the build
// (cmake/ps_glyphs.cmake):
//
//   psglyphs OUTPUT.cpp FONT149.txt FONT150.txt
//
// The font is encoded by the code page's own codes (1 to 31, 128 to 254), so
// a PostScript text run holds the same bytes as the line. Each glyph is its
// drawing as an image mask, one unit a dot, placed by the drawing's left and
// top offsets and advancing by the drawing's advance: the dots and the
// advances of the PCL soft fonts. The same drawings also go into the source
// as data (psGlyphFontDrawings), for the PDF device. A fault ends with a message naming the
// file and line, and no output is written.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drawing_reader.h"

namespace {

bool fail(const std::string& message) {
    std::fprintf(stderr, "psglyphs: %s\n", message.c_str());
    return false;
}

// The code page code that a code of font 149 or 150 prints (the inverse of
// the PCL back end's font table).
int pageCode(int fontId, int fontCode) {
    if (fontId == 149) return fontCode >= 33 && fontCode <= 126 ? fontCode + 95 : -1;
    if (fontCode >= 33 && fontCode <= 65) return fontCode + 189;
    if (fontCode >= 66 && fontCode <= 96) return fontCode - 65;
    return -1;
}

struct PageGlyph {
    int code = 0; // code page code
    DrawnGlyph drawn;
};

std::string hexRows(const DrawnGlyph& glyph) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    int rowBytes = (glyph.width() + 7) / 8;
    for (const std::string& row : glyph.rows) {
        for (int b = 0; b < rowBytes; ++b) {
            int byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                std::size_t column = static_cast<std::size_t>(b * 8 + bit);
                if (column < row.size() && row[column] == '#') byte |= 0x80 >> bit;
            }
            hex += digits[byte >> 4];
            hex += digits[byte & 15];
        }
    }
    return hex;
}

// The font's prologue: the fixed entries; the glyphs follow.
void writeFontHead(std::ostream& out, int left, int bottom, int right, int top) {
    out << "%%BeginResource: font SmalltxtGlyphs\n"
           "10 dict begin\n"
           "/FontType 3 def\n"
           "/FontName /SmalltxtGlyphs def\n"
           "/FontMatrix [1 0 0 1 0 0] def\n"
        << "/FontBBox [" << left << ' ' << bottom << ' ' << right << ' ' << top << "] def\n"
        << "/Encoding 256 array def\n"
           "0 1 255 {Encoding exch /.notdef put} for\n"
           "/Glyphs 256 array def\n";
}

// BuildChar draws the glyph of a code: [advance width height left top
// rows] stands at the code's place in Glyphs; a code without one advances
// by a cell and draws nothing.
void writeFontTail(std::ostream& out) {
    out << "/BuildChar {\n"
           "  exch /Glyphs get exch get\n"
           "  dup null eq {pop 13 0 setcharwidth} {\n"
           "    aload pop 6 dict begin\n"
           "    /rows exch def /t exch def /l exch def /h exch def /w exch def\n"
           "    0 l t h sub l w add t setcachedevice\n"
           "    w h true [1 0 0 -1 l neg t] rows imagemask\n"
           "    end\n"
           "  } ifelse\n"
           "} bind def\n"
           "currentdict end\n"
           "/SmalltxtGlyphs exch definefont pop\n"
           "%%EndResource\n";
}

std::string fontText(const std::vector<PageGlyph>& glyphs) {
    int left = 0, bottom = 0, right = 0, top = 0;
    for (const PageGlyph& g : glyphs) {
        left = std::min(left, g.drawn.left);
        right = std::max(right, g.drawn.left + g.drawn.width());
        top = std::max(top, g.drawn.top);
        bottom = std::min(bottom, g.drawn.top - static_cast<int>(g.drawn.rows.size()));
    }
    std::ostringstream out;
    writeFontHead(out, left, bottom, right, top);
    for (const PageGlyph& g : glyphs) {
        char name[8];
        std::snprintf(name, sizeof name, "g%03d", g.code);
        out << "Encoding " << g.code << " /" << name << " put\n";
        // The advance goes first so that setcachedevice finds it deepest.
        out << "Glyphs " << g.code << " [" << g.drawn.advance << ' ' << g.drawn.width() << ' '
            << g.drawn.rows.size() << ' ' << g.drawn.left << ' ' << g.drawn.top << "\n<"
            << hexRows(g.drawn) << ">] put\n";
    }
    writeFontTail(out);
    return out.str();
}

// The glyphs as the data of psGlyphFontDrawings, ascending by code.
std::string drawingTable(std::vector<PageGlyph> glyphs) {
    std::sort(glyphs.begin(), glyphs.end(),
              [](const PageGlyph& a, const PageGlyph& b) { return a.code < b.code; });
    std::ostringstream bytes, table;
    bytes << "const uint8_t kBits[] = {";
    table << "const GlyphDrawing kDrawings[] = {\n";
    std::size_t offset = 0;
    for (const PageGlyph& g : glyphs) {
        // The rows' bytes, from their hexadecimal form.
        const std::string hex = hexRows(g.drawn);
        for (std::size_t i = 0; i < hex.size(); i += 2)
            bytes << (offset + i / 2 == 0 ? "" : ",") << ((offset + i / 2) % 16 == 0 ? "\n    " : " ")
                  << "0x" << hex.substr(i, 2);
        table << "    {" << g.code << ", " << g.drawn.advance << ", " << g.drawn.width() << ", "
              << g.drawn.rows.size() << ", " << g.drawn.left << ", " << g.drawn.top << ", kBits + "
              << offset << "},\n";
        offset += hex.size() / 2;
    }
    bytes << "};\n\n";
    table << "};\n";
    return bytes.str() + table.str();
}

bool writeSource(const std::string& path, const std::string& font, const std::string& table) {
    if (font.find(")ps\"") != std::string::npos) return fail("the font text ends the literal");
    std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary);
        out << "// Made by tools/fontpack/psglyphs from src/fonts/font149.txt and\n"
               "// font150.txt at build time.\n"
               "#include \"output/ps_glyph_font.h\"\n\nnamespace {\n\n"
               "const char kDefinition[] = R\"ps("
            << font
            << ")ps\";\n\n"
            << table
            << "\n} // namespace\n\n"
               "const char* psGlyphFontDefinition() { return kDefinition; }\n\n"
               "std::span<const GlyphDrawing> psGlyphFontDrawings() { return kDrawings; }\n";
        out.flush();
        if (!out) return fail("cannot write " + partial);
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) return fail("cannot write " + path);
    return true;
}

bool readFont(const char* path, int fontId, std::vector<PageGlyph>& glyphs) {
    std::vector<DrawnGlyph> drawn;
    std::string error;
    if (!readDrawingFile(path, drawn, error)) return fail(error);
    for (DrawnGlyph& glyph : drawn) {
        int code = pageCode(fontId, glyph.code);
        if (code < 0)
            return fail(std::string(path) + ":" + std::to_string(glyph.line) + ": code " +
                        std::to_string(glyph.code) + " is not one of this font's");
        glyphs.push_back({code, std::move(glyph)});
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: psglyphs OUTPUT.cpp FONT149 FONT150\n");
        return 2;
    }
    std::vector<PageGlyph> glyphs;
    if (!readFont(argv[2], 149, glyphs) || !readFont(argv[3], 150, glyphs)) return 1;
    std::string font = fontText(glyphs);
    if (!writeSource(argv[1], font, drawingTable(glyphs))) return 1;
    std::printf("psglyphs: %zu glyphs, %zu bytes of PostScript\n", glyphs.size(), font.size());
    return 0;
}
