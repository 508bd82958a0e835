/*
 * Builds soft-font downloads as byte strings from drawings made of '#' and '.'. A header assigns
 * the font ID and sends the descriptor, and each character appended after it belongs to that font,
 * so the header must come first. For a landscape font, drawings are turned before they are
 * encoded.
 */
#include "support/pcl_fixtures.h"

namespace pcltest {

namespace {

// Negative values come out in two's complement: -20 gives FF EC.
std::string be16(int value) {
    return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

} // namespace

std::string esc(const std::string& command) {
    return "\x1b" + command;
}

std::string pclFontHeader(int id, int orientation) {
    // Zero bytes are added as single characters, since a literal would end at them. The parts must
    // add up to the 26 announced below.
    std::string d = be16(26) + '\0' + '\0' + be16(0) + be16(35) + be16(40) + be16(50) +
                    static_cast<char>(orientation) + '\1' + be16(21) + be16(120) + be16(200) +
                    be16(0) + std::string(4, '\0');
    return esc("*c" + std::to_string(id) + "D") + esc(")s26W") + d;
}

// Needs at least one row, and rows of equal length. Padding bits stay 0, as the decoder demands.
std::string pclCharacter(int code, int orientation, const GlyphDrawing& g) {
    int width = static_cast<int>(g.rows[0].size());
    int height = static_cast<int>(g.rows.size());
    std::string bitmap;
    for (const std::string& row : g.rows) {
        for (int x = 0; x < width; x += 8) {
            int byte = 0;
            for (int bit = 0; bit < 8 && x + bit < width; ++bit)
                if (row[x + bit] == '#') byte |= 0x80 >> bit;
            bitmap.push_back(static_cast<char>(byte));
        }
    }
    std::string d = std::string{'\4', '\0', '\16', '\1', static_cast<char>(orientation), '\0'} +
                    be16(g.left) + be16(g.top) + be16(width) + be16(height) + be16(g.deltaX);
    return esc("*c" + std::to_string(code) + "E") +
           esc("(s" + std::to_string(d.size() + bitmap.size()) + "W") + d + bitmap;
}

// The portrait left offset is folded into the top offset (the stored fonts
// have 0 there).
GlyphDrawing turnCounterClockwise(const GlyphDrawing& p) {
    int width = static_cast<int>(p.rows[0].size());
    int height = static_cast<int>(p.rows.size());
    // Left 2, top 20 and width 10 become left -20 and top 11.
    GlyphDrawing l{-p.top, p.left + width - 1, p.deltaX, {}};
    for (int i = 0; i < width; ++i) {
        std::string row;
        for (int j = 0; j < height; ++j)
            row.push_back(p.rows[j][width - 1 - i]);
        l.rows.push_back(row);
    }
    return l;
}

} // namespace pcltest
