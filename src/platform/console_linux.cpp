#include "platform/console.h"

#include <cerrno>
#include <unistd.h>

#include "run/settings.h"

namespace {

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return; // nowhere to report a broken console
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Direct console output goes to the error stream while standard output
// carries the job, so that the job holds nothing else.
int directFd() { return settings.outputName == "stdout" ? STDERR_FILENO : STDOUT_FILENO; }

class LinuxConsole final : public Console {
public:
    void writeError(std::string_view text) override {
        writeAll(STDERR_FILENO, text.data(), text.size());
    }
    void writeDirect(char c) override { writeAll(directFd(), &c, 1); }
    bool directIsTerminal() override { return ::isatty(directFd()) == 1; }
};

LinuxConsole linuxConsole;
Console* active = &linuxConsole;

} // namespace

Console& console() { return *active; }
void setConsole(Console* replacement) { active = replacement != nullptr ? replacement : &linuxConsole; }
