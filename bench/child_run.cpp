/*
 * Starts a program with prepared standard streams and measures it until it is reaped. runChild
 * opens the input, forks, and lets execChild wire up the descriptors in the child, while the
 * parent closes its copies of the child's ends, writes the feed, reads the output and then waits.
 * The feed and the drain each use a static buffer, so only one child is to be served at a time.
 * System calls that fail in the setup end the whole benchmark with status 2.
 */
#include "child_run.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "smalltxt_bench: %s: %s\n", what, std::strerror(errno));
    std::exit(2);
}

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
}

// In the child: the descriptors, the session, the program. Never returns.
[[noreturn]] void execChild(const std::vector<std::string>& argv, int in, int out,
                            const char* terminal) {
    int null = ::open("/dev/null", O_WRONLY);
    if (in != STDIN_FILENO) ::dup2(in, STDIN_FILENO);
    ::dup2(out >= 0 ? out : null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::setsid();
    // A session leader's first terminal becomes its controlling terminal.
    if (terminal != nullptr && ::open(terminal, O_RDWR) < 0) _exit(126);
    // execv wants a null-terminated array of pointers; these point into argv's strings, which live
    // until the program is replaced.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    // _exit leaves out the exit handlers and stdio buffers copied from the benchmark. runChild
    // recognises 126 and 127 as a failed start.
    _exit(127);
}

int openInput(const ChildInput& input, int& feedFd) {
    feedFd = -1;
    if (input.feedTotal != 0) {
        int fds[2];
        // Close-on-exec matters for the write end: a child that kept it open would never see the
        // end of its own input.
        if (::pipe2(fds, O_CLOEXEC) != 0) fail("pipe");
        feedFd = fds[1];
        return fds[0];
    }
    const char* path = input.path.empty() ? "/dev/null" : input.path.c_str();
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(path);
    return fd;
}

// Writes the file into the pipe, from its start again at its end, until the
// total went in; a child that stops reading ends it. Returns the bytes the
// pipe took.
std::uint64_t writeFeed(int fd, const ChildInput& input) {
    static unsigned char buffer[1 << 16];
    int file = ::open(input.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) fail(input.path.c_str());
    // The file must hold at least one byte, because only written bytes bring this count down.
    std::uint64_t left = input.feedTotal;
    while (left > 0) {
        ssize_t got = ::read(file, buffer, std::min<std::uint64_t>(left, sizeof buffer));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail(input.path.c_str());
        if (got == 0) {
            ::lseek(file, 0, SEEK_SET);
            continue;
        }
        for (ssize_t done = 0; done < got;) {
            ssize_t n = ::write(fd, buffer + done, static_cast<std::size_t>(got - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(file);
                // left still includes the current block. With a total of 1,000,000, one full block
                // of 65,536 written and 4,096 of the next, this gives 65,536 + 4,096 = 69,632.
                return input.feedTotal - left + static_cast<std::uint64_t>(done);
            }
            done += n;
        }
        left -= static_cast<std::uint64_t>(got);
    }
    ::close(file);
    return input.feedTotal;
}

std::uint64_t drain(int fd) {
    static char buffer[1 << 16];
    std::uint64_t total = 0;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return total;
        total += static_cast<std::uint64_t>(n);
    }
}

// A pseudo-terminal whose master side is held open and never written, so
// that the child finds no key waiting; returns the master, -1 for none.
int openSilentTerminal(std::string& slave) {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) fail("pseudo-terminal");
    // ptsname returns a pointer to storage that a later call may overwrite, so the name is kept as
    // a string.
    slave = ::ptsname(master);
    return master;
}

} // namespace

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

ChildMeasure runChild(const std::vector<std::string>& argv, const ChildInput& input,
                      bool countStdout) {
    // With SIGPIPE ignored, a write to a child that stopped reading fails with an error, which
    // writeFeed turns into a short count, instead of killing the benchmark.
    std::signal(SIGPIPE, SIG_IGN);
    int feedFd = -1;
    int in = openInput(input, feedFd);
    int outPipe[2] = {-1, -1};
    if (countStdout && ::pipe2(outPipe, O_CLOEXEC) != 0) fail("pipe");
    std::string slave;
    int master = input.terminal ? openSilentTerminal(slave) : -1;
    double start = monotonicSeconds();
    pid_t pid = ::fork();
    if (pid < 0) fail("fork");
    if (pid == 0) execChild(argv, in, outPipe[1], master >= 0 ? slave.c_str() : nullptr);
    ::close(in);
    // drain ends at end of file, which comes only once every write end is closed, this copy
    // included.
    if (outPipe[1] >= 0) ::close(outPipe[1]);
    ChildMeasure m;
    if (feedFd >= 0) {
        m.fedBytes = writeFeed(feedFd, input);
        ::close(feedFd);
    }
    if (outPipe[0] >= 0) {
        m.stdoutBytes = drain(outPipe[0]);
        ::close(outPipe[0]);
    }
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) fail("wait4");
    // The clock stops after the child is reaped, so the wall time includes the fork, the feeding
    // and the draining.
    m.wallSeconds = monotonicSeconds() - start;
    // The master stays open until the child has ended; closing it earlier would hang up the
    // child's terminal.
    if (master >= 0) ::close(master);
    m.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    m.peakRssKiB = usage.ru_maxrss;
    m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (m.exitCode == 127 || m.exitCode == 126) {
        std::fprintf(stderr, "smalltxt_bench: cannot run %s\n", argv[0].c_str());
        std::exit(2);
    }
    return m;
}
