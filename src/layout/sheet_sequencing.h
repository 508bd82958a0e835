// The print loop of a job: one or two passes over the input, pages of
// columns side by side, the move from file to file, and the page ejects.
//
// State: the loop's run state lives in the settings record (pageCount,
// fileColumnNo, atEof, lineCounter, pageOriginX).
// Callers: the program run, once per job.
#pragma once

void printSheets();
