// Reads a glyph drawing file of src/fonts/: per glyph a header line
//     code 65 (U+0041 A) advance 13 left 0 top 32
// (the words between the code and "advance" are a note for the reader), then
// its rows from top to bottom, '#' for ink and '.' for paper, all as wide as
// the stored bitmap. A blank line or the next header ends a glyph; lines
// beginning with "//" are comments. Used by the font packer of the build and
// by the glyph generator for its retouched glyphs.
#pragma once

#include <string>
#include <vector>

struct DrawnGlyph {
    int code = 0;
    int advance = 0; // dots
    int left = 0;    // dots from the cursor to the bitmap's left edge
    int top = 0;     // dots from the baseline up to the first row
    std::vector<std::string> rows;
    int line = 0; // of the header, for messages
    int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
};

// Reads the file; on a fault returns false with `error` naming file and line.
bool readDrawingFile(const std::string& path, std::vector<DrawnGlyph>& glyphs, std::string& error);
