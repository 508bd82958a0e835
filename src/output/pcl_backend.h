// The PCL back end: a LaserJet job with the program's own soft fonts, text
// placed glyph by glyph at absolute positions, rules as filled rectangles.
//
// State: currentFontId (shared, output/backend.h) and the position caches
// cursorXCache and cursorYCache of the settings record, which only this back
// end writes; others make it forget them through forgetCursor.
// Callers: through the Backend table only.
#pragma once

#include "output/backend.h"

namespace pcl {

// Where a character code is printed: the soft font that holds it and the
// code inside that font.
struct GlyphPlace {
    int16_t fontId;
    int code;
};

// The place of a code, tried in this order; false for the codes no font
// holds (0, 32, 127, 255).
constexpr bool glyphPlace(int code, int16_t proportional, GlyphPlace& place) {
    if (code >= 33 && code <= 126)
        place = {proportional != 0 ? propFont : fixedFont, code};
    else if (code >= 128 && code <= 221)
        place = {upperFont, code - 95};
    else if (code >= 222 && code <= 254)
        place = {extraFont, code - 189};
    else if (code >= 1 && code <= 31)
        place = {extraFont, code + 65};
    else
        return false;
    return true;
}

int beginJob();
void endJob();
void selectFont(int16_t id);
void moveTo(int16_t x, int16_t y);
void forgetCursor(CursorAxes axes);
void horizontalRule(int16_t x, int16_t y, int16_t length);
void verticalRule(int16_t x, int16_t y, int16_t length);
void putMarkStretch(int16_t x, int16_t y, int16_t first, int16_t last, int16_t step,
                    int16_t previous);
void putGlyph(int code, int16_t proportional);
void putGlyphRun(int16_t x, int16_t y, int16_t proportional, const char* text, int length);
void textLine(int16_t x, int16_t y, int16_t proportional, const char* text, int length,
              bool padded);
void ejectPage();
} // namespace pcl

extern const Backend pclBackend;
