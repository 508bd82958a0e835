// The line reader: turns the current input into output lines, text lines
// (tabs expanded, overstrikes collected, form feeds reported, long lines cut
// or wrapped) or, with a dump radix set, dump lines.
//
// State: the one-byte look-ahead and the continuation flag, which belong to
// the input being read; every opening of an input clears them.
// Callers: the prescan, the column composer; the program run, the prescan
// and the page loop open and close inputs through the functions below.
#pragma once

#include <cstdint>
#include <string>

#include "text/text_line.h"

// Fills text (kTextLineStorage bytes), overstrikeChars
// (kOverstrikeCharsStorage) and overstrikeCells (kOverstrikeLimit) with the
// next line and returns its result code (text/text_line.h).
int16_t readLine(char* text, char* overstrikeChars, int16_t* overstrikeCells);

// Forgets the look-ahead and the continuation flag.
void resetLineReader();

// Opens the named file with inputOpenMode as inputStream and starts the
// reader afresh; false when the file cannot be opened (inputStream is then
// none).
bool openInputStream(const std::string& name);

// Makes the standard input the input, in the mode inputOpenMode gives, and
// starts the reader afresh.
void useStandardInputStream();

// Closes inputStream unless it is the standard input; inputStream is none.
void closeInputStream();
