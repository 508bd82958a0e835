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

void drawMark(int x, int y, int cell, MarkState& marks) {
    if (!postScript()) {
        verticalRule(dots(x + kFixedCellWidth * cell - kMarkToCellMid),
                     layoutDots(y, y - kMarkRise), 1);
        return;
    }
    if (marks.previousCell == 0)
        moveTo(layoutDots(x, x - kMarkToCellMid), layoutDots(y, y - kTickRise));
    psMarkStep(dots(cell - marks.previousCell));
    marks.previousCell = cell;
}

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

// Indentation marks at the candidate cells, by gridMode, drawn before the
// text. A cell counts as leading while no text stands left of it.
void drawMarks(int x, int y, const char* text, int length) {
    MarkState marks;
    const MarkCells cells = markCells();
    const int firstText = static_cast<int>(std::strspn(text, " ")) + 1; // or length + 1
    for (int cell = 1; cell <= cells.last; cell += cells.step) {
        bool pastEnd = cell > length;
        if (pastEnd && settings.gridMode < 2) break;
        bool blank = !pastEnd && text[cell - 1] == ' ';
        bool leadingOrAny = settings.gridMode > 2 || cell <= firstText;
        if ((blank && leadingOrAny) || (pastEnd && settings.gridMode > 1))
            drawMark(x, y, cell, marks);
    }
    if (postScript() && marks.previousCell != 0) psMarksEnd();
}

// The text in PCL, in one call: blanks are never sent, the cursor is moved
// over each run of them instead.
void drawPclText(int16_t x, int16_t y, int16_t proportional, const char* text, int length) {
    putGlyphRun(x, y, proportional, text, length);
}

// Both forms of drawLine: a line with its overstrike list (which allows
// marks, even when empty), or a plain text with none.
void drawText(int16_t x, int16_t y, int16_t proportional, const char* text,
              const OverstrikeList* overstrikes) {
    int length = static_cast<int>(std::strlen(text));
    if (overstrikes != nullptr && !overstrikes->empty() && length > 0)
        drawOverstrikes(x, y, proportional, text, length, *overstrikes);
    if (settings.gridMode != 0 && proportional == 0 && overstrikes != nullptr)
        drawMarks(x, y, text, length);
    if (length > 0) {
        moveTo(x, y);
        if (postScript())
            psTextRun(proportional, text);
        else
            drawPclText(x, y, proportional, text, length);
    }
    // The glyphs have moved the printer's cursor: the next move sends both
    // coordinates.
    if (!postScript()) forgetCursor(CursorAxes::both);
}

} // namespace

void drawLine(int16_t x, int16_t y, int16_t proportional, const TextLine& line,
              const OverstrikeList& overstrikes) {
    drawText(x, y, proportional, line.text, &overstrikes);
}

void drawLine(int16_t x, int16_t y, int16_t proportional, const char* text) {
    drawText(x, y, proportional, text, nullptr);
}

int16_t textWidth(const char* text) {
    int width = 0;
    for (const char* p = text; *p != '\0'; ++p)
        width += cellWidth(static_cast<unsigned char>(*p), true);
    return wrap16(width);
}
