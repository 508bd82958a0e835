/*
 * Keeps the table of drawing operations in use, PCL until one is picked, and builds glyph runs and
 * mark stretches from that table's single-glyph and single-mark operations.
 */
#include "output/backend.h"

#include "output/fonts/prop_widths.h"
#include "output/pcl_backend.h"
#include "output/ps_backend.h"
#include "run/settings.h"

int16_t currentFontId = 0;

const Backend* activeBackend = &pclBackend;

void selectBackend() { activeBackend = settings.psMode != 0 ? &psBackend : &pclBackend; }

void setBackend(const Backend* table) { activeBackend = table; }

void putGlyphRunByGlyphs(int16_t x, int16_t y, int16_t proportional, const char* text,
                         int length) {
    // Offset is the end of the current cell. In fixed pitch "a  b" moves once, at the second
    // blank, to x + 39; trailing blanks send nothing.
    int offset = 0;
    for (int i = 0; i < length; ++i) {
        int code = static_cast<unsigned char>(text[i]);
        offset += cellWidth(code, proportional != 0);
        if (code != ' ')
            putGlyph(code, proportional);
        else if (i + 1 < length && text[i + 1] != ' ')
            moveTo(wrap16(x + offset), y);
    }
}

void putMarkStretchByMarks(int16_t x, int16_t y, int16_t first, int16_t last, int16_t step,
                           int16_t previous) {
    for (int cell = first; cell <= last; cell += step) {
        if (settings.psMode == 0) {
            verticalRule(wrap16(x + kFixedCellWidth * cell), y, 1);
            continue;
        }
        // Steps are relative to the mark before: from previous 0, cells 4 and 8 give one move,
        // then steps of 4 and 4.
        if (previous == 0) moveTo(x, y);
        psMarkStep(wrap16(cell - previous));
        previous = static_cast<int16_t>(cell);
    }
}
