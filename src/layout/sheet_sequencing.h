// The print loop of a job: one or two passes over the input, pages of
// columns side by side, the move from file to file with the placement of
// each following file, and the page ejects.
//
// State: the loop's run state lives in the settings record (pageCount,
// fileColumnNo, atEof, lineCounter, pageOriginX, topOffset, currentFile,
// inputStream); the pass, page and column numbers are local to a call.
// Callers: the program run, once per job, with the first input open.
#pragma once

#include <cstdint>

struct FileEntry;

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
