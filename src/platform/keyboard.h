// Keys for the prompts: a poll that never waits, and one key read without
// echo, both from the controlling terminal, never from standard input.
//
// State: the active Keyboard (the terminal unless a test installs a fake),
// and the terminal's saved settings, restored at every end of the program
// and when SIGINT, SIGTERM or SIGHUP ends it.
// Callers: the prompts (run/prompt), the column composer's abort poll and
// the output channel's busy wait (keyWaiting).
#pragma once

#include <memory>
#include <string>

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // True when a key is waiting; never waits. Without a terminal: false.
    virtual bool keyWaiting() = 0;
    // Waits for one key and returns its code (0 to 255), or -1 when there is
    // no terminal to read it from (none, or it was hung up).
    virtual int readKey() = 0;
    // Puts the terminal back as it was found.
    virtual void restore() = 0;
};

Keyboard& keyboard();
// Installs a replacement (tests); nullptr restores the terminal keyboard.
void setKeyboard(Keyboard* replacement);

// A keyboard on the terminal device at `ttyPath` ("/dev/tty" for the real
// one); tests drive a pseudo-terminal this way.
std::unique_ptr<Keyboard> makeTerminalKeyboard(const std::string& ttyPath);
