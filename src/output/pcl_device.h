// The PCL device: a LaserJet job with the program's own soft fonts, text
// placed glyph by glyph at absolute positions, rules as filled rectangles.
//
// State: private to the driver: the font in force and the position caches
// (the last coordinates sent), forgotten at the job's start, after every
// line's glyphs and at every page end.
// Callers: through pclDevice; the functions below are the driver's own
// parts, for its tests.
#pragma once

#include "output/device.h"
#include "fonts/font_ids.h"

extern const Device pclDevice;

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

// The coordinates of the printer's cursor that forgetCursor makes unknown.
enum class CursorAxes { horizontal, both };

int beginJob(const JobStart& job);
void endJob();
void selectFont(int16_t id);
SheetPlacement placement(const Paper& paper, bool landscape);
// Sends the coordinates that differ from the caches.
void moveTo(int16_t x, int16_t y);
// The printer moved its cursor by itself (glyphs advance it): the next
// moveTo sends the forgotten coordinates even when they look unchanged.
void forgetCursor(CursorAxes axes);
void horizontalRule(int16_t x, int16_t y, int16_t length);
void verticalRule(int16_t x, int16_t y, int16_t length);
// A line's indentation marks at the cells first, first + step, ... up to
// last, each a one-dot rule at x + 13 * cell.
void putMarkStretch(int16_t x, int16_t y, int16_t first, int16_t last, int16_t step,
                    int16_t previous);
// Codes that no font holds send nothing.
void putGlyph(int code, int16_t proportional);
// A line's cells from (x, y) on, the cursor standing there: a glyph for
// each non-blank, a move over each run of blanks that a glyph follows.
void putGlyphRun(int16_t x, int16_t y, int16_t proportional, const char* text, int length);
// A line's cells at (x, y): moveTo, putGlyphRun, then forgetCursor of both
// axes. padded: eight bytes past the text may be read (a TextLine).
void cells(int16_t x, int16_t y, int16_t proportional, const char* text, int length,
           bool padded);
void textLine(const LineDrawing& line);
void textCells(int16_t x, int16_t y, int16_t proportional, const char* text, int length,
               bool padded);
void ejectPage();

// The font in force, and one to assume (tests: as a job leaves it).
int16_t fontInForce();
void assumeFont(int16_t id);

// The plain forms of the fast ones, one glyph or one mark a call through
// moveTo, putGlyph and verticalRule: what every faster form must send.
void putGlyphRunByGlyphs(int16_t x, int16_t y, int16_t proportional, const char* text,
                         int length);
void cellsByParts(int16_t x, int16_t y, int16_t proportional, const char* text, int length);
void putMarkStretchByMarks(int16_t x, int16_t y, int16_t first, int16_t last, int16_t step);
void textLineByParts(const LineDrawing& line);

} // namespace pcl
