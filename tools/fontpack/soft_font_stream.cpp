#include "soft_font_stream.h"

#include <cstdint>

namespace {

constexpr unsigned char ESC = 27;

// A glyph as it is stored: its descriptor fields and its dots.
struct StoredGlyph {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::string> rows; // '#' ink
};

void put16(std::vector<unsigned char>& out, int value) {
    auto bits = static_cast<uint16_t>(static_cast<int16_t>(value));
    out.push_back(static_cast<unsigned char>(bits >> 8));
    out.push_back(static_cast<unsigned char>(bits & 0xFF));
}

void putCommand(std::vector<unsigned char>& out, const std::string& text) {
    out.push_back(ESC);
    out.insert(out.end(), text.begin(), text.end());
}

// Format 0, 7-bit, baseline 35, cell 40 x 50, proportional, symbol set 0U,
// pitch 30 dots, height 50 dots (both in quarter dots).
void putFontDescriptor(std::vector<unsigned char>& out, Orientation orientation) {
    putCommand(out, ")s26W");
    put16(out, 26);   // descriptor size
    out.push_back(0); // descriptor format: PCL bitmap
    out.push_back(0); // font type: 7-bit
    put16(out, 0);    // reserved
    put16(out, 35);   // baseline position
    put16(out, 40);   // cell width
    put16(out, 50);   // cell height
    out.push_back(static_cast<unsigned char>(orientation));
    out.push_back(1); // spacing: proportional
    put16(out, 21);   // symbol set 0U
    put16(out, 120);  // pitch
    put16(out, 200);  // height
    put16(out, 0);    // x-height
    for (int i = 0; i < 4; ++i)
        out.push_back(0); // width type, style, weight, typeface
}

StoredGlyph portraitGlyph(const DrawnGlyph& drawn) {
    return {drawn.left, drawn.top, drawn.width(), static_cast<int>(drawn.rows.size()), drawn.rows};
}

// A quarter turn counter-clockwise: the top of the upright glyph faces the
// bitmap's left edge.
StoredGlyph landscapeGlyph(const DrawnGlyph& drawn) {
    StoredGlyph turned;
    int width = drawn.width(), height = static_cast<int>(drawn.rows.size());
    turned.left = -drawn.top;
    turned.top = width - 1;
    turned.width = height;
    turned.height = width;
    for (int i = 0; i < width; ++i) {
        std::string row(height, '.');
        for (int j = 0; j < height; ++j)
            row[j] = drawn.rows[j][width - 1 - i];
        turned.rows.push_back(row);
    }
    return turned;
}

std::vector<unsigned char> bitmapBytes(const StoredGlyph& glyph) {
    std::vector<unsigned char> bytes;
    int rowBytes = (glyph.width + 7) / 8;
    for (const std::string& row : glyph.rows) {
        for (int b = 0; b < rowBytes; ++b) {
            unsigned char byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                int column = b * 8 + bit;
                if (column < glyph.width && row[column] == '#') byte |= 0x80 >> bit;
            }
            bytes.push_back(byte);
        }
    }
    return bytes;
}

void putCharacter(std::vector<unsigned char>& out, const DrawnGlyph& drawn,
                  Orientation orientation) {
    StoredGlyph glyph =
        orientation == Orientation::portrait ? portraitGlyph(drawn) : landscapeGlyph(drawn);
    std::vector<unsigned char> bitmap = bitmapBytes(glyph);
    putCommand(out, "*c" + std::to_string(drawn.code) + "E"); // character code
    putCommand(out, "(s" + std::to_string(16 + bitmap.size()) + "W");
    out.push_back(4);  // format: LaserJet bitmap
    out.push_back(0);  // continuation
    out.push_back(14); // descriptor size
    out.push_back(1);  // class: uncompressed bitmap
    out.push_back(static_cast<unsigned char>(orientation));
    out.push_back(0); // reserved
    put16(out, glyph.left);
    put16(out, glyph.top);
    put16(out, glyph.width);
    put16(out, glyph.height);
    put16(out, 4 * drawn.advance); // delta X in quarter dots
    out.insert(out.end(), bitmap.begin(), bitmap.end());
}

} // namespace

std::vector<unsigned char> softFontStream(const std::vector<DrawnFont>& fonts,
                                          Orientation orientation) {
    std::vector<unsigned char> out;
    for (const DrawnFont& font : fonts) {
        putCommand(out, "*c" + std::to_string(font.id) + "D"); // font ID
        putFontDescriptor(out, orientation);
        for (const DrawnGlyph& glyph : font.glyphs)
            putCharacter(out, glyph, orientation);
        putCommand(out, "*c5F"); // make the font permanent
    }
    return out;
}
