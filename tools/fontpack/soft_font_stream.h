// Turns glyph drawings into a stream of PCL soft-font download commands:
// per font the font ID, the 26-byte font descriptor (format 0), every
// character as its code, a 16-byte character descriptor (format 4, class 1)
// and its uncompressed bitmap, and the command that makes the font permanent.
// The landscape stream holds every glyph turned a quarter turn
// counter-clockwise.
#pragma once

#include <string>
#include <vector>

#include "drawing_reader.h"

struct DrawnFont {
    int id = 0;
    std::vector<DrawnGlyph> glyphs; // in ascending code order
};

enum class Orientation { portrait = 0, landscape = 1 };

// The bytes of all fonts in the order given.
std::vector<unsigned char> softFontStream(const std::vector<DrawnFont>& fonts,
                                          Orientation orientation);
