#include "platform/console.h"

#include <cerrno>
#include <cstring>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/output_file.h"
#include "platform/standard_streams.h"

namespace {

DirectOutput directTarget = DirectOutput::StandardOutput;
bool directFailed = false;
int errorStreamError = 0; // errno of the first failed write to the error stream

int directFd() {
    return directTarget == DirectOutput::ErrorStream ? kStandardErrorFd : kStandardOutputFd;
}

void noteErrorStreamFailed() {
    if (errorStreamError == 0) errorStreamError = errno != 0 ? errno : EIO;
}

// A console that cannot be written has nowhere to report it; the messages
// are dropped, and the first failure is kept for a run whose product they
// are (the prescan report).
class LinuxConsole final : public Console {
public:
    void writeError(std::string_view text) override {
        // A closed error stream reads as /dev/null: the text is lost too.
        if (!writeDescriptor(kStandardErrorFd, text.data(), text.size())) {
            noteErrorStreamFailed();
        } else if (standardDescriptorWasClosed(kStandardErrorFd)) {
            errno = EBADF;
            noteErrorStreamFailed();
        }
    }
    // Lost output on standard output is a failure; on the error stream it
    // goes the way of the messages.
    void writeDirect(char c) override {
        int fd = directFd();
        bool written = writeDescriptor(fd, &c, 1) && !standardDescriptorWasClosed(fd);
        if (!written && fd == kStandardOutputFd) directFailed = true;
        if (!written && fd == kStandardErrorFd) noteErrorStreamFailed();
    }
    bool directIsTerminal() override { return ::isatty(directFd()) == 1; }
    bool errorIsTerminal() override { return ::isatty(kStandardErrorFd) == 1; }
    int directRows() override {
        winsize size{};
        if (::ioctl(directFd(), TIOCGWINSZ, &size) != 0) return 0;
        return size.ws_row;
    }
};

LinuxConsole linuxConsole;
Console* active = &linuxConsole;

} // namespace

Console& console() { return *active; }
void setConsole(Console* replacement) { active = replacement != nullptr ? replacement : &linuxConsole; }

void setDirectOutput(DirectOutput where) { directTarget = where; }
DirectOutput directOutput() { return directTarget; }
bool directOutputFailed() {
    return directFailed;
}
const char* errorStreamFailure() {
    return errorStreamError != 0 ? std::strerror(errorStreamError) : nullptr;
}
