// The PostScript back end: one self-contained document with a fixed prolog,
// short page operators, pages that each set up all they depend on, and a
// trailer carrying the page count.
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
void psTextRun(int16_t proportional, const char* text, int length); // length: strlen(text)
void psTextRun(int16_t proportional, const char* text);
void psTextLine(int16_t x, int16_t y, int16_t proportional, const char* text, int length);
void putMarkStretch(int16_t x, int16_t y, int16_t first, int16_t last, int16_t step,
                    int16_t previous);
void psMarkStep(int16_t cells);
void psMarksEnd();
// Opens a page: its comment, labelled by the page's own number and placed
// at pageCount + 1, and its setup.
void psPageComment(int32_t pageNumber);
void ejectPage();
} // namespace ps

extern const Backend psBackend;
