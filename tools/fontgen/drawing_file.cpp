/*
 * Prints the heading, then each glyph as a header line and rows of '#' and '.', testing for
 * failure once at the end.
 */
#include "drawing_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

void writeDrawingFile(const std::string& path, const std::string& heading,
                      const std::vector<FontGlyph>& glyphs) {
    std::ofstream out(path, std::ios::binary);
    out << heading;
    for (const FontGlyph& glyph : glyphs) {
        out << "\ncode " << glyph.code << " (" << glyph.shows << ") advance " << glyph.advance
            << " left 0 top " << glyph.image.top << '\n';
        for (const auto& row : glyph.image.rows) {
            for (bool ink : row)
                out << (ink ? '#' : '.');
            out << '\n';
        }
    }
    // Pushes out buffered text so that a late write error shows in the test below, which also
    // catches a failed open.
    out.flush();
    if (!out) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}
