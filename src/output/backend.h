// The drawing operations that both back ends offer, as one table of plain
// function pointers filled once by each back end. Settling picks the table;
// the free functions below keep the call sites plain. An operation a back
// end lacks is nullptr (putGlyph and forgetCursor in PostScript, the ps*
// operations in PCL); the callers reach those only on the path of the back
// end that has them, and the forwarding functions assert so.
//
// State: the selected table and `currentFontId`, which both back ends share.
// Callers: the program run (job), the page loop, the composer, the renderer.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

#include "output/fonts/font_ids.h" // the soft-font IDs, also PostScript's font choice

// The coordinates of the printer's cursor that forgetCursor makes unknown.
enum class CursorAxes { horizontal, both };

struct Backend {
    int (*beginJob)();  // 0, or the nonzero result of openChannel
    void (*endJob)();
    void (*selectFont)(int16_t id);
    void (*moveTo)(int16_t x, int16_t y);
    void (*horizontalRule)(int16_t x, int16_t y, int16_t length);
    void (*verticalRule)(int16_t x, int16_t y, int16_t length);
    void (*putGlyph)(int code, int16_t proportional);          // PCL only
    // A line's cells from (x, y) on: a glyph for each non-blank, a move
    // over each run of blanks that a glyph follows.
    void (*putGlyphRun)(int16_t x, int16_t y, int16_t proportional, const char* text,
                        int length); // PCL only
    // The printer moved its cursor by itself (glyphs advance it): the next
    // moveTo sends the forgotten coordinates even when they look unchanged.
    void (*forgetCursor)(CursorAxes axes);                     // PCL only
    // A line's indentation marks at the cells first, first + step, ... up
    // to last (a cell of that row, not before first), placed from (x, y),
    // where the mark of a cell 0 would stand: in PCL a one-dot rule at
    // x + 13 * cell; in PostScript a tick at each cell, the pen moved to
    // (x, y) first when previous, the cell of the line's mark before
    // these, is 0.
    void (*putMarkStretch)(int16_t x, int16_t y, int16_t first, int16_t last, int16_t step,
                           int16_t previous);
    void (*psTextRun)(int16_t proportional, const char* text, int length); // PostScript only
    // A line's text at (x, y): moveTo, then psTextRun.
    void (*psTextLine)(int16_t x, int16_t y, int16_t proportional, const char* text,
                       int length);                            // PostScript only
    // A line's text at (x, y): moveTo, putGlyphRun, then forgetCursor of
    // both axes. padded: eight bytes past the text may be read (a TextLine).
    void (*pclTextLine)(int16_t x, int16_t y, int16_t proportional, const char* text,
                        int length, bool padded); // PCL only
    void (*psMarkStep)(int16_t cells);                         // PostScript only
    void (*psMarksEnd)();                                      // PostScript only
    void (*psPageComment)(int32_t pageNumber);                 // PostScript only
    void (*ejectPage)();
};

// putGlyphRun made of the table's own moveTo and putGlyph, one call per
// cell: what every faster putGlyphRun must send.
void putGlyphRunByGlyphs(int16_t x, int16_t y, int16_t proportional, const char* text,
                         int length);

// putMarkStretch made of the table's own verticalRule (PCL) or moveTo and
// psMarkStep (PostScript), one call per mark: what every faster
// putMarkStretch must send.
void putMarkStretchByMarks(int16_t x, int16_t y, int16_t first, int16_t last, int16_t step,
                           int16_t previous);

// The font last selected; 0 before the first selection of a job.
extern int16_t currentFontId;

// The table of the selected back end.
extern const Backend* activeBackend;

// Picks the table by psMode (after settling).
void selectBackend();
// Installs a table directly (tests record calls this way).
void setBackend(const Backend* table);

// Calls an operation of the selected table. One the back end lacks is the
// caller's fault; release builds (NDEBUG) do not check.
template <typename Operation, typename... Args>
auto callBackend(Operation Backend::*member, Args... args) {
    Operation op = activeBackend->*member;
    assert(op != nullptr && "the selected back end lacks this operation");
    return op(args...);
}

inline int beginJob() {
    return callBackend(&Backend::beginJob);
}
inline void endJob() {
    callBackend(&Backend::endJob);
}
inline void selectFont(int16_t id) {
    callBackend(&Backend::selectFont, id);
}
inline void moveTo(int16_t x, int16_t y) {
    callBackend(&Backend::moveTo, x, y);
}
inline void horizontalRule(int16_t x, int16_t y, int16_t length) {
    callBackend(&Backend::horizontalRule, x, y, length);
}
inline void verticalRule(int16_t x, int16_t y, int16_t length) {
    callBackend(&Backend::verticalRule, x, y, length);
}
inline void putGlyph(int code, int16_t proportional) {
    callBackend(&Backend::putGlyph, code, proportional);
}
inline void putGlyphRun(int16_t x, int16_t y, int16_t proportional, const char* text,
                        int length) {
    callBackend(&Backend::putGlyphRun, x, y, proportional, text, length);
}
inline void forgetCursor(CursorAxes axes) {
    callBackend(&Backend::forgetCursor, axes);
}
inline void putMarkStretch(int16_t x, int16_t y, int16_t first, int16_t last, int16_t step,
                           int16_t previous) {
    callBackend(&Backend::putMarkStretch, x, y, first, last, step, previous);
}
inline void psTextRun(int16_t proportional, const char* text, int length) {
    callBackend(&Backend::psTextRun, proportional, text, length);
}
inline void psTextRun(int16_t proportional, const char* text) {
    psTextRun(proportional, text, static_cast<int>(std::strlen(text)));
}
inline void psTextLine(int16_t x, int16_t y, int16_t proportional, const char* text, int length) {
    callBackend(&Backend::psTextLine, x, y, proportional, text, length);
}
// psTextLine made of the table's own moveTo and psTextRun: what every
// faster psTextLine must send.
inline void psTextLineByParts(int16_t x, int16_t y, int16_t proportional, const char* text,
                              int length) {
    moveTo(x, y);
    psTextRun(proportional, text, length);
}
inline void pclTextLine(int16_t x, int16_t y, int16_t proportional, const char* text,
                        int length, bool padded) {
    callBackend(&Backend::pclTextLine, x, y, proportional, text, length, padded);
}
// pclTextLine made of the table's own moveTo, putGlyphRun and forgetCursor:
// what every faster pclTextLine must send.
inline void pclTextLineByParts(int16_t x, int16_t y, int16_t proportional, const char* text,
                               int length, bool /*padded*/) {
    moveTo(x, y);
    putGlyphRun(x, y, proportional, text, length);
    forgetCursor(CursorAxes::both);
}
inline void psMarkStep(int16_t cells) {
    callBackend(&Backend::psMarkStep, cells);
}
inline void psMarksEnd() {
    callBackend(&Backend::psMarksEnd);
}
inline void psPageComment(int32_t pageNumber) {
    callBackend(&Backend::psPageComment, pageNumber);
}
inline void ejectPage() {
    callBackend(&Backend::ejectPage);
}
