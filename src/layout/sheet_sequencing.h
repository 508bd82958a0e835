// The print loop of a job: one or two passes over the input, pages of
// columns side by side, the move from file to file with the placement of
// each following file, and the page ejects.
//
// State: `sheets`, the loop's run state that the composer reads (the pages
// written, the file's column, the side's origin and top); the reader's
// record (`reading`) for the input it walks; the pass, page and column
// numbers are local to a call.
// Callers: the program run, once per job, with the first input open.
#pragma once

#include <cstdint>

#include "base/settings.h"

struct FileEntry;

struct SheetRun {
    int32_t pageCount = 0;         // pages written so far
    int32_t fileColumnNo = 0;      // column number within the current file
    int16_t pageOriginX = 0;       // horizontal origin of the current side [dots]
    bool topFromEvenOffset = false; // an even side in landscape: -e sets its top
};
extern SheetRun sheets;

// The top offset of the side being printed [dots].
inline int16_t sideTopOffset() {
    return sheets.topFromEvenOffset ? settings.evenOffset : settings.topOffset;
}

// Prints every page of every file; a file that cannot be opened is left out.
// Returns the number of pages the first pass went through, printed or not:
// the pages of the input, unless the range's end stopped the reading.
int32_t printSheets();

// Makes the first entry from entry on that can be opened the input and
// currentFile, leaving out (and reporting, once) each that cannot; nullptr
// when none is left.
FileEntry* openFileFrom(FileEntry* entry);

// The left edge of a column [dots]: a slot is the column width plus 3 cells
// (7 with line numbers), 13 dots a cell, counted in 16 bits as the printer
// coordinates are.
int16_t columnX(int16_t columnNumber, int16_t columnWidth, int16_t lineNumbering,
                int16_t pageOriginX);
