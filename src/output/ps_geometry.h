// Where a PostScript page stands on the sheet: the page top against which
// every y is flipped, and the shift that turns a landscape page; where the
// fonts' ink and the indentation ticks stand. The PostScript driver places
// every mark by them, the PDF driver draws the same page with them, the
// page geometry measures the layout's ink with them.
//
// State: none. Callers: the PostScript and PDF drivers and their placement.
#pragma once

#include "base/papers.h"
#include "output/device.h"

constexpr int kPsSheetTopGap = 140;     // portrait: sheet rows above the page's y 0 [dots]
constexpr int kPsLandscapeTop = 2340;   // the landscape page top [dots]
constexpr int kPsLandscapeShift = 2400; // [dots]

// The y against which the PostScript document flips every y [dots]: A4
// portrait 3368, 140 dots below the top of the sheet; landscape 2340 on
// every paper.
inline int psPageTop(const Paper& paper, bool landscape) {
    return landscape ? kPsLandscapeTop : paper.heightDots - kPsSheetTopGap;
}
// The x of "<x> 0 translate 90 rotate", which turns a landscape page
// [dots]; the same on every paper, since the turned page's top is the
// sheet's left edge.
inline int psLandscapeShift(const Paper&) { return kPsLandscapeShift; }

// The page top's gap above y 0 moves text and rules down the sheet; rules
// stand 12 dots below their y and are strokes half a dot either side.
inline SheetPlacement psPlacement(const Paper& paper, bool landscape) {
    constexpr int kRuleDrop = 12;
    const int gap =
        landscape ? psLandscapeShift(paper) - psPageTop(paper, true) : kPsSheetTopGap;
    return {0, gap, gap + kRuleDrop, 1};
}

// Courier-Bold and Helvetica as Ghostscript's fonts print them, the PC
// letters included; the glyph font's image masks reach 35 up.
constexpr InkExtent kPsTextInk = {23, 7, 1, 1};
constexpr InkExtent kPsWholeRepertoireInk = {35, 7, 1, 1};
constexpr InkExtent kPsLabelInk = {19, 5, 1, 1};

constexpr int kPsTickRise = 5;      // a tick rises from this far above the line's y [dots]
constexpr int kPsMarkToCellMid = 7; // a mark stands this far left of its cell's end [dots]

// Where the pen starts for the marks of a line at (x, y); computed from an
// origin of 0 or more it is held at 0.
inline int16_t psMarkX(int16_t x) { return layoutDots(x, x - kPsMarkToCellMid); }
inline int16_t psMarkY(int16_t y) { return layoutDots(y, y - kPsTickRise); }
