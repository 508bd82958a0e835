#include "output/output_channel.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

#include "base/console_helpers.h"
#include "base/file_entry.h"
#include "base/messages.h"
#include "base/program_exit.h"
#include "base/prompt.h"
#include "base/settings.h"
#include "platform/clock.h"
#include "platform/file_identity.h"
#include "platform/keyboard.h"
#include "platform/output_file.h"
#include "platform/print_queue.h"
#include "platform/printer_port.h"
#include "output/descriptor_sink.h"
#include "output/memory_sink.h"
#include "output/printer_port_sink.h"
#include "output/queue_job.h"
#include "platform/standard_streams.h"
#include "platform/stop_signals.h"
#include "text/line_reader.h"

OutputChannelState outputChannel;

namespace {

unsigned char channelBuffer[kChannelBufferSize];
DescriptorSink descriptorSink;
MemorySink memorySink;

// Where the buffer goes: a test's memory, the opened file, standard output
// or lp's input, else the printer port.
ChannelSink& destination() {
    const OutputChannelState& ch = outputChannel;
    if (ch.captured != nullptr) return memorySink;
    if (ch.outputStream >= 0) return descriptorSink;
    return printerPortSink();
}

// The buffer is open to the inline path exactly while its destination
// lets bytes wait there and the job goes on; a text job is stored as a
// text file where the destination keeps files.
void armFastPath() {
    OutputChannelState& ch = outputChannel;
    if (ch.next == nullptr) ch.next = channelBuffer;
    const ChannelSink& to = destination();
    bool open = to.holdsBytes() && !ch.failed && !ch.abandoned;
    ch.limit = open ? channelBuffer + kChannelBufferSize : ch.next;
    ch.textMode = ch.textJob && to.storesTextFiles();
    ch.textNewline = ch.textMode ? '\n' : -1;
}

// ---- redirected output

// What the write error calls the output: the name the user gave it.
std::string outputLabel() {
    const std::string name = shown(settings.outputName);
    if (outputChannel.toQueue) {
        return name.size() > 1 ? "print queue " + name.substr(1) : "the default print queue";
    }
    if (name == "stdout") return "standard output";
    return "redirected output " + name;
}

// The write error, once, with the output and the system's reason.
void noteWriteError() {
    OutputChannelState& ch = outputChannel;
    if (ch.failed) return;
    ch.failed = true;
    armFastPath();
    const char* reason = std::strerror(ch.writeError != 0 ? ch.writeError : EIO);
    notice("write error for %s: %s\n", outputLabel().c_str(), reason);
}

[[noreturn]] void redirectedWriteFailed() {
    noteWriteError();
    endProgram(1);
}

bool writeBuffered() {
    // Every block written is a place where a stop signal ends the run.
    reachSafePoint();
    OutputChannelState& ch = outputChannel;
    auto used = static_cast<std::size_t>(ch.next - channelBuffer);
    ch.next = channelBuffer;
    if (used == 0 || destination().write(channelBuffer, used)) return true;
    ch.writeError = errno;
    return false;
}

void putBuffered(unsigned char c) {
    OutputChannelState& ch = outputChannel;
    if (ch.next == channelBuffer + kChannelBufferSize && !writeBuffered()) redirectedWriteFailed();
    *ch.next++ = c;
}

// An output that is one of the inputs would be emptied (or grow while it is
// read) before the job is done.
bool outputIsAnInput(const FileIdentity& output) {
    if (!output.known || !output.regular) return false;
    for (const FileEntry* entry = inputFiles.first; entry != nullptr; entry = entry->next) {
        if (sameFile(output, identifyPath(entry->name))) return true;
    }
    bool readsStandardInput = inputFiles.first == nullptr && reading.inputStream != nullptr;
    return readsStandardInput && sameFile(output, identifyStandardInput());
}

// Output goes to the descriptor from now on; a job byte for byte, a text
// job as a text file.
void useOutputStream(int fd, bool owned, const ChannelJob& job) {
    ignoreBrokenPipe();
    OutputChannelState& ch = outputChannel;
    ch.outputStream = fd;
    ch.ownsStream = owned;
    ch.textJob = job.text;
    armFastPath();
}

int openRedirected(const ChannelJob& job) {
    const std::string& name = settings.outputName;
    bool toStandardOutput = name == "stdout";
    // Its /dev/null would swallow the job.
    if (toStandardOutput && standardDescriptorWasClosed(kStandardOutputFd)) {
        notice("redirection: standard output is closed\n");
        return 1;
    }
    // A job that is not text is binary: on a screen it is garbage, and the
    // printer never sees it.
    if (toStandardOutput && !job.text && isTerminal(kStandardOutputFd)) {
        notice("not writing a %s job to a terminal: redirect it, or use -PFILE or -P@QUEUE\n",
               job.kind);
        return 1;
    }
    FileIdentity target = toStandardOutput ? identifyStandardOutput() : identifyPath(name);
    if (outputIsAnInput(target)) {
        notice("redirection: %s is an input file\n", shown(name).c_str());
        return 1;
    }
    int fd = toStandardOutput ? kStandardOutputFd : openOutputFile(name.c_str());
    if (fd < 0) {
        const char* reason = std::strerror(errno);
        notice("redirection: open failed for %s: %s\n", shown(name).c_str(), reason);
        return 1;
    }
    if (!toStandardOutput) {
        outputChannel.openedFile = identifyDescriptor(fd);
        setUrgentRemoval(settings.outputName.c_str());
    }
    useOutputStream(fd, !toStandardOutput, job);
    return 0;
}

// ---- print queue

int openPrintQueue(const ChannelJob& job) {
    OutputChannelState& ch = outputChannel;
    if (startQueueJob(job, ch.queue) != 0) return 1;
    ch.toQueue = true;
    useOutputStream(ch.queue.input, false, job);
    return 0;
}

// Ends lp: a complete job is submitted, any other withdrawn. False when lp
// failed, which is reported.
bool endPrintQueue(bool submit) {
    OutputChannelState& ch = outputChannel;
    PrintQueueResult result = submit ? closePrintQueue(ch.queue) : cancelPrintQueue(ch.queue);
    ch.toQueue = false;
    return queueJobEnded(result, submit);
}

} // namespace

