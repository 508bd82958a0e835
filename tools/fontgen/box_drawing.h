// The box-drawing, shade and block characters of code page 437 (176 to 223),
// drawn by rule rather than taken from an outline, so that they join: across
// cells (13 dots, the fixed advance) and across lines at the line pitch of 24
// dots, where a vertical stroke reaches into the neighbouring line's stroke.
#pragma once

#include "bitmap.h"

// True for the codes this module draws.
bool isDrawnByRule(int cp437Code);
// The drawn glyph (uncropped, columns 0 to 12, rows 11 to 35).
Bitmap drawByRule(int cp437Code);
