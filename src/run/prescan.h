// The prescan: measures every file of the file list with the reader and the
// settings that printing uses, lays its lines into columns by the composer's
// rule (layout/line_position), stores its full columns and leftover lines,
// and reports the lines that will be cut.
//
// State: none beyond the counts it writes into the file entries.
// Callers: the program run, when prescan is set.
#pragma once

void prescanFiles();
