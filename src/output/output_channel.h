// The output channel: the single sink for every byte of a job, to the
// printer port (status checks, retry prompt, busy ticker) or to a redirected
// output (a file, or standard output). Also the console helpers that the
// prompts share.
//
// State: `outputStream` (the redirected output and its buffer) and the busy
// ticker, in one module record; resetOutputChannel() restores it (tests).
// Callers: the back ends and the font download (bytes), the prompts of every
// Part (console helpers), endProgram (closeChannel).
#pragma once

#include <string>

// Opens the redirected output or waits for a ready printer: 0 ready, 1 the
// output cannot be opened, -1 the printer did not become ready in time.
int openChannel();

// Delivers one byte, or ends the program.
void sendByte(int byte);
// Sends each byte of a zero-terminated string; the zero is not sent.
void sendString(const char* text);

// The printer retry prompt; returns when the user wants another try.
void askPrinterRetry(const char* reason);

// n backspaces, n blanks, n backspaces, by direct console output.
void eraseChars(int n);
// Carriage return, 79 blanks, carriage return, to the error stream.
void clearLine();
// A to Z become a to z; every other code is returned unchanged.
int lowerCase(int c);

// Flushes and closes the redirected output: 0 when every byte reached it,
// 1 after writing "write error for redirected output" (used at the end of
// the program).
int closeChannel();

// Tests: every job byte is appended to the sink instead of leaving the
// program; nullptr ends the capture.
void captureChannel(std::string* sink);

// Tests: forget the opened output and the ticker.
void resetOutputChannel();
