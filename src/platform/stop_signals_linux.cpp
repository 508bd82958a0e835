#include "platform/stop_signals.h"

#include <pthread.h>
#include <unistd.h>

namespace stop_signals_detail {
volatile std::sig_atomic_t recorded = 0;
} // namespace stop_signals_detail

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
constexpr int kMostCleanups = 4;

SafePointAction safePointAction = nullptr;
sigset_t maskBeforeHold; // of the thread that holds the signals from new threads
UrgentCleanup urgentCleanups[kMostCleanups] = {};
volatile std::sig_atomic_t cleanupCount = 0;

void runUrgentCleanups() {
    for (int i = 0; i < cleanupCount; ++i)
        urgentCleanups[i]();
}

extern "C" void onStopSignal(int signal, siginfo_t* info, void*) {
    // The kernel sends SIGPIPE to the writer itself: that write fails with
    // EPIPE, and the run reports it as the write error it is.
    bool ownWrite = signal == SIGPIPE && info != nullptr && info->si_code == SI_USER &&
                    info->si_pid == ::getpid();
    if (ownWrite) return;
    if (stop_signals_detail::recorded == 0) {
        stop_signals_detail::recorded = signal;
        return;
    }
    // While the run ends on the first signal, its writes may meet a closed
    // pipe; only a signal the user sends again ends it at once.
    if (signal == SIGPIPE) return;
    runUrgentCleanups();
    endBySignal(signal);
}

} // namespace

void installStopSignals() {
    for (int signal : kStopSignals) {
        struct sigaction previous{};
        if (::sigaction(signal, nullptr, &previous) != 0) continue;
        if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction == onStopSignal) continue;
        // SIGPIPE is ignored by many a parent for its own sake; the handler
        // tells a closed pipe apart, so only a sent one stops the run.
        bool ignored = !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN;
        if (ignored && signal != SIGPIPE) continue;
        struct sigaction action{};
        action.sa_sigaction = onStopSignal;
        // No SA_RESTART: a blocking read or wait returns, so that its safe
        // point is reached.
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

int recordedStopSignal() { return stop_signals_detail::recorded; }

void setSafePointAction(SafePointAction action) { safePointAction = action; }

void stop_signals_detail::act() {
    if (safePointAction != nullptr) safePointAction();
}

void addUrgentCleanup(UrgentCleanup cleanup) {
    for (int i = 0; i < cleanupCount; ++i)
        if (urgentCleanups[i] == cleanup) return;
    if (cleanupCount < kMostCleanups) {
        urgentCleanups[cleanupCount] = cleanup;
        cleanupCount = cleanupCount + 1;
    }
}

void endBySignal(int signal) {
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal); // a signal whose default is not to end the process
}

StopSignalsHeldFromNewThreads::StopSignalsHeldFromNewThreads() {
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : kStopSignals)
        sigaddset(&stops, signal);
    ::pthread_sigmask(SIG_BLOCK, &stops, &maskBeforeHold);
}

StopSignalsHeldFromNewThreads::~StopSignalsHeldFromNewThreads() {
    ::pthread_sigmask(SIG_SETMASK, &maskBeforeHold, nullptr);
}

void forgetStopSignal() { stop_signals_detail::recorded = 0; }

void recordStopSignalForTest(int signal) { stop_signals_detail::recorded = signal; }
