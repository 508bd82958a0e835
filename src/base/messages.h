// Console messages: the one way a message reaches the error stream.
//
// State: none. Callers: every module that writes a message or a prompt.
#pragma once

#include <string>
#include <string_view>

#if defined(__GNUC__)
#define SMALLTXT_PRINTF(a, b) __attribute__((format(printf, a, b)))
#else
#define SMALLTXT_PRINTF(a, b)
#endif

// A message shown only when verbosity is not 0.
void notice(const char* format, ...) SMALLTXT_PRINTF(1, 2);
// A message shown whatever verbosity is.
void report(const char* format, ...) SMALLTXT_PRINTF(1, 2);
// A name or value as a message shows it: control bytes escaped ("\n",
// "\r", "\t", others as "\033"), so that none reaches the terminal raw.
std::string shown(std::string_view text);

// Direct console output of a text, character by character.
void writeDirectText(const char* text);
