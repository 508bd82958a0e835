// The column composer: fills one column of a page (or the part of it that
// belongs to one file) from the line reader, places and numbers the lines,
// obeys form feeds, polls for the user's abort, and draws the column's
// frame, header and footer.
//
// State: none between calls; it advances lineCounter and sets atEof in the
// settings record.
// Callers: the page loop (layout/sheet_sequencing).
#pragma once

#include <cstdint>
#include <string>

// Composes the column from line position start + 1 onward until it is full
// or the input ends, and returns the last line position used (start when no
// line was placed). A suppressed column reads the same lines but sends
// nothing and writes no progress; the abort poll still runs.
int16_t composeColumn(int32_t pageNumber, int16_t columnNumber, int16_t columnX, int16_t start,
                      bool suppressed);

// The date text of a column header: the file's last-modification time, or
// the start of the run when there is no name or its status cannot be read;
// the seconds are cut out.
std::string dateLabel(const char* name);
