// Runs the built smalltxt binary on a pseudo-terminal of a given size, as
// its controlling terminal and its standard output and error stream, and
// answers its prompts with scripted keys.
#pragma once

#include <string>
#include <vector>

struct TerminalRun {
    int exitCode = -1;
    std::string screen; // everything written to the terminal, CR LF as written
};

// Each key is sent once the prompt has been shown one more time than keys
// were sent so far; the run ends when the program exits.
TerminalRun runOnTerminal(const std::vector<std::string>& args, int rows, int columns,
                          const std::string& prompt = "", const std::string& keys = "",
                          const std::string& cwd = "");

// The lines a terminal shows for the text: a carriage return goes back to
// the line's start, a backspace one place, a line feed on to a new line.
std::vector<std::string> terminalLines(const std::string& screen);