int openChannel(const ChannelJob& job) {
    if (outputChannel.captured != nullptr) return 0;
    const std::string& name = settings.outputName;
    if (name.empty()) return waitForPrinter();
    return name[0] == '@' ? openPrintQueue(job) : openRedirected(job);
}

void sendByteSlowly(unsigned char c) {
    OutputChannelState& ch = outputChannel;
    if (ch.abandoned) return;
    if (ch.failed) redirectedWriteFailed();
    if (c == '\n' && ch.textMode) putBuffered('\r');
    putBuffered(c);
    // The printer port takes every byte as it comes.
    if (!destination().holdsBytes() && !writeBuffered()) redirectedWriteFailed();
}

void sendNumberSlowly(long value, int width, char fill, int base) {
    char digits[65]; // a sign and the 64 binary digits of the longest long
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, base);
    (void)error; // the field holds any long in any base
    for (long n = end - digits; n < width; ++n)
        sendByte(fill);
    for (const char* p = digits; p != end; ++p)
        sendByte(*p);
}

void sendBytesSlowly(const char* bytes, std::size_t count) {
    OutputChannelState& ch = outputChannel;
    const char* end = bytes + count;
    while (bytes < end) {
        // Whole stretches without an LF are copied while the buffer has room.
        auto room = static_cast<std::size_t>(ch.limit - ch.next);
        const char* stop = end - bytes > static_cast<std::ptrdiff_t>(room) ? bytes + room : end;
        if (ch.textMode && stop > bytes) {
            const void* newline = std::memchr(bytes, '\n', static_cast<std::size_t>(stop - bytes));
            if (newline != nullptr) stop = static_cast<const char*>(newline);
        }
        if (stop > bytes) {
            std::memcpy(ch.next, bytes, static_cast<std::size_t>(stop - bytes));
            ch.next += stop - bytes;
            bytes = stop;
        }
        if (bytes < end) sendByte(static_cast<unsigned char>(*bytes++));
    }
}

