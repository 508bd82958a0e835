// The rules a glyph must meet in its soft font, and the corrections that
// bring a rendered glyph within them.
#pragma once

#include <string>
#include <vector>

#include "bitmap.h"

// The band every glyph lies in, as heights above the baseline.
constexpr int kBandTop = 35;
constexpr int kBandBottom = 10;
constexpr int kMaxRows = 25;

struct FitRules {
    int advance;        // dots
    int maxInkWidth;    // dots
    int maxBitmapWidth; // 16 or 24
};

// What is wrong with a glyph, one text per broken rule; empty when it fits.
std::vector<std::string> ruleBreaks(const Bitmap& image, const FitRules& rules);

// Lowers the marks above a capital until the glyph's top is within the band:
// first the blank rows between mark and letter go (one is kept), then rows
// of the mark that repeat their neighbour, then the mark's lowest rows.
// `capitalTop` is the height of the capitals' top row.
Bitmap lowerMarks(const Bitmap& image, int capitalTop);

// Places ink `inkWidth` wide in an advance of `advance` dots, keeping the
// proportion of the outline's own side bearings: the column of the first ink.
int balancedLeft(int advance, int inkWidth, int ownLeft, int ownRight);
