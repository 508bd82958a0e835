// Prompts: a text on the error stream answered by one key read without
// echo. The one place that reads a key to answer, and that ends the run
// when there is no terminal to answer from.
//
// State: none of its own (the keyboard keeps the terminal's).
// Callers: the usage text pager ("more"), the column composer (abort), the
// sheet sequencing (turn-over), the output channel (printer retry, and the
// key that interrupts a busy wait).
#pragma once

#include <string_view>

// Waits for one key and returns its code, 0 to 255. Without a terminal to
// answer from it writes "no terminal to answer\n" and ends the program with
// code 1.
int waitForKey();

// No key stops the run: every answer is returned.
constexpr int kNoStopKey = -1;

// Asks one question: writes the prompt to the error stream (whatever
// verbosity is), waits for a key and lower-cases it. The stop key clears the
// line and ends the program with code 0, a stop the user asked for; any
// other key erases the prompt by its own length (direct console output) and
// is returned.
int askKey(std::string_view prompt, int stopKey = kNoStopKey);

// A pause rather than a question: writes the prompt, waits for any key and
// clears the line.
void pauseForKey(std::string_view prompt);
