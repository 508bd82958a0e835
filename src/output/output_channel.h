// The output channel: the one buffer for every byte of a job (sendByte,
// sendString, and sendNumber, the number writer of both drivers), in front
// of one destination (a ChannelSink): a redirected output (a file, or
// standard output) or a print queue (lp's input) through a descriptor, the
// printer port (status checks, retry prompt, busy ticker), or memory in
// tests. The channel opens and closes the outputs.
//
// State: `outputChannel`, the module record: the redirected output
// (`outputStream`) with its buffer, the print queue's lp, and the busy
// ticker; resetOutputChannel() restores it (tests).
// Callers: the drivers and the font download (bytes), the page loop (the
// turn-over pause), the program run (markJobComplete, the prompts), and
// endProgram through the output end the run installs (closeChannel).
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "output/decimal_digits.h"
#include "platform/file_identity.h"
#include "platform/print_queue.h"
#include "platform/printer_port.h" // the status bits

// Bytes of the redirected output held before one write.
constexpr std::size_t kChannelBufferSize = 64 * 1024;

struct OutputChannelState {
    // The inline path of sendByte: a byte goes straight to `next` while
    // next < limit and the byte is not `textNewline`. limit == next sends
    // every byte the long way (the printer port, a full buffer, a failed or
    // abandoned job).
    unsigned char* next = nullptr;
    unsigned char* limit = nullptr;
    int textNewline = -1;        // '\n' in text mode (stored as CR LF), else -1
    int outputStream = -1;       // descriptor of the redirected output, -1 = printer port
    bool ownsStream = false;     // a named file, closed at the end (standard output is not)
    bool textJob = false;        // the job is text (ChannelJob::text)
    bool textMode = false;       // a text job to a destination of files: every LF stored as CR LF
    bool failed = false;         // a write failed and was reported
    int writeError = 0;          // errno of the failed write or close, 0 = none known
    bool jobComplete = false;    // the job was made to its end (markJobComplete)
    bool abandoned = false;      // the job is given up (abandonJob): nothing more goes out
    FileIdentity openedFile;     // the named file as opened; removed if the run fails
    bool toQueue = false;        // outputStream is the input of the print queue's lp
    PrintQueueJob queue;         // the print queue's lp while toQueue
    int16_t busyTickerIndex = 0; // next character of the ticker text, kept across bytes
    std::string* captured = nullptr; // tests: the memory the job goes to instead
};

extern OutputChannelState outputChannel;

// What the channel must know of the job it carries.
struct ChannelJob {
    bool text;        // every LF stored as CR LF; the job may go to a terminal
    bool raw;         // a print queue must pass it on unchanged
    const char* kind; // what the job is called in messages ("PCL")
};

// Opens the redirected output, starts the print queue (an output name that
// begins with "@") or waits for a ready printer: 0 ready, 1 the output cannot
// be opened (or is one of the input files, or a terminal for a job that is
// not text, or lp cannot be started), -1 the printer did not become ready in
// time.
int openChannel(const ChannelJob& job);

// Everything sendByte does not do inline.
void sendByteSlowly(unsigned char byte);

// Delivers one byte, or ends the program.
inline void sendByte(int byte) {
    auto c = static_cast<unsigned char>(byte);
    OutputChannelState& channel = outputChannel;
    if (channel.next < channel.limit && c != channel.textNewline) {
        *channel.next++ = c;
        return;
    }
    sendByteSlowly(c);
}

// Everything sendBytes does not do inline: a text-mode output, a full
// buffer, the printer port, a capture.
void sendBytesSlowly(const char* bytes, std::size_t count);

// Delivers count bytes at once, exactly as count calls of sendByte would.
inline void sendBytes(const char* bytes, std::size_t count) {
    OutputChannelState& channel = outputChannel;
    if (channel.textNewline < 0 && static_cast<std::size_t>(channel.limit - channel.next) >= count) {
        std::memcpy(channel.next, bytes, count);
        channel.next += count;
        return;
    }
    sendBytesSlowly(bytes, count);
}

// sendBytes for bytes known to hold no LF, which text mode need not look at.
inline void sendPlainBytes(const char* bytes, std::size_t count) {
    assert(std::memchr(bytes, '\n', count) == nullptr);
    OutputChannelState& channel = outputChannel;
    if (static_cast<std::size_t>(channel.limit - channel.next) >= count) {
        std::memcpy(channel.next, bytes, count);
        channel.next += count;
        return;
    }
    sendBytesSlowly(bytes, count);
}

