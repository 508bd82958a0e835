/*
 * Renders characters through FreeType into Bitmap images whose rows are heights above the soft
 * font's baseline. The constructor starts the library, opens the face and sets its size, in that
 * order. The other methods share that one face, so a resize affects later renders. A failure to
 * open, size or render ends the program in fail.
 */
#include "outline_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>

struct OutlineFont::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "fontgen: %s\n", what.c_str());
    std::exit(1);
}

} // namespace

OutlineFont::OutlineFont(const std::string& path, int xPixels, int yPixels)
    : handles_(std::make_unique<Handles>()), path_(path) {
    if (FT_Init_FreeType(&handles_->library) != 0) fail("cannot start FreeType");
    if (FT_New_Face(handles_->library, path.c_str(), 0, &handles_->face) != 0)
        fail("cannot open the font " + path);
    resize(xPixels, yPixels);
}

OutlineFont::~OutlineFont() {
    // The face goes first, because FT_Done_FreeType also destroys the faces its library still
    // holds.
    if (handles_->face) FT_Done_Face(handles_->face);
    if (handles_->library) FT_Done_FreeType(handles_->library);
}

void OutlineFont::resize(int xPixels, int yPixels) {
    if (FT_Set_Pixel_Sizes(handles_->face, xPixels, yPixels) != 0)
        fail("cannot set the size of " + path_);
}

bool OutlineFont::has(char32_t character) const {
    return FT_Get_Char_Index(handles_->face, character) != 0;
}

OutlineFont::Rendered OutlineFont::render(char32_t character) const {
    FT_Face face = handles_->face;
    if (FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        fail("cannot render a character of " + path_);
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& source = slot->bitmap;
    // Ink left of the pen moves right to the pen: the soft fonts' left
    // offsets are all 0.
    int left = std::max(0, slot->bitmap_left);
    int width = left + static_cast<int>(source.width);
    // FreeType's bitmap_top counts the row just above its baseline as 1.
    int top = slot->bitmap_top + kTextBaseRow - 1;
    // A bitmap_top of 20 with 25 rows gives heights 35 down to 11, both included.
    Bitmap image = Bitmap::blank(width, top, top - static_cast<int>(source.rows) + 1);
    for (unsigned row = 0; row < source.rows; ++row) {
        // The pitch counts a row's padding bytes too, so it can exceed the bytes the width needs.
        const unsigned char* line = source.buffer + row * source.pitch;
        for (unsigned x = 0; x < source.width; ++x) {
            if (((line[x / 8] >> (7 - x % 8)) & 1) == 0) continue;
            image.set(left + static_cast<int>(x), top - static_cast<int>(row));
        }
    }
    // The advance is in 64ths of a dot, and adding 32 rounds it: 864 (13.5 dots) becomes 14.
    int advance = static_cast<int>((slot->advance.x + 32) >> 6);
    // A bitmap_left of -2 gives left 0 and moved 2.
    return {image, left - slot->bitmap_left, advance};
}
