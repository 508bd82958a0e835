// Console helpers that the prompts and the progress lines share: erasing a
// prompt, blanking the line, and the one case folding of the program.
//
// State: none. Callers: the prompts (run/prompt), the progress and download
// lines (clearLine), the file list's name order (lowerCase).
#pragma once

// n backspaces, n blanks, n backspaces, by direct console output.
void eraseChars(int n);
// Live progress (counters rewritten with backspaces, the download
// percentage, the busy ticker, the running line position) is written only
// when messages reach a terminal; in a log it would be noise.
bool liveProgress();
// Carriage return, 79 blanks, carriage return, to the error stream.
void clearLine();
// A to Z become a to z; every other code is returned unchanged.
constexpr int lowerCase(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
