// Packs the glyph drawings into the two stored soft-font sets, as a C++
// source of constant data. Run by the build (cmake/fonts.cmake):
//
//   fontpack OUTPUT.cpp FONT147.txt FONT149.txt FONT150.txt FONT148.txt
//
// The drawings are checked for what the stream needs (every code of the
// font once, in ascending order, and the font's advances); the glyph metrics
// are checked by the test suite. A fault ends with a message naming the file
// and line, and no output is written.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "drawing_reader.h"
#include "fonts/font_ids.h"
#include "fonts/prop_widths.h"
#include "soft_font_stream.h"

namespace {

// The fonts in the order in which they stand in the sets.
constexpr int kFontIds[4] = {fixedFont, upperFont, extraFont, propFont};

bool fail(const std::string& message) {
    std::fprintf(stderr, "fontpack: %s\n", message.c_str());
    return false;
}

int advanceOf(int id, int code) {
    return id == propFont ? propWidths(code) : kFixedCellWidth;
}

bool checkFont(const std::string& path, const DrawnFont& font) {
    const int last = font.id == extraFont ? 96 : 126;
    int expected = 33;
    for (const DrawnGlyph& glyph : font.glyphs) {
        std::string where = path + ":" + std::to_string(glyph.line) + ": ";
        if (glyph.code != expected)
            return fail(where + "code " + std::to_string(glyph.code) + " where " +
                        std::to_string(expected) + " belongs");
        if (glyph.advance != advanceOf(font.id, glyph.code))
            return fail(where + "the advance of this font is " +
                        std::to_string(advanceOf(font.id, glyph.code)));
        ++expected;
    }
    if (expected != last + 1)
        return fail(path + ": codes " + std::to_string(expected) + " to " + std::to_string(last) +
                    " are missing");
    return true;
}

void writeArray(std::ofstream& out, const char* name, const std::vector<unsigned char>& bytes) {
    static const char digits[] = "0123456789abcdef";
    out << "const unsigned char " << name << "[" << bytes.size() << "] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ") << "0x" << digits[bytes[i] >> 4]
            << digits[bytes[i] & 15] << ',';
    }
    out << "\n};\n\n";
}

bool writeSource(const std::string& path, const std::vector<unsigned char>& portrait,
                 const std::vector<unsigned char>& landscape) {
    std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary);
        out << "// Made by tools/fontpack from src/fonts/font*.txt at build time.\n"
               "#include \"output/soft_fonts.h\"\n\nnamespace {\n\n";
        writeArray(out, "kPortraitBytes", portrait);
        writeArray(out, "kLandscapeBytes", landscape);
        out << "} // namespace\n\n"
               "const FontSet portraitFontSet = {\"p6pt\", kPortraitBytes, sizeof "
               "kPortraitBytes};\n"
               "const FontSet landscapeFontSet = {\"l6pt\", kLandscapeBytes, "
               "sizeof kLandscapeBytes};\n";
        out.flush();
        if (!out) return fail("cannot write " + partial);
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) return fail("cannot write " + path);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: fontpack OUTPUT.cpp FONT147 FONT149 FONT150 FONT148\n");
        return 2;
    }
    std::vector<DrawnFont> fonts;
    for (int i = 0; i < 4; ++i) {
        DrawnFont font{kFontIds[i], {}};
        std::string error;
        if (!readDrawingFile(argv[i + 2], font.glyphs, error)) {
            fail(error);
            return 1;
        }
        if (!checkFont(argv[i + 2], font)) return 1;
        fonts.push_back(std::move(font));
    }
    std::vector<unsigned char> portrait = softFontStream(fonts, Orientation::portrait);
    std::vector<unsigned char> landscape = softFontStream(fonts, Orientation::landscape);
    if (!writeSource(argv[1], portrait, landscape)) return 1;
    std::printf("fontpack: p6pt %zu bytes, l6pt %zu bytes\n", portrait.size(), landscape.size());
    return 0;
}
