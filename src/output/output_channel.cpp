#include "output/output_channel.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/console.h"
#include "run/messages.h"
#include "run/program_exit.h"
#include "run/settings.h"

// Redirected output only for now; the printer port path comes with the
// port driver.
namespace {

struct ChannelState {
    int fd = -1;           // the redirected output, -1 = none
    bool ownsFd = false;   // a named file (standard output is not closed)
    bool textMode = false; // PostScript: LF stored as CR LF
    bool failed = false;
    std::size_t used = 0;
    char buffer[64 * 1024];
    std::string* sink = nullptr;
};

ChannelState channel;

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

[[noreturn]] void writeFailed() {
    channel.failed = true;
    notice("write error for redirected output");
    endProgram(1);
}

void flushBuffer() {
    if (channel.used == 0) return;
    std::size_t used = channel.used;
    channel.used = 0;
    if (!writeAll(channel.fd, channel.buffer, used)) writeFailed();
}

void putBuffered(char c) {
    if (channel.used == sizeof channel.buffer) flushBuffer();
    channel.buffer[channel.used++] = c;
}

} // namespace

int openChannel() {
    if (channel.sink != nullptr) return 0;
    if (settings.outputName.empty()) {
        notice("printer port %d: printer port output is not built yet\n", settings.printerPort + 1);
        return -1;
    }
    std::signal(SIGPIPE, SIG_IGN);
    channel.textMode = settings.psMode != 0;
    if (settings.outputName == "stdout") {
        channel.fd = STDOUT_FILENO;
        channel.ownsFd = false;
        return 0;
    }
    int fd = ::open(settings.outputName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        notice("redirection: open failed for %s\n", settings.outputName.c_str());
        return 1;
    }
    channel.fd = fd;
    channel.ownsFd = true;
    return 0;
}

void sendByte(int byte) {
    char c = static_cast<char>(byte);
    if (channel.sink != nullptr) {
        channel.sink->push_back(c);
        return;
    }
    if (channel.fd < 0) return;
    if (c == '\n' && channel.textMode) putBuffered('\r');
    putBuffered(c);
}

void sendString(const char* text) {
    for (; *text != '\0'; ++text) sendByte(static_cast<unsigned char>(*text));
}

void askPrinterRetry(const char*) {}

void eraseChars(int n) {
    for (int i = 0; i < n; ++i) console().writeDirect('\b');
    for (int i = 0; i < n; ++i) console().writeDirect(' ');
    for (int i = 0; i < n; ++i) console().writeDirect('\b');
}

void clearLine() {
    report("\r%79s\r", "");
}

int lowerCase(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

int closeChannel() {
    if (channel.fd < 0 || channel.failed) return channel.failed ? 1 : 0;
    int fd = channel.fd;
    bool ok = true;
    if (channel.used > 0) ok = writeAll(fd, channel.buffer, channel.used);
    channel.used = 0;
    channel.fd = -1;
    if (channel.ownsFd && ::close(fd) != 0) ok = false;
    if (!ok) {
        channel.failed = true;
        notice("write error for redirected output");
        return 1;
    }
    return 0;
}

void captureChannel(std::string* sink) { channel.sink = sink; }

void resetOutputChannel() {
    if (channel.ownsFd && channel.fd >= 0) ::close(channel.fd);
    channel.fd = -1;
    channel.ownsFd = false;
    channel.textMode = false;
    channel.failed = false;
    channel.used = 0;
    channel.sink = nullptr;
}
