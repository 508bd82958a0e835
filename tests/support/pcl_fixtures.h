// Hand-made PCL soft-font downloads for tests: a font header and characters
// drawn as rows of '#' and '.', in the format the stored font sets use.
//
// Callers: the decoder, back-end and font-download tests.
#pragma once

#include <string>
#include <vector>

namespace pcltest {

// A glyph as rows of '#' (black) and '.', with its offsets and advance.
struct GlyphDrawing {
    int left = 0;   // dots from the cursor to the bitmap's left edge
    int top = 0;    // dots from the baseline up to the top row
    int deltaX = 0; // quarter dots
    std::vector<std::string> rows;
};

// ESC, then the command text.
std::string esc(const std::string& command);
// ESC *c#D and ESC )s26W with the descriptor of the stored sets.
std::string pclFontHeader(int id, int orientation);
// ESC *c#E and ESC (s#W with the character descriptor and the bitmap.
std::string pclCharacter(int code, int orientation, const GlyphDrawing& glyph);
// The quarter turn counter-clockwise that makes a landscape glyph.
GlyphDrawing turnCounterClockwise(const GlyphDrawing& portrait);

} // namespace pcltest
