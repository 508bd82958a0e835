// Stop signals: SIGINT, SIGTERM, SIGHUP, and SIGPIPE sent by another
// process, end the run the way an error does and then by the signal itself
// (exit status 128 + n). The handler only records the first one; the run
// acts on it at its next safe point, where ending is safe: a block read or
// written, a wait interrupted, a byte to the printer. A second signal ends
// the process at once, after the urgent clean-ups, which do only what a
// signal handler may (withdraw lp, remove the job file, restore the
// terminal).
//
// A SIGPIPE that this process's own write to a closed pipe caused is not a
// stop: that write fails with EPIPE and is reported as a write error.
//
// State: the recorded signal, the safe-point action and the urgent
// clean-ups. Callers: the program run (installs, acts), the input layer,
// the output descriptors, the keyboard, the printer port and the print
// queue (safe points, urgent clean-ups).
#pragma once

#include <csignal>

// Installs the handler for the stop signals; SIGINT, SIGTERM or SIGHUP
// ignored when the program started (nohup, a background job) stays ignored.
void installStopSignals();

// The recorded stop signal, 0 while none came.
int recordedStopSignal();

// What a safe point does once a signal is recorded; it ends the program
// (or returns while the program is already ending).
using SafePointAction = void (*)();
void setSafePointAction(SafePointAction action);

namespace stop_signals_detail {
extern volatile std::sig_atomic_t recorded;
void act();
} // namespace stop_signals_detail

// A place where the run may end: acts on a recorded signal.
inline void reachSafePoint() {
    if (stop_signals_detail::recorded != 0) stop_signals_detail::act();
}

// An async-signal-safe clean-up for the end by a second signal; at most a
// few are registered, each once.
using UrgentCleanup = void (*)();
void addUrgentCleanup(UrgentCleanup cleanup);

// Ends the process by the signal: its default action, unblocked, raised.
[[noreturn]] void endBySignal(int signal);

// While one lives, the stop signals are blocked in this thread, so that
// the threads it starts inherit the block: a signal then reaches the main
// thread, whose waits it must interrupt, never a helper thread that would
// leave the main thread waiting.
class StopSignalsHeldFromNewThreads {
public:
    StopSignalsHeldFromNewThreads();
    ~StopSignalsHeldFromNewThreads();
    StopSignalsHeldFromNewThreads(const StopSignalsHeldFromNewThreads&) = delete;
    StopSignalsHeldFromNewThreads& operator=(const StopSignalsHeldFromNewThreads&) = delete;
};

// Tests: forget a recorded signal (the handler stays installed).
void forgetStopSignal();

// Tests: record a signal as the handler would.
void recordStopSignalForTest(int signal);