// A line end: LF, stored as CR LF in text mode.
inline void sendLineEnd() {
    OutputChannelState& channel = outputChannel;
    if (channel.limit - channel.next >= 2) {
        if (channel.textMode) *channel.next++ = '\r';
        *channel.next++ = '\n';
        return;
    }
    sendByte('\n');
}

// Room for a command of at most `count` bytes written straight into the
// buffer, or nullptr when its bytes must take sendBytes. The caller writes
// no LF there (text mode stores LF as CR LF) and ends with channelWritten.
inline unsigned char* channelRoom(std::size_t count) {
    OutputChannelState& channel = outputChannel;
    return static_cast<std::size_t>(channel.limit - channel.next) >= count ? channel.next
                                                                           : nullptr;
}
inline void channelWritten(unsigned char* end) {
    assert(end >= outputChannel.next && end <= outputChannel.limit);
    outputChannel.next = end;
}

// Sends each byte of a zero-terminated string; the zero is not sent.
inline void sendString(const char* text) {
    sendBytes(text, std::strlen(text));
}

// A string literal without LF, its length known at compile time.
template <std::size_t Size>
inline void sendLiteral(const char (&text)[Size]) {
    sendPlainBytes(text, Size - 1);
}

// sendNumber for the numbers its inline path does not take.
void sendNumberSlowly(long value, int width, char fill, int base);

// Field widths the inline path of sendNumber pads to.
constexpr int kInlineFieldWidth = 8;

// The one number writer of both drivers: the digits of value in base (2 to
// 36, lower-case letters), a minus sign when negative, right-aligned in a
// field of width padded with fill; a longer number takes more room.
inline void sendNumber(long value, int width = 0, char fill = ' ', int base = 10) {
    if (base == 10 && decimal_digits::inTable(value) && width <= kInlineFieldWidth) {
        // Room for the widest padding and a whole digit slot.
        if (unsigned char* out = channelRoom(kInlineFieldWidth + sizeof(decimal_digits::Slot))) {
            std::memset(out, fill, kInlineFieldWidth);
            int length = decimal_digits::kSlots[value - decimal_digits::kFirst].length;
            if (width > length) out += width - length;
            channelWritten(decimal_digits::putDigits(out, value));
            return;
        }
    }
    sendNumberSlowly(value, width, fill, base);
}

// The printer's "ready": selected, and no time-out, I/O error or paper out.
constexpr bool printerReady(int status) {
    return (status & kStatusProblems) == 0 && (status & kStatusSelected) != 0;
}

// The questions about the printer, which the run asks the user and
// installs here: whether to try again after a problem (it returns when the
// user wants another try and ends the run otherwise), and the pause in
// which the operator turns the printed stack over. Until installed, a
// problem ends the run with 1 and the pause is none.
struct PrinterPrompts {
    void (*retry)(const char* reason);
    void (*turnOver)();
};
void installPrinterPrompts(const PrinterPrompts& prompts);

// The printer retry prompt; returns when the user wants another try.
void askPrinterRetry(const char* reason);
// The turn-over pause between the odd and the even sides.
void askTurnOver();

// The job has been made to its end: only a complete job goes to the print
// queue.
void markJobComplete();

// Gives the job up, at a stop signal or when it has no page: nothing more of
// it goes out, what is still buffered is dropped, a print queue's lp is
// stopped before its input ends (nothing is submitted), and a job file that
// the run created or emptied is removed when the channel closes.
void abandonJob();

// Flushes and closes the redirected output at the end of a run that ends
// with `code`: 0 when every byte reached it, 1 after a write error (named
// with the output and the system's reason) or a print queue failure. A
// complete job (markJobComplete; its run may still end with 1 for an input
// it left out) is handed to the print queue, any other job withdrawn; a
// named regular file of an incomplete job of a run that does not end with 0
// is removed, so no truncated job is left to print. Used by endProgram.
int closeChannel(int code);

// Hands what the buffer holds to its destination now.
void flushChannel();

// Tests: the job goes to memory, appended to bytes unchanged (no LF becomes
// CR LF), through the same buffer and inline paths as to a file; openChannel
// opens nothing. What the buffer holds reaches bytes at flushChannel, at
// closeChannel and when the capture ends (nullptr). A write that would take
// bytes past most fails as on a full disk (ENOSPC).
void captureChannel(std::string* bytes, std::size_t most = SIZE_MAX);

// Tests: forget the opened output and the ticker.
void resetOutputChannel();
