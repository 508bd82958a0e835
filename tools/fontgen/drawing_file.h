// The glyph drawings as text: one file per soft font, read back by the
// build's font packer. Per glyph a header line
//     code 65 (U+0041 A) advance 13 left 0 top 32
// and then its rows from top to bottom, '#' for ink and '.' for paper, as
// wide as the stored bitmap; a blank line ends the glyph. Lines beginning
// with "//" are comments.
#pragma once

#include <string>
#include <vector>

#include "bitmap.h"

struct FontGlyph {
    int code = 0;      // the code inside the soft font
    std::string shows; // what it is, for the reader: "U+0041 A"
    int advance = 0;   // dots
    Bitmap image;      // cropped to its ink, left offset 0
};

// Writes the file, ending the generator with a message when it cannot.
void writeDrawingFile(const std::string& path, const std::string& heading,
                      const std::vector<FontGlyph>& glyphs);
