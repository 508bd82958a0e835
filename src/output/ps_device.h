// The PostScript device: one self-contained document with a fixed prolog,
// short page operators, pages that each set up all they depend on, and a
// trailer carrying the page count.
//
// State: private to the driver: the job's paper, the font in force and the
// pages ended so far, all set afresh by beginJob.
// Callers: through postScriptDevice; the functions below are the driver's
// own parts, for its tests.
#pragma once

#include "output/device.h"

extern const Device postScriptDevice;

namespace ps {
int beginJob(const JobStart& job);
void endJob();
void selectFont(int16_t id);
void moveTo(int16_t x, int16_t y);
void horizontalRule(int16_t x, int16_t y, int16_t length);
void verticalRule(int16_t x, int16_t y, int16_t length);
void putPsChar(int code);
void psTextRun(int16_t proportional, const char* text, int length); // length: strlen(text)
void psTextRun(int16_t proportional, const char* text);
// A line's cells at (x, y): moveTo, then psTextRun.
void psTextLine(int16_t x, int16_t y, int16_t proportional, const char* text, int length);
// A line's indentation marks at the cells first, first + step, ... up to
// last: a tick at each cell, the pen moved to (x, y), where the mark of a
// cell 0 would stand, first when previous (the cell of the line's mark
// before these) is 0.
void putMarkStretch(int16_t x, int16_t y, int16_t first, int16_t last, int16_t step,
                    int16_t previous);
void psMarkStep(int16_t cells);
void psMarksEnd();
void textLine(const LineDrawing& line);
void textCells(int16_t x, int16_t y, int16_t proportional, const char* text, int length,
               bool padded);
// Opens a page: its comment, labelled by the page's own number and placed
// after the pages ended so far, and its setup.
void psPageComment(int32_t pageNumber);
void ejectPage();

// The font in force, and one to assume; the pages ended so far to assume
// (tests: as a job leaves them).
int16_t fontInForce();
void assumeFont(int16_t id);
void assumePagesEnded(int32_t count);

// The plain forms of the fast ones: what every faster form must send.
void psTextLineByParts(int16_t x, int16_t y, int16_t proportional, const char* text, int length);
void putMarkStretchByMarks(int16_t x, int16_t y, int16_t first, int16_t last, int16_t step,
                           int16_t previous);
void textLineByParts(const LineDrawing& line);
} // namespace ps
