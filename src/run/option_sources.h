// Option sources besides the command line: option strings (SMALLTXT and
// configuration lines), user-defined arguments from "smalltxt.cfg", and the
// usage hint.
//
// State: none kept between calls; the configuration file is read afresh
// from its beginning for every word looked up.
// Callers: the program run (SMALLTXT), the option parser (unknown words).
#pragma once

#include <string>

#include "platform/text_file.h"

// Applies every blank-separated word of text (changed in place); on the
// first bad word it reports it with the source name and ends the program.
void parseOptionString(char* text, const char* sourceName, int allowUserArguments);

// Looks the word up as a user-defined argument: 0 when a configuration line
// of that name was found and applied, 1 when not. The file is the one in the
// -D directory once that is given; else the first readable of ./smalltxt.cfg,
// the program directory's, $XDG_CONFIG_HOME/smalltxt/smalltxt.cfg
// (~/.config/... when unset) and the system's, /etc/smalltxt.cfg.
int lookupUserArgument(const char* word);

// Tests: the system's configuration file is this one instead; nullptr
// restores /etc/smalltxt.cfg.
void setSystemConfigFile(const char* path);

// Reads one line of a text-mode stream into line, whole at any length (a
// cut line would change what its last word means): 0 when it stopped at the
// end of the stream, nonzero at a line feed.
int readWholeLine(std::string& line, InputFile& stream);

// Writes the usage hint and ends the program (exit code 1: nothing was
// printed because of a mistyped option).
[[noreturn]] void exitWithUsageHint();
