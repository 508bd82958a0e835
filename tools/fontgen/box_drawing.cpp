#include "box_drawing.h"

#include <algorithm>

namespace {

// The cell that the strokes fill: columns 0 to 12 (the fixed advance is 13),
// heights 11 to 35 above the baseline. Row 35 is row 11 of the line above at
// the line pitch of 24, so vertical strokes overlap their neighbours by one.
constexpr int kLeftColumn = 0;
constexpr int kRightColumn = 12;
constexpr int kBottomRow = 11;
constexpr int kTopRow = 35;

// Where the strokes of one direction stand across it: a single stroke, and
// the two strokes of a double line as an outer band with a gap inside.
struct StrokePlace {
    int single0, single1; // the single stroke
    int outer0, outer1;   // both strokes of a double line and the gap between
    int gap0, gap1;       // the gap
};
// Vertical strokes, as columns; horizontal strokes, as heights.
constexpr StrokePlace kVertical = {5, 6, 3, 8, 5, 6};
constexpr StrokePlace kHorizontal = {22, 23, 20, 25, 22, 23};

enum Line { none = 0, single = 1, twin = 2 };

struct Arms {
    Line up, down, left, right;
};

// The arms of 179 to 218 in code order.
// clang-format off
constexpr Arms kBoxArms[40] = {
    {single, single, none, none},   {single, single, single, none}, // 179 180
    {single, single, twin, none},   {twin, twin, single, none},     // 181 182
    {none, twin, single, none},     {none, single, twin, none},     // 183 184
    {twin, twin, twin, none},       {twin, twin, none, none},       // 185 186
    {none, twin, twin, none},       {twin, none, twin, none},       // 187 188
    {twin, none, single, none},     {single, none, twin, none},     // 189 190
    {none, single, single, none},   {single, none, none, single},   // 191 192
    {single, none, single, single}, {none, single, single, single}, // 193 194
    {single, single, none, single}, {none, none, single, single},   // 195 196
    {single, single, single, single}, {single, single, none, twin}, // 197 198
    {twin, twin, none, single},     {twin, none, none, twin},       // 199 200
    {none, twin, none, twin},       {twin, none, twin, twin},       // 201 202
    {none, twin, twin, twin},       {twin, twin, none, twin},       // 203 204
    {none, none, twin, twin},       {twin, twin, twin, twin},       // 205 206
    {single, none, twin, twin},     {twin, none, single, single},   // 207 208
    {none, single, twin, twin},     {none, twin, single, single},   // 209 210
    {twin, none, none, single},     {single, none, none, twin},     // 211 212
    {none, single, none, twin},     {none, twin, none, single},     // 213 214
    {twin, twin, single, single},   {single, single, twin, twin},   // 215 216
    {single, none, single, none},   {none, single, none, single},   // 217 218
};
// clang-format on

// The inner end of an arm: how far it reaches from its cell edge towards and
// across the perpendicular strokes. `towardsHigh` is true for an arm that
// comes from the low edge (bottom or left). `gapEnd` asks for the end of a
// double arm's gap rather than of its strokes.
int innerEnd(Line arm, Line opposite, Line side1, Line side2, const StrokePlace& across,
             bool towardsHigh, bool gapEnd) {
    Line perpendicular = std::max(side1, side2);
    if (opposite != none || perpendicular == none)
        return towardsHigh ? across.single1 : across.single0; // meets its twin
    bool through = side1 != none && side2 != none;
    if (arm == single && perpendicular == twin && through) // stops at the near stroke
        return towardsHigh ? across.gap0 - 1 : across.gap1 + 1;
    if (perpendicular == single) return towardsHigh ? across.single1 : across.single0;
    if (gapEnd) return towardsHigh ? across.gap1 : across.gap0;
    return towardsHigh ? across.outer1 : across.outer0;
}

void fillBlock(Bitmap& image, int column0, int column1, int row0, int row1, bool ink = true) {
    for (int h = std::min(row0, row1); h <= std::max(row0, row1); ++h)
        for (int c = std::min(column0, column1); c <= std::max(column0, column1); ++c)
            image.set(c, h, ink);
}

// The three layers of a drawing: double-line bands, their gaps, single strokes.
struct Layers {
    Bitmap bands, gaps, singles;
};

void drawVerticalArm(Layers& layers, Line arm, bool fromBottom, const Arms& a) {
    if (arm == none) return;
    Line opposite = fromBottom ? a.up : a.down;
    int edge = fromBottom ? kBottomRow : kTopRow;
    int end = innerEnd(arm, opposite, a.left, a.right, kHorizontal, fromBottom, false);
    if (arm == single) {
        fillBlock(layers.singles, kVertical.single0, kVertical.single1, edge, end);
        return;
    }
    int gapEnd = innerEnd(arm, opposite, a.left, a.right, kHorizontal, fromBottom, true);
    fillBlock(layers.bands, kVertical.outer0, kVertical.outer1, edge, end);
    fillBlock(layers.gaps, kVertical.gap0, kVertical.gap1, edge, gapEnd);
}

void drawHorizontalArm(Layers& layers, Line arm, bool fromLeft, const Arms& a) {
    if (arm == none) return;
    Line opposite = fromLeft ? a.right : a.left;
    int edge = fromLeft ? kLeftColumn : kRightColumn;
    int end = innerEnd(arm, opposite, a.up, a.down, kVertical, fromLeft, false);
    if (arm == single) {
        fillBlock(layers.singles, edge, end, kHorizontal.single0, kHorizontal.single1);
        return;
    }
    int gapEnd = innerEnd(arm, opposite, a.up, a.down, kVertical, fromLeft, true);
    fillBlock(layers.bands, edge, end, kHorizontal.outer0, kHorizontal.outer1);
    fillBlock(layers.gaps, edge, gapEnd, kHorizontal.gap0, kHorizontal.gap1);
}

Bitmap blankCell() {
    return Bitmap::blank(kRightColumn + 1, kTopRow, kBottomRow);
}

Bitmap drawBox(const Arms& arms) {
    Layers layers{blankCell(), blankCell(), blankCell()};
    drawVerticalArm(layers, arms.up, false, arms);
    drawVerticalArm(layers, arms.down, true, arms);
    drawHorizontalArm(layers, arms.left, true, arms);
    drawHorizontalArm(layers, arms.right, false, arms);
    Bitmap image = blankCell();
    for (int h = kBottomRow; h <= kTopRow; ++h)
        for (int c = kLeftColumn; c <= kRightColumn; ++c)
            image.set(c, h,
                      (layers.bands.get(c, h) && !layers.gaps.get(c, h)) ||
                          layers.singles.get(c, h));
    return image;
}

// Shades in phase with the dot grid, so that they tile across lines (the
// pitch 24 is a multiple of the patterns' height). Across cells the odd
// advance breaks the alternation once per cell; the light shade leaves its
// last column blank there, so that the break is a gap rather than a dash
// (and the dark shade, its inverse, a dash on black rather than a gap).
bool lightShade(int c, int h) {
    return (h % 4 == 0 && c % 2 == 0 && c != kRightColumn) || (h % 4 == 2 && c % 2 == 1);
}

Bitmap drawShadeOrBlock(int code) {
    Bitmap image = blankCell();
    for (int h = kBottomRow; h <= kTopRow; ++h) {
        for (int c = kLeftColumn; c <= kRightColumn; ++c) {
            bool ink = false;
            switch (code) {
            case 176:
                ink = lightShade(c, h);
                break;
            case 177:
                ink = (c + h) % 2 == 0;
                break;
            case 178:
                ink = !lightShade(c, h);
                break;
            case 219:
                ink = true;
                break;
            case 220:
                ink = h < kHorizontal.single1;
                break; // lower half
            case 221:
                ink = c < kVertical.single1;
                break; // left half
            case 222:
                ink = c >= kVertical.single1;
                break; // right half
            case 223:
                ink = h >= kHorizontal.single1;
                break; // upper half
            }
            image.set(c, h, ink);
        }
    }
    return image;
}

} // namespace

bool isDrawnByRule(int code) {
    return code >= 176 && code <= 223;
}

Bitmap drawByRule(int code) {
    if (code >= 179 && code <= 218) return drawBox(kBoxArms[code - 179]);
    return drawShadeOrBlock(code);
}
