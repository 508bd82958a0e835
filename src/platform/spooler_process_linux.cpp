/*
 * Starts a spooler client with posix_spawnp and gathers what it writes in files that have no name.
 * A caller first makes its capture files and moves its descriptors above 2, then spawns, waits
 * with awaitProcess, and only then reads the files, since reading stops at the current end of the
 * file. Descriptors passed by reference become -1 once closed, so closing one again does nothing.
 */
#include "platform/spooler_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/stop_signals.h"

namespace {

// Everything the child would inherit beyond its arguments and environment:
// its standard streams, default signal dispositions (this program ignores
// SIGPIPE) and an empty signal mask.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    SpawnSetup(int input, int output, int error) {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        // The duplicates on 0 to 2 lose close-on-exec and so survive into the client, while the
        // originals close there. Order matters: a caller may pass 2 as output, which must be
        // copied to 1 before error replaces 2.
        posix_spawn_file_actions_adddup2(&actions, input, 0);
        posix_spawn_file_actions_adddup2(&actions, output, 1);
        if (error >= 0) posix_spawn_file_actions_adddup2(&actions, error, 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        // A descriptor some library opened without close-on-exec stays here.
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
        sigset_t all;
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

} // namespace

int aboveStandardStreams(int fd) {
    if (fd < 0 || fd > 2) return fd;
    // The old descriptor is closed even when duplication fails, so the caller then holds only -1.
    int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

// Without a pipe to drain, the child can never block on its output.
int makeCaptureFile() {
    const char* dir = std::getenv("TMPDIR");
    if (dir == nullptr || dir[0] == '\0') dir = "/tmp";
    int fd = ::open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A file system without anonymous files: a named one, unlinked at once.
        std::string path = std::string(dir) + "/smalltxt-lp-XXXXXX";
        // mkostemp writes the chosen name into path itself, which is why unlink finds the right
        // file.
        fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd >= 0) ::unlink(path.c_str());
    }
    return aboveStandardStreams(fd);
}

std::string readCaptureFile(int& fd, std::size_t limit) {
    std::string text;
    if (fd < 0) return text;
    char block[4096];
    while (text.size() < limit) {
        std::size_t want = std::min(sizeof block, limit - text.size());
        // The child's writes moved the file offset it shares with fd, so the position is given
        // explicitly. With a limit of 5000, a long file is read as 4096 and then 904 bytes.
        ssize_t n = ::pread(fd, block, want, static_cast<off_t>(text.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(block, static_cast<std::size_t>(n));
    }
    ::close(fd);
    fd = -1;
    return text;
}

void closeIfOpen(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

int spawnSpoolerClient(const char* program, const std::vector<std::string>& arguments,
                       char* const environment[], int input, int output, int error, pid_t& pid) {
    // argv needs writable strings, and its pointers hold only while copies stays unchanged.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    SpawnSetup setup(input, output, error);
    // The error number is the return value itself, not errno.
    return ::posix_spawnp(&pid, program, &setup.actions, &setup.attributes, argv.data(),
                          environment);
}

pid_t awaitProcess(pid_t pid, int& status) {
    if (pid <= 0) {
        errno = ECHILD;
        return -1;
    }
    pid_t ended;
    do {
        ended = ::waitpid(pid, &status, 0);
    } while (ended < 0 && errno == EINTR && (reachSafePoint(), true));
    return ended;
}
