// The drawing operations that both back ends offer, as one table of plain
// function pointers filled once by each back end. Settling picks the table;
// the free functions below keep the call sites plain. An operation a back
// end lacks is nullptr (putGlyph in PostScript, the ps* operations in PCL).
//
// State: the selected table and `currentFontId`, which both back ends share.
// Callers: the program run (job), the page loop, the composer, the renderer.
#pragma once

#include <cstdint>

// Soft-font IDs, also the font choice of the PostScript back end.
constexpr int16_t fixedFont = 147;
constexpr int16_t propFont = 148;
constexpr int16_t upperFont = 149;
constexpr int16_t extraFont = 150;

struct Backend {
    int (*beginJob)();  // 0, or the nonzero result of openChannel
    void (*endJob)();
    void (*selectFont)(int16_t id);
    void (*moveTo)(int16_t x, int16_t y);
    void (*horizontalRule)(int16_t x, int16_t y, int16_t length);
    void (*verticalRule)(int16_t x, int16_t y, int16_t length);
    void (*putGlyph)(int code, int16_t proportional);          // PCL only
    void (*psTextRun)(int16_t proportional, const char* text); // PostScript only
    void (*psMarkStep)(int16_t cells);                         // PostScript only
    void (*psMarksEnd)();                                      // PostScript only
    void (*psPageComment)();                                   // PostScript only
    void (*ejectPage)();
};

// The font last selected; 0 before the first selection of a job.
extern int16_t currentFontId;

// The table of the selected back end.
extern const Backend* activeBackend;

// Picks the table by psMode (after settling).
void selectBackend();
// Installs a table directly (tests record calls this way).
void setBackend(const Backend* table);

inline int beginJob() { return activeBackend->beginJob(); }
inline void endJob() { activeBackend->endJob(); }
inline void selectFont(int16_t id) { activeBackend->selectFont(id); }
inline void moveTo(int16_t x, int16_t y) { activeBackend->moveTo(x, y); }
inline void horizontalRule(int16_t x, int16_t y, int16_t length) {
    activeBackend->horizontalRule(x, y, length);
}
inline void verticalRule(int16_t x, int16_t y, int16_t length) {
    activeBackend->verticalRule(x, y, length);
}
inline void putGlyph(int code, int16_t proportional) { activeBackend->putGlyph(code, proportional); }
inline void psTextRun(int16_t proportional, const char* text) {
    activeBackend->psTextRun(proportional, text);
}
inline void psMarkStep(int16_t cells) { activeBackend->psMarkStep(cells); }
inline void psMarksEnd() { activeBackend->psMarksEnd(); }
inline void psPageComment() { activeBackend->psPageComment(); }
inline void ejectPage() { activeBackend->ejectPage(); }
