// The console: the error stream for messages and prompts, and the direct
// console output that the usage text, the prompt erasing and the prescan
// indents use.
//
// State: the active Console (the Linux one unless a test installs a fake),
// and where direct output goes, as last told by setDirectOutput.
// Callers: messages, the prompts and the prescan (run/); the option parser
// tells it where direct output goes.
#pragma once

#include <string_view>

// Where direct console output goes: standard output, or the error stream
// while the job itself goes to standard output.
enum class DirectOutput { StandardOutput, ErrorStream };

class Console {
public:
    virtual ~Console() = default;
    // Messages and prompts: the error stream, written at once.
    virtual void writeError(std::string_view text) = 0;
    // Direct console output of one character, unbuffered, to where
    // directOutput() says.
    virtual void writeDirect(char c) = 0;
    // True when direct console output reaches a terminal (the usage text
    // pages only then).
    virtual bool directIsTerminal() = 0;
    // True when the error stream reaches a terminal: only there may live
    // progress rewrite itself with backspaces.
    virtual bool errorIsTerminal() = 0;
    // The rows of the terminal that direct console output reaches (its
    // window size); 0 when that is no terminal or does not say.
    virtual int directRows() { return 0; }
};

Console& console();
// Installs a replacement (tests); nullptr restores the Linux console.
void setConsole(Console* replacement);

// Where direct console output goes from now on; standard output until told
// otherwise.
void setDirectOutput(DirectOutput where);
DirectOutput directOutput();

// True once direct console output to standard output was lost: a write
// failed, or standard output was closed at start-up.
bool directOutputFailed();

// Why a write to the error stream failed (the first that did), in the
// system's words; nullptr while none has.
const char* errorStreamFailure();
