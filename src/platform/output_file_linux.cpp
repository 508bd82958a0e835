#include "platform/output_file.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "platform/stop_signals.h"

int openOutputFile(const char* path) {
    int fd;
    do {
        fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR && (reachSafePoint(), true)); // a FIFO waits for its reader
    return fd;
}

bool writeDescriptor(int fd, const void* data, std::size_t size) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, next, size);
        if (n < 0 && errno == EINTR) {
            reachSafePoint(); // a stop signal ends a write that waits
            continue;
        }
        if (n == 0) errno = EIO; // nothing written and no reason given
        if (n <= 0) return false;
        next += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool closeDescriptor(int fd) {
    // After an interrupted close the descriptor is gone on Linux; retrying
    // could close a file opened since.
    return ::close(fd) == 0 || errno == EINTR;
}

void ignoreBrokenPipe() {
    // The program's stop-signal handler tells a closed pipe apart itself.
    struct sigaction current{};
    if (::sigaction(SIGPIPE, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
        current.sa_handler == SIG_DFL)
        std::signal(SIGPIPE, SIG_IGN);
}

bool isTerminal(int fd) { return ::isatty(fd) == 1; }

namespace {

const char* volatile urgentRemoval = nullptr;

void removeUrgently() {
    if (const char* path = urgentRemoval) ::unlink(path);
}

} // namespace

void setUrgentRemoval(const char* path) {
    urgentRemoval = path;
    if (path != nullptr) addUrgentCleanup(removeUrgently);
}

bool removeOutputFile(const std::string& path, const FileIdentity& opened) {
    FileIdentity now = identifyName(path);
    if (!opened.regular || !now.regular || !sameFile(now, opened)) return false;
    return ::unlink(path.c_str()) == 0;
}
