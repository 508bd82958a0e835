// The PCL back end: a LaserJet job with the program's own soft fonts, text
// placed glyph by glyph at absolute positions, rules as filled rectangles.
//
// State: currentFontId (shared, output/backend.h) and the position caches
// cursorXCache and cursorYCache of the settings record.
// Callers: through the Backend table only.
#pragma once

#include "output/backend.h"

namespace pcl {
int beginJob();
void endJob();
void selectFont(int16_t id);
void moveTo(int16_t x, int16_t y);
void horizontalRule(int16_t x, int16_t y, int16_t length);
void verticalRule(int16_t x, int16_t y, int16_t length);
void putGlyph(int code, int16_t proportional);
void ejectPage();
} // namespace pcl

extern const Backend pclBackend;
