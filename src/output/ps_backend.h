// The PostScript back end: one self-contained document with a fixed prolog,
// short page operators and a trailer carrying the page count.
//
// State: currentFontId (shared, output/backend.h).
// Callers: through the Backend table only.
#pragma once

#include "output/backend.h"

namespace ps {
int beginJob();
void endJob();
void selectFont(int16_t id);
void moveTo(int16_t x, int16_t y);
void horizontalRule(int16_t x, int16_t y, int16_t length);
void verticalRule(int16_t x, int16_t y, int16_t length);
void putPsChar(int code);
void psTextRun(int16_t proportional, const char* text);
void putMarkStretch(int16_t x, int16_t y, int16_t first, int16_t last, int16_t step,
                    int16_t previous);
void psMarkStep(int16_t cells);
void psMarksEnd();
void psPageComment();
void ejectPage();
} // namespace ps

extern const Backend psBackend;
