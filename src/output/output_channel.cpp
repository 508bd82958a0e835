#include "output/output_channel.h"

#include <charconv>
#include <string>

#include "platform/clock.h"
#include "platform/file_identity.h"
#include "platform/keyboard.h"
#include "platform/output_file.h"
#include "platform/printer_port.h"
#include "platform/standard_streams.h"
#include "run/console_helpers.h"
#include "run/file_list.h"
#include "run/messages.h"
#include "run/program_exit.h"
#include "run/prompt.h"
#include "run/settings.h"

OutputChannelState outputChannel;

namespace {

unsigned char channelBuffer[kChannelBufferSize];

constexpr const char kBusyTicker[] = "printer busy  ";
// Busy polls between two ticker characters: a character is due when the
// poll count before it exceeds this.
constexpr int16_t kTickerPolls = 10000;
constexpr long kStartupWaitSeconds = 2;

// The buffer is open to the inline path exactly while bytes go to a
// redirected output and no capture is active.
void armFastPath() {
    OutputChannelState& ch = outputChannel;
    if (ch.next == nullptr) ch.next = channelBuffer;
    bool open = ch.outputStream >= 0 && ch.sink == nullptr && !ch.failed;
    ch.limit = open ? channelBuffer + kChannelBufferSize : ch.next;
    ch.textNewline = ch.textMode ? '\n' : -1;
}

// ---- redirected output

[[noreturn]] void redirectedWriteFailed() {
    outputChannel.failed = true;
    armFastPath();
    notice("write error for redirected output");
    endProgram(1);
}

bool writeBuffered() {
    OutputChannelState& ch = outputChannel;
    auto used = static_cast<std::size_t>(ch.next - channelBuffer);
    ch.next = channelBuffer;
    return used == 0 || writeDescriptor(ch.outputStream, channelBuffer, used);
}

void putRedirected(unsigned char c) {
    OutputChannelState& ch = outputChannel;
    if (ch.next == channelBuffer + kChannelBufferSize && !writeBuffered()) redirectedWriteFailed();
    *ch.next++ = c;
}

// An output that is one of the inputs would be emptied (or grow while it is
// read) before the job is done.
bool outputIsAnInput(const FileIdentity& output) {
    if (!output.known || !output.regular) return false;
    for (const FileEntry* entry = settings.fileList; entry != nullptr; entry = entry->next) {
        if (sameFile(output, identifyPath(entry->name))) return true;
    }
    bool readsStandardInput = settings.fileList == nullptr && settings.inputStream != nullptr;
    return readsStandardInput && sameFile(output, identifyStandardInput());
}

int openRedirected() {
    const std::string& name = settings.outputName;
    bool toStandardOutput = name == "stdout";
    // Its /dev/null would swallow the job.
    if (toStandardOutput && standardDescriptorWasClosed(kStandardOutputFd)) {
        notice("redirection: standard output is closed\n");
        return 1;
    }
    FileIdentity target = toStandardOutput ? identifyStandardOutput() : identifyPath(name);
    if (outputIsAnInput(target)) {
        notice("redirection: %s is an input file\n", name.c_str());
        return 1;
    }
    int fd = toStandardOutput ? kStandardOutputFd : openOutputFile(name.c_str());
    if (fd < 0) {
        notice("redirection: open failed for %s\n", name.c_str());
        return 1;
    }
    ignoreBrokenPipe();
    OutputChannelState& ch = outputChannel;
    ch.outputStream = fd;
    ch.ownsStream = !toStandardOutput;
    // PCL goes out byte for byte; PostScript is written as a text file.
    ch.textMode = settings.psMode != 0;
    armFastPath();
    return 0;
}

// ---- printer port

// "printer port %d" and the fragments of each problem in the status; no
// line end.
void notePrinterProblems(int status) {
    notice("printer port %d", settings.printerPort + 1);
    if (status & kStatusTimeOut) notice(", time out");
    if (status & kStatusIoError) notice(", i/o error");
    if (!(status & kStatusSelected)) notice(", not selected");
    if (status & kStatusOutOfPaper) notice(", out of paper");
}

// The start-up wait: up to two seconds (three with the clock's resolution)
// for a printer without problems; a busy one passes.
int waitForPrinter() {
    std::string reason;
    if (!printerPort().open(settings.printerPort, reason)) {
        notice("printer port %d: %s\n", settings.printerPort + 1, reason.c_str());
        return -1;
    }
    Clock& clock = systemClock();
    long deadline = clock.timeOfDay() + kStartupWaitSeconds;
    for (;;) {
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

// The reason to ask about for a status with a problem, nullptr for none.
const char* printerProblem(int status) {
    if (status & kStatusTimeOut) return "timed out";
    if (status & kStatusIoError) return "i/o error";
    if (!(status & kStatusSelected)) return "not selected";
    if (status & kStatusOutOfPaper) return "out of paper";
    return nullptr;
}

// One busy poll: the ticker (verbosity 4 and above), and a key that asks
// the user what to do.
void onPrinterBusy(int16_t& busyPolls) {
    OutputChannelState& ch = outputChannel;
    if (settings.verbosity >= 4 && busyPolls++ > kTickerPolls) {
        notice("%c\b", kBusyTicker[ch.busyTickerIndex]);
        if (kBusyTicker[++ch.busyTickerIndex] == '\0') ch.busyTickerIndex = 0;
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

} // namespace

int openChannel() {
    if (outputChannel.sink != nullptr) return 0;
    if (!settings.outputName.empty()) return openRedirected();
    return waitForPrinter();
}

void sendByteSlowly(unsigned char c) {
    OutputChannelState& ch = outputChannel;
    if (ch.sink != nullptr) {
        ch.sink->push_back(static_cast<char>(c));
        return;
    }
    if (ch.outputStream < 0) {
        sendToPrinter(c);
        return;
    }
    if (ch.failed) redirectedWriteFailed();
    if (c == '\n' && ch.textMode) putRedirected('\r');
    putRedirected(c);
}

void sendNumber(long value, int width, char fill, int base) {
    char digits[65]; // a sign and the 64 binary digits of the longest long
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, base);
    (void)error; // the field holds any long in any base
    for (long n = end - digits; n < width; ++n)
        sendByte(fill);
    for (const char* p = digits; p != end; ++p)
        sendByte(*p);
}

void sendString(const char* text) {
    for (; *text != '\0'; ++text) sendByte(static_cast<unsigned char>(*text));
}

void askPrinterRetry(const char* reason) {
    // Quiet, a printer problem ends the run without asking.
    if (settings.verbosity == 0) {
        clearLine();
        endProgram(0);
    }
    constexpr std::size_t kReasonLimit = 20; // characters of the reason shown
    std::string prompt =
        "*** printer " + std::string(reason).substr(0, kReasonLimit) + ", try again ? [y] ";
    askKey(prompt, 'n');
}

int closeChannel() {
    OutputChannelState& ch = outputChannel;
    if (ch.outputStream < 0) return ch.failed ? 1 : 0;
    bool ok = !ch.failed && writeBuffered();
    if (ch.ownsStream && !closeDescriptor(ch.outputStream)) ok = false;
    ch.outputStream = -1;
    ch.ownsStream = false;
    armFastPath();
    if (!ok && !ch.failed) {
        ch.failed = true;
        notice("write error for redirected output");
    }
    return ok ? 0 : 1;
}

void captureChannel(std::string* sink) {
    outputChannel.sink = sink;
    armFastPath();
}

void resetOutputChannel() {
    OutputChannelState& ch = outputChannel;
    if (ch.ownsStream && ch.outputStream >= 0) closeDescriptor(ch.outputStream);
    ch = OutputChannelState{};
    armFastPath();
}
