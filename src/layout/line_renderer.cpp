#include "layout/line_renderer.h"

#include <algorithm>
#include <cstring>

#include "base/settings.h"
#include "output/device.h"
#include "fonts/prop_widths.h"
#include "text/text_line.h"

namespace {

int codeAt(const char* text, int index) { return static_cast<unsigned char>(text[index]); }

// Coordinates computed in int go to the device as 16-bit values.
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

// Overstrikes, drawn first: each on its own cell, one dot right of and
// above it; none on a cell that begins beyond the column. Returns how many
// were placed in glyphs.
int placeOverstrikes(int x, int y, int16_t proportional, const char* text, int length,
                     const OverstrikeList& list, OverstrikeGlyph glyphs[]) {
    int32_t keys[kOverstrikeLimit];
    int count = sortedOverstrikes(list, keys);
    int placed = 0;
    int next = 0;
    int offset = 0;
    for (int cell = 1; cell <= length && next < count; ++cell) {
        while (next < count && keys[next] / kKeyScale < cell) ++next;
        for (; next < count && keys[next] / kKeyScale == cell; ++next) {
            if (offset > settings.columnWidthDots) continue;
            int entry = keys[next] % kKeyScale;
            glyphs[placed++] = {dots(x + offset + 1), dots(y - 1),
                                codeAt(list.overstrikeChars, entry)};
        }
        offset += cellWidth(codeAt(text, cell - 1), proportional != 0);
    }
    return placed;
}

// The candidate cells of the marks: every cell with gridAll, else the tab
// stops 1, 1 + tabWidth, ...; a width below 1 leaves cell 1 alone.
struct MarkCells {
    int step;
    int last;
};

MarkCells markCells() {
    if (settings.gridAll) return {1, settings.columnWidth};
    if (settings.tabWidth <= 0) return {1, std::min(1, static_cast<int>(settings.columnWidth))};
    return {settings.tabWidth, settings.columnWidth};
}

// Most stretches a line can have: every other candidate cell of the widest
// column, and the two of the leading blanks and past the end.
constexpr int kMostMarkStretches = kTextLineCells / 2 + 2;

// The stretches of a line being gathered.
struct MarkStretches {
    MarkStretch stretches[kMostMarkStretches];
    int count = 0;
};

// The marks at the candidate cells from first to last, if any.
void addMarkStretch(const MarkCells& cells, int first, int last, MarkStretches& marks) {
    last = std::min(last, cells.last);
    if (first > last) return;
    last = first + (last - first) / cells.step * cells.step; // a candidate
    marks.stretches[marks.count++] = {static_cast<int16_t>(first), static_cast<int16_t>(last)};
}

// With every blank counting (gridMode above 2): each stretch of candidate
// cells that are blank or past the end.
void addEveryBlankMark(const char* text, int length, const MarkCells& cells,
                       MarkStretches& marks) {
    int first = 0; // first cell of the stretch being gathered, 0 for none
    int cell = 1;
    for (; cell <= cells.last; cell += cells.step) {
        const bool marked = cell > length || text[cell - 1] == ' ';
        if (marked && first == 0) first = cell;
        if (marked || first == 0) continue;
        addMarkStretch(cells, first, cell - cells.step, marks);
        first = 0;
    }
    if (first != 0) addMarkStretch(cells, first, cell - cells.step, marks);
}

// Indentation marks at the candidate cells, by gridMode, drawn before the
// text: on the leading blanks (a cell counts as leading while no text
// stands left of it), with gridMode 2 also past the end, with a higher one
// on every blank and past the end.
void addMarks(const char* text, int length, const MarkCells& cells, MarkStretches& marks) {
    if (settings.gridMode > 2) {
        addEveryBlankMark(text, length, cells, marks);
        return;
    }
    const int leading = static_cast<int>(std::strspn(text, " ")); // at most length
    addMarkStretch(cells, 1, leading, marks);
    if (settings.gridMode == 2) {
        // The first candidate after the last cell.
        const int pastEnd = (length + cells.step - 1) / cells.step * cells.step + 1;
        addMarkStretch(cells, pastEnd, cells.last, marks);
    }
}

// A line's marks, which gridMode asks for with fixed spacing.
void addLineMarks(LineDrawing& line, MarkStretches& marks) {
    if (settings.gridMode == 0 || line.proportional != 0) return;
    const MarkCells cells = markCells();
    addMarks(line.text, line.length, cells, marks);
    line.marks = marks.stretches;
    line.markCount = marks.count;
    line.markStep = static_cast<int16_t>(cells.step);
}

// A line with overstrikes; out of line, so that a line without them keeps
// no room for them.
[[gnu::noinline]] void drawWithOverstrikes(LineDrawing& line, const OverstrikeList& overstrikes) {
    OverstrikeGlyph glyphs[kOverstrikeLimit];
    line.overstrikeCount = placeOverstrikes(line.x, line.y, line.proportional, line.text,
                                            line.length, overstrikes, glyphs);
    line.overstrikes = glyphs;
    MarkStretches marks;
    addLineMarks(line, marks);
    device().textLine(line);
}

// A line that may have overstrikes and marks. Out of line, so that a
// common line passes drawLine without a stack frame.
[[gnu::noinline]] void drawDecorated(int16_t x, int16_t y, int16_t proportional,
                                     const TextLine& text, const OverstrikeList& overstrikes) {
    // A TextLine's text may be read a word past its cells.
    LineDrawing line{x, y, proportional, text.text, text.length, true};
    if (!overstrikes.empty() && text.length > 0) {
        drawWithOverstrikes(line, overstrikes);
        return;
    }
    MarkStretches marks;
    addLineMarks(line, marks);
    device().textLine(line);
}

} // namespace

void drawLine(int16_t x, int16_t y, int16_t proportional, const TextLine& line,
              const OverstrikeList& overstrikes) {
    // Most lines have neither overstrikes nor marks.
    if (overstrikes.empty() && settings.gridMode == 0) {
        device().textCells(x, y, proportional, line.text, line.length, true);
        return;
    }
    drawDecorated(x, y, proportional, line, overstrikes);
}

void drawLine(int16_t x, int16_t y, int16_t proportional, const char* text) {
    device().textCells(x, y, proportional, text, static_cast<int>(std::strlen(text)), false);
}

int16_t textWidth(const char* text) {
    int width = 0;
    for (const char* p = text; *p != '\0'; ++p)
        width += cellWidth(static_cast<unsigned char>(*p), true);
    return wrap16(width);
}
