#include "platform/output_file.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

int openOutputFile(const char* path) {
    int fd;
    do {
        fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool writeDescriptor(int fd, const void* data, std::size_t size) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, next, size);
        if (n < 0 && errno == EINTR) continue;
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

void ignoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

bool isTerminal(int fd) { return ::isatty(fd) == 1; }

bool removeOutputFile(const std::string& path, const FileIdentity& opened) {
    FileIdentity now = identifyName(path);
    if (!opened.regular || !now.regular || !sameFile(now, opened)) return false;
    return ::unlink(path.c_str()) == 0;
}
