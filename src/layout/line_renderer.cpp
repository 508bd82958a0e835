#include "layout/line_renderer.h"

#include <algorithm>
#include <cstring>

#include "output/backend.h"
#include "output/fonts/prop_widths.h"
#include "run/settings.h"
#include "text/text_line.h"

namespace {

constexpr int kMarkRise = 21;     // PCL: the mark's dot stands this far above y [dots]
constexpr int kTickRise = 5;      // PostScript: the tick rises from this far above y [dots]
constexpr int kMarkToCellMid = 7; // a mark stands this far left of its cell's end [dots]

bool postScript() { return settings.psMode != 0; }

int codeAt(const char* text, int index) { return static_cast<unsigned char>(text[index]); }

// Coordinates computed in int go to the back ends as 16-bit values.
int16_t dots(int value) { return wrap16(value); }

// The overstrike entries in drawing order: by cell, and in list order on
// one cell. A key is cell * kKeyScale + the entry's index in the list.
constexpr int32_t kKeyScale = 1024; // above any index of a list
static_assert(kKeyScale > kOverstrikeLimit);

int sortedOverstrikes(const OverstrikeList& list, int32_t keys[]) {
    int count = 0;
    for (; count < kOverstrikeLimit && list.overstrikeChars[count] != '\0'; ++count)
        keys[count] = static_cast<int32_t>(list.overstrikeCells[count]) * kKeyScale + count;
    std::sort(keys, keys + count);
    return count;
}

void drawOverstrike(int x, int y, int code, int16_t proportional) {
    moveTo(dots(x), dots(y));
    if (postScript()) {
        const char single[2] = {static_cast<char>(code), '\0'};
        psTextRun(proportional, single);
    } else {
        putGlyph(code, proportional);
        // The glyph moved the printer's cursor; the next overstrike may
        // stand at this very place.
        forgetCursor(CursorAxes::horizontal);
    }
}

// Overstrikes, drawn first: each on its own cell, one dot right of and
// above it; none on a cell that begins beyond the column.
void drawOverstrikes(int x, int y, int16_t proportional, const char* text, int length,
                     const OverstrikeList& list) {
    int32_t keys[kOverstrikeLimit];
    int count = sortedOverstrikes(list, keys);
    int next = 0;
    int offset = 0;
    for (int cell = 1; cell <= length && next < count; ++cell) {
        while (next < count && keys[next] / kKeyScale < cell) ++next;
        for (; next < count && keys[next] / kKeyScale == cell; ++next) {
            if (offset > settings.columnWidthDots) continue;
            int entry = keys[next] % kKeyScale;
            drawOverstrike(x + offset + 1, y - 1, codeAt(list.overstrikeChars, entry),
                           proportional);
        }
        offset += cellWidth(codeAt(text, cell - 1), proportional != 0);
    }
}

struct MarkState {
    int previousCell = 0; // cell of the line's last mark, 0 before the first
};

// The candidate cells of the marks: every cell with gridAll, else the tab
// stops 1, 1 + tabWidth, ...; a width below 1 leaves cell 1 alone.
struct MarkCells {
    int step;
    int last;
};

MarkCells markCells() {
    if (settings.gridAll != 0) return {1, settings.columnWidth};
    if (settings.tabWidth <= 0) return {1, std::min(1, static_cast<int>(settings.columnWidth))};
    return {settings.tabWidth, settings.columnWidth};
}

// The marks at the candidate cells from first to last, if any.
void drawMarkStretch(int x, int y, const MarkCells& cells, int first, int last, MarkState& marks) {
    last = std::min(last, cells.last);
    if (first > last) return;
    last = first + (last - first) / cells.step * cells.step; // a candidate
    const int rise = postScript() ? kTickRise : kMarkRise;
    // A mark's y, and the PostScript pen's start, computed from an origin
    // of 0 or more are held at 0 (a PCL mark's x is x + 13 * cell - 7 >= 0).
    const int16_t startX =
        postScript() ? layoutDots(x, x - kMarkToCellMid) : dots(x - kMarkToCellMid);
    putMarkStretch(startX, layoutDots(y, y - rise), static_cast<int16_t>(first),
                   static_cast<int16_t>(last), static_cast<int16_t>(cells.step),
                   static_cast<int16_t>(marks.previousCell));
    marks.previousCell = last;
}

// With every blank counting (gridMode above 2): each stretch of candidate
// cells that are blank or past the end.
void drawEveryBlankMark(int x, int y, const char* text, int length, const MarkCells& cells,
                        MarkState& marks) {
    int first = 0; // first cell of the stretch being gathered, 0 for none
    int cell = 1;
    for (; cell <= cells.last; cell += cells.step) {
        const bool marked = cell > length || text[cell - 1] == ' ';
        if (marked && first == 0) first = cell;
        if (marked || first == 0) continue;
        drawMarkStretch(x, y, cells, first, cell - cells.step, marks);
        first = 0;
    }
    if (first != 0) drawMarkStretch(x, y, cells, first, cell - cells.step, marks);
}

// Indentation marks at the candidate cells, by gridMode, drawn before the
// text: on the leading blanks (a cell counts as leading while no text
// stands left of it), with gridMode 2 also past the end, with a higher one
// on every blank and past the end.
void drawMarks(int x, int y, const char* text, int length) {
    MarkState marks;
    const MarkCells cells = markCells();
    if (settings.gridMode > 2) {
        drawEveryBlankMark(x, y, text, length, cells, marks);
    } else {
        const int leading = static_cast<int>(std::strspn(text, " ")); // at most length
        drawMarkStretch(x, y, cells, 1, leading, marks);
        if (settings.gridMode == 2) {
            // The first candidate after the last cell.
            const int pastEnd = (length + cells.step - 1) / cells.step * cells.step + 1;
            drawMarkStretch(x, y, cells, pastEnd, cells.last, marks);
        }
    }
    if (postScript() && marks.previousCell != 0) psMarksEnd();
}

// The cells in PCL, in one call: blanks are never sent, the cursor is moved
// over each run of them instead. Out of line, so that a PostScript line
// passes drawLine without a stack frame.
[[gnu::noinline]] void drawPclCells(int16_t x, int16_t y, int16_t proportional, const char* text,
                                    int length, bool padded) {
    // The glyphs move the printer's cursor: the next move sends both
    // coordinates.
    if (length > 0)
        pclTextLine(x, y, proportional, text, length, padded);
    else
        forgetCursor(CursorAxes::both);
}

// The cells alone: in PostScript a move and a string in one call. padded:
// the text is a TextLine's, which may be read a word past its cells.
void drawCells(int16_t x, int16_t y, int16_t proportional, const char* text, int length,
               bool padded) {
    if (!postScript()) {
        drawPclCells(x, y, proportional, text, length, padded);
        return;
    }
    if (length > 0) psTextLine(x, y, proportional, text, length);
}

// Both forms of drawLine: a line with its overstrike list (which allows
// marks, even when empty), or a plain text with none.
// Out of line, as drawPclCells.
[[gnu::noinline]] void drawText(int16_t x, int16_t y, int16_t proportional, const char* text,
                                int length, const OverstrikeList* overstrikes) {
    if (overstrikes != nullptr && !overstrikes->empty() && length > 0)
        drawOverstrikes(x, y, proportional, text, length, *overstrikes);
    if (settings.gridMode != 0 && proportional == 0 && overstrikes != nullptr)
        drawMarks(x, y, text, length);
    // Only a line (with its list) comes from a TextLine.
    drawCells(x, y, proportional, text, length, overstrikes != nullptr);
}

} // namespace

void drawLine(int16_t x, int16_t y, int16_t proportional, const TextLine& line,
              const OverstrikeList& overstrikes) {
    // Most lines have neither overstrikes nor marks.
    if (overstrikes.empty() && settings.gridMode == 0) {
        drawCells(x, y, proportional, line.text, line.length, true);
        return;
    }
    drawText(x, y, proportional, line.text, line.length, &overstrikes);
}

void drawLine(int16_t x, int16_t y, int16_t proportional, const char* text) {
    drawText(x, y, proportional, text, static_cast<int>(std::strlen(text)), nullptr);
}

int16_t textWidth(const char* text) {
    int width = 0;
    for (const char* p = text; *p != '\0'; ++p)
        width += cellWidth(static_cast<unsigned char>(*p), true);
    return wrap16(width);
}
