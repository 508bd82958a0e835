// Scripted stand-ins for the platform services, and the fixture that resets
// every module state between tests.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <deque>
#include <string>

#include "base/program_exit.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "support/scoped_env.h"

// Collects the error stream and the direct console output.
class FakeConsole final : public Console {
public:
    std::string errors;
    std::string direct;
    bool terminal = false;
    bool errorTerminal = true; // live progress is shown
    void writeError(std::string_view text) override { errors.append(text); }
    void writeDirect(char c) override { direct.push_back(c); }
    bool directIsTerminal() override { return terminal; }
    bool errorIsTerminal() override { return errorTerminal; }
    int rows = 0; // the terminal's height; 0: it does not tell
    int directRows() override { return rows; }
};

// Keys come from a script; a scripted -1 is a read without a terminal.
// pollsBeforeKey counts the keyWaiting() polls that answer false before a key
// counts as waiting; a read with no key left ends the test with a failure.
class FakeKeyboard final : public Keyboard {
public:
    std::deque<int> keys;
    long pollsBeforeKey = 0; // keyWaiting() answers false this many times first
    long polls = 0;
    int reads = 0;
    int restores = 0;
    bool keyWaiting() override;
    int readKey() override;
    void restore() override { ++restores; }
};

// A clock that advances by `step` seconds on every timeOfDay() read.
class FakeClock final : public Clock {
public:
    std::time_t calendar = 662722215; // Tue Jan 01 09:30:15 1991 UTC
    long now = 1000;
    long step = 0;
    long reads = 0;
    std::time_t calendarTime() override { return calendar; }
    long timeOfDay() override {
        ++reads;
        long value = now;
        now += step;
        return value;
    }
};

// Restores every module state to its start: the settings record, the file
// list, the output channel, the reader, the back-end selection.
void resetAllState();

// Base fixture: fresh state, fakes installed, endProgram throws ProgramEnded.
class ProgramTest : public ::testing::Test {
protected:
  // A4 from nowhere, whatever the machine's PAPERSIZE and paper file say;
  // a test sets either to see its effect.
  ScopedEnvironment noPaperSize{"PAPERSIZE", nullptr};
  FakeConsole fakeConsole;
  FakeKeyboard fakeKeyboard;
  FakeClock fakeClock;
  void SetUp() override;
  void TearDown() override;
};

// Runs a statement that must end the program; yields its exit code, or -1
// when it returned instead.
#define EXIT_CODE_OF(statement)                                                                    \
    ([&]() -> int {                                                                                \
        try {                                                                                      \
            statement;                                                                             \
        } catch (const ProgramEnded& ended) {                                                      \
            return ended.code;                                                                     \
        }                                                                                          \
        return -1;                                                                                 \
    }())
