#include "output/printer_port_sink.h"

#include <string>

#include "base/console_helpers.h"
#include "base/messages.h"
#include "base/program_exit.h"
#include "base/prompt.h"
#include "base/settings.h"
#include "output/output_channel.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/printer_port.h"
#include "platform/stop_signals.h"

namespace {

constexpr const char kBusyTicker[] = "printer busy  ";
// Busy polls between two ticker characters: a character is due when the
// poll count before it exceeds this.
constexpr int16_t kTickerPolls = 10000;
constexpr long kStartupWaitSeconds = 2;

// "printer port %d" and the fragments of each problem in the status, then
// the line end.
void notePrinterProblems(int status) {
    notice("printer port %d", settings.printerPort + 1);
    if (status & kStatusTimeOut) notice(", time out");
    if (status & kStatusIoError) notice(", i/o error");
    if (!(status & kStatusSelected)) notice(", not selected");
    if (status & kStatusOutOfPaper) notice(", out of paper");
    notice("\n");
}

// The reason to ask about for a status with a problem, nullptr for none.
const char* printerProblem(int status) {
    if (status & kStatusTimeOut) return "timed out";
    if (status & kStatusIoError) return "i/o error";
    if (!(status & kStatusSelected)) return "not selected";
    if (status & kStatusOutOfPaper) return "out of paper";
    return nullptr;
}

// One busy poll: the ticker (verbosity 4 and above, on a terminal), and a
// key that asks the user what to do.
void onPrinterBusy(int16_t& busyPolls) {
    OutputChannelState& ch = outputChannel;
    if (settings.verbosity >= 4 && busyPolls++ > kTickerPolls) {
        if (liveProgress()) {
            notice("%c\b", kBusyTicker[ch.busyTickerIndex]);
            if (kBusyTicker[++ch.busyTickerIndex] == '\0') ch.busyTickerIndex = 0;
        }
        busyPolls = 0;
    }
    if (keyboard().keyWaiting()) {
        waitForKey(); // only its arrival counts
        askPrinterRetry("busy");
    }
}

void sendToPrinter(unsigned char c) {
    int16_t busyPolls = 0;
    for (;;) {
        reachSafePoint();
        int status = printerPort().status();
        if (const char* problem = printerProblem(status)) {
            askPrinterRetry(problem);
            continue;
        }
        if (status & kStatusNotBusy) break;
        onPrinterBusy(busyPolls);
    }
    int status = printerPort().print(c);
    if (printerReady(status)) return;
    // A problem the print itself reports is not retried.
    notePrinterProblems(status);
    endProgram(1);
}

class PrinterPortSink final : public ChannelSink {
public:
    bool write(const unsigned char* bytes, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i)
            sendToPrinter(bytes[i]);
        return true;
    }
    bool holdsBytes() const override { return false; }
    bool storesTextFiles() const override { return false; }
};

PrinterPortSink portSink;

} // namespace

int waitForPrinter() {
    std::string reason;
    if (!printerPort().open(settings.printerPort, reason)) {
        notice("printer port %d: %s\n", settings.printerPort + 1, reason.c_str());
        notice("print through a queue with -P@QUEUE, or into a file with -PFILE (-P for standard "
               "output)\n");
        return -1;
    }
    Clock& clock = systemClock();
    long deadline = clock.timeOfDay() + kStartupWaitSeconds;
    for (;;) {
        reachSafePoint();
        // The clock first: a ready status read after the deadline is too late.
        long now = clock.timeOfDay();
        int status = printerPort().status();
        if (now > deadline) {
            notePrinterProblems(status);
            return -1;
        }
        if (printerReady(status)) return 0;
    }
}

ChannelSink& printerPortSink() { return portSink; }
