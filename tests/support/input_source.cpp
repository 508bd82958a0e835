#include "support/input_source.h"

#include <cerrno>
#include <signal.h>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "base/settings.h"
#include "text/line_reader.h"

PipeSource::PipeSource(const std::function<void(int fd)>& writer) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        close(fds[0]);
        writer(fds[1]);
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    readFd_ = fds[0];
    pid_ = pid;
    path_ = "/dev/fd/" + std::to_string(readFd_);
}

PipeSource::~PipeSource() {
    close(readFd_);
    // A test that stopped reading early must not wait for a writer blocked
    // on a reopened read end; a child that has finished is a zombie, which
    // the signal leaves alone.
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
}

bool writeAll(int fd, const char* data, std::size_t size) {
    // A reader that stops early closes the pipe; the child must not die of it.
    signal(SIGPIPE, SIG_IGN);
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    return -1;
}

void InputTest::SetUp() {
    ProgramTest::SetUp();
    writableSettings.columnWidthDots = static_cast<int16_t>(settings.columnWidth * 13);
}

void InputTest::openBytes(const std::string& bytes) {
    closeInputStream();
    std::string path = dir.write("input" + std::to_string(++files), bytes);
    ASSERT_TRUE(openInputStream(path)) << path;
}
