// Dump lines: with a dump radix set (dumpMode X, x, o or b), every line
// shows a fixed number of input bytes as numbers, then the same bytes as
// characters in the text column.
//
// State: none; every call reads on from where the previous one stopped.
// Callers: readLine (text/line_reader) in dump mode; the column composer,
// which numbers dump lines by their first byte with bytesPerDumpLine.
#pragma once

#include <cstdint>

#include "text/text_line.h"

// Characters per byte in a dump line, its trailing blank included: 3 for X
// and x, 4 for o, 9 for b.
int dumpFieldWidth();

// Input bytes per dump line: as many fields and text-column characters as
// the column width holds, at least 1.
int bytesPerDumpLine();

// Fills line with the next dump line. Returns 0 for a full line,
// kInputEnded for the last one (partial, or empty when no byte was left).
int16_t readDumpLine(TextLine& line);
