// Where a PostScript page stands on the sheet: the page top against which
// every y is flipped, and the shift that turns a landscape page. The
// PostScript driver places every mark by them, the page geometry measures
// the layout's ink with them.
//
// State: none. Callers: the PostScript driver and its placement.
#pragma once

#include "base/papers.h"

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
