#include "base/program_exit.h"

#include <cstdio>
#include <cstdlib>

#include "base/messages.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/stop_signals.h"

namespace {

void (*exitHandler)() = nullptr;
OutputEnd outputEnd;

// A run that a stop signal ended ends by that signal, so that its parent
// sees it; every other run with its code.
[[noreturn]] void exitProcess(int code) {
    int signal = recordedStopSignal();
    if (signal != 0 && code == 128 + signal) endBySignal(signal);
    std::exit(code);
}

Terminator terminator = exitProcess;

// True while endProgram runs: a safe point reached in its clean-up (a wait
// for lp, a flush) leaves the end to it.
bool ending = false;

void endAtSafePoint() {
    if (!ending) endProgram(1);
}

} // namespace

void installExitHandler(void (*handler)()) { exitHandler = handler; }

void installOutputEnd(const OutputEnd& end) { outputEnd = end; }

void setTerminator(Terminator replacement) {
    terminator = replacement != nullptr ? replacement : exitProcess;
}

void throwProgramEnded(int code) { throw ProgramEnded{code}; }

void installStopSignalEnd() {
    setSafePointAction(endAtSafePoint);
    installStopSignals();
}

void endProgram(int code) {
    ending = true;
    // A stop signal ends the run as an error does: the job is withdrawn.
    if (recordedStopSignal() != 0 && outputEnd.abandon != nullptr) outputEnd.abandon();
    if (exitHandler != nullptr) exitHandler();
    keyboard().restore();
    // A job that did not reach its file or pipe whole is never a success.
    // The usage text and the other direct output are output like the job.
    if (directOutputFailed()) {
        notice("write error for standard output\n");
        code = 1;
    }
    if (outputEnd.close != nullptr && outputEnd.close(code) != 0) code = 1;
    std::fflush(stdout);
    std::fflush(stderr);
    if (int signal = recordedStopSignal(); signal != 0) code = 128 + signal;
    ending = false;
    terminator(code);
    std::abort(); // a terminator that returns is a fault of its own
}
