#include "glyph_fitting.h"

#include <algorithm>
#include <cmath>

std::vector<std::string> ruleBreaks(const Bitmap& image, const FitRules& rules) {
    std::vector<std::string> breaks;
    InkBounds ink = inkBounds(image);
    if (ink.empty) return {"no ink"};
    if (ink.top > kBandTop) breaks.push_back("top " + std::to_string(ink.top));
    if (ink.bottom < kBandBottom) breaks.push_back("bottom " + std::to_string(ink.bottom));
    if (ink.top - ink.bottom + 1 > kMaxRows) breaks.push_back("too tall");
    if (ink.width() > rules.maxInkWidth)
        breaks.push_back("ink width " + std::to_string(ink.width()));
    if (ink.right > rules.advance || ink.right >= rules.maxBitmapWidth)
        breaks.push_back("right " + std::to_string(ink.right));
    return breaks;
}

namespace {

bool rowBlank(const std::vector<bool>& row) {
    return std::none_of(row.begin(), row.end(), [](bool ink) { return ink; });
}

// Index (from the top) of the row to drop next, or -1 when there is none:
// rows above the capital's top, that is indices 0 .. markRows - 1.
int rowToDrop(const Bitmap& image, int markRows) {
    const auto& rows = image.rows;
    int lastMarkInk = -1; // the lowest inked row of the mark
    for (int i = 0; i < markRows; ++i)
        if (!rowBlank(rows[i])) lastMarkInk = i;
    if (lastMarkInk < 0) return -1;
    // Blank rows between the mark and the letter, keeping one.
    if (markRows - 1 - lastMarkInk >= 2) return lastMarkInk + 1;
    for (int i = 0; i + 1 <= lastMarkInk; ++i)
        if (!rowBlank(rows[i]) && rows[i] == rows[i + 1]) return i + 1;
    return lastMarkInk;
}

} // namespace

Bitmap lowerMarks(const Bitmap& image, int capitalTop) {
    Bitmap result = image;
    while (result.top > kBandTop) {
        int markRows = result.top - capitalTop;
        int drop = rowToDrop(result, markRows);
        if (drop < 0) break;
        result.rows.erase(result.rows.begin() + drop);
        --result.top; // the rows above the dropped one move down
    }
    return result;
}

int balancedLeft(int advance, int inkWidth, int ownLeft, int ownRight) {
    int room = advance - inkWidth;
    if (room <= 0) return 0;
    int sides = std::max(ownLeft, 0) + std::max(ownRight, 0);
    int left = sides == 0
                   ? room / 2
                   : static_cast<int>(std::lround(room * double(std::max(ownLeft, 0)) / sides));
    return std::clamp(left, 0, room);
}