namespace {

[[noreturn]] void endAtPrinterProblem(const char*) { endProgram(1); }

void noTurnOverPause() {}

PrinterPrompts printerPrompts{endAtPrinterProblem, noTurnOverPause};

} // namespace

void installPrinterPrompts(const PrinterPrompts& prompts) { printerPrompts = prompts; }

void askPrinterRetry(const char* reason) { printerPrompts.retry(reason); }

void askTurnOver() { printerPrompts.turnOver(); }

void markJobComplete() { outputChannel.jobComplete = true; }

void abandonJob() {
    OutputChannelState& ch = outputChannel;
    ch.abandoned = true;
    ch.jobComplete = false;
    ch.next = channelBuffer;
    armFastPath();
}

namespace {

// An abandoned job: lp stopped before its input ends, the file closed and
// removed; nothing is flushed and no write error is news any more.
void closeAbandoned() {
    OutputChannelState& ch = outputChannel;
    if (ch.toQueue) endPrintQueue(false);
    if (ch.ownsStream) {
        closeDescriptor(ch.outputStream);
        removeOutputFile(settings.outputName, ch.openedFile);
    }
}

} // namespace

int closeChannel(int code) {
    OutputChannelState& ch = outputChannel;
    setUrgentRemoval(nullptr);
    if (recordedStopSignal() != 0) abandonJob();
    if (ch.captured != nullptr && !ch.abandoned && !ch.failed && !writeBuffered()) noteWriteError();
    if (ch.outputStream < 0) return ch.failed ? 1 : 0;
    if (ch.abandoned) {
        closeAbandoned();
        ch.outputStream = -1;
        ch.ownsStream = false;
        armFastPath();
        return 0;
    }
    bool ok = !ch.failed && writeBuffered();
    if (!ok) noteWriteError();
    if (ch.toQueue) {
        // A complete job is printed even when the run ends with 1 for an
        // input it had to leave out; any other job is withdrawn, also when
        // a stop signal came while the job was flushed.
        if (!endPrintQueue(ok && ch.jobComplete && recordedStopSignal() == 0)) ok = false;
    } else if (ch.ownsStream && !closeDescriptor(ch.outputStream) && ok) {
        ch.writeError = errno;
        noteWriteError();
        ok = false;
    }
    // A truncated job left in a file would be printed later as if whole; a
    // stop signal that came while it was flushed gives it up too.
    bool givenUp = !ok || (code != 0 && !ch.jobComplete) || recordedStopSignal() != 0;
    if (givenUp && ch.ownsStream)
        removeOutputFile(settings.outputName, ch.openedFile);
    ch.outputStream = -1;
    ch.ownsStream = false;
    armFastPath();
    return ok ? 0 : 1;
}

void flushChannel() {
    const OutputChannelState& ch = outputChannel;
    if (ch.failed || ch.abandoned) return;
    if (!writeBuffered()) noteWriteError();
}

void captureChannel(std::string* bytes, std::size_t most) {
    // What the buffer holds belongs to the destination it was meant for.
    flushChannel();
    memorySink.bytes = bytes;
    memorySink.most = most;
    outputChannel.captured = bytes;
    armFastPath();
}

void resetOutputChannel() {
    OutputChannelState& ch = outputChannel;
    if (ch.toQueue) cancelPrintQueue(ch.queue);
    if (ch.ownsStream && ch.outputStream >= 0) closeDescriptor(ch.outputStream);
    ch = OutputChannelState{};
    armFastPath();
}
