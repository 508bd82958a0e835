// Keys for the prompts: a poll that never waits, and one key read without
// echo, both from the controlling terminal, never from standard input.
//
// State: the active Keyboard (the terminal unless a test installs a fake),
// and the terminal's saved settings, restored at every end of the program,
// also when a second stop signal ends it at once (platform/stop_signals).
// Callers: the prompts (run/prompt), the column composer's abort poll and
// the output channel's busy wait (keyWaiting).
#pragma once

#include <cstdint>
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
    // False once no key can ever come (there is no terminal): the poll
    // before every line is then one load, not a call.
    bool mayHaveKeys() const { return mayHaveKeys_; }

protected:
    bool mayHaveKeys_ = true;
};

// How often the terminal keyboard really asks the terminal: the column
// composer polls before every line (half a million times a second), and each
// real check costs three system calls. An answer of "no key" holds for
// kIntervalNs; a key typed meanwhile is seen by the first poll after it,
// at most one interval (plus one line) later. A check that found a key, or a
// key read, makes the next poll real again, so a prompt's keys never wait.
// Even the clock is read only on every kPollsPerClockRead-th poll: polls
// come a line apart, and reading it cost more than the rest of the poll.
class KeyPollThrottle {
public:
    static constexpr int64_t kIntervalNs = 10'000'000; // 10 ms
    static constexpr int kPollsPerClockRead = 16;

    // Whether the poll at `nowNs` (a monotonic clock) must ask the terminal;
    // a true answer starts a new interval.
    bool due(int64_t nowNs) {
        if (fresh_ || nowNs - lastNs_ >= kIntervalNs || nowNs < lastNs_) {
            fresh_ = false;
            lastNs_ = nowNs;
            return true;
        }
        return false;
    }
    // Whether the poll must read the clock for due(); without it the answer
    // "no key" holds.
    bool clockDue() {
        if (!fresh_ && ++pollsUnread_ < kPollsPerClockRead) return false;
        pollsUnread_ = 0;
        return true;
    }
    // The next poll asks the terminal, whatever the time.
    void expire() { fresh_ = true; }

private:
    int64_t lastNs_ = 0;
    int pollsUnread_ = 0;
    bool fresh_ = true;
};

Keyboard& keyboard();
// Installs a replacement (tests); nullptr restores the terminal keyboard.
void setKeyboard(Keyboard* replacement);

// A keyboard on the terminal device at `ttyPath` ("/dev/tty" for the real
// one); tests drive a pseudo-terminal this way.
std::unique_ptr<Keyboard> makeTerminalKeyboard(const std::string& ttyPath);
