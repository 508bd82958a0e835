#include "platform/print_queue.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/stop_signals.h"

extern char** environ;

namespace {

// The lp that reads a job not yet complete: a second stop signal ends the
// program at once, and lp must not see the end of its input as the end of
// the job.
volatile pid_t lpStillReading = -1;

void withdrawUrgently() {
    if (lpStillReading > 0) ::kill(lpStillReading, SIGKILL);
}

// How long an lp told to stop may take before it is made to [ms].
constexpr int kWithdrawWaitMs = 2000;

// Whether the process has ended, without reaping it (closePrintQueue does).
bool hasEnded(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid != 0;
}

// Asks lp to stop and makes sure it has before its input can end: an lp
// that outlived its input would take the cut job for a whole one.
void stopLp(pid_t pid) {
    ::kill(pid, SIGTERM);
    for (int waited = 0; waited < kWithdrawWaitMs; waited += 10) {
        if (hasEnded(pid)) return;
        ::usleep(10 * 1000);
    }
    ::kill(pid, SIGKILL);
}

// lp's messages are a line or two; a runaway stream stays in its file.
constexpr std::size_t kCapturedTextLimit = 4096;

// A descriptor of 3 or more, close-on-exec: the standard stream numbers are
// lp's, and a descriptor moved onto one of them must not be one already.
int aboveStandardStreams(int fd) {
    if (fd < 0 || fd > 2) return fd;
    int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

// An anonymous file that collects one of lp's output streams without a
// pipe to drain, so lp can never block on it; -1 when none can be made.
int makeCaptureFile() {
    const char* dir = std::getenv("TMPDIR");
    if (dir == nullptr || dir[0] == '\0') dir = "/tmp";
    int fd = ::open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A file system without anonymous files: a named one, unlinked at once.
        std::string path = std::string(dir) + "/smalltxt-lp-XXXXXX";
        fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd >= 0) ::unlink(path.c_str());
    }
    return aboveStandardStreams(fd);
}

std::string readCaptureFile(int& fd) {
    std::string text;
    if (fd < 0) return text;
    text.resize(kCapturedTextLimit);
    ssize_t n;
    do {
        n = ::pread(fd, text.data(), text.size(), 0);
    } while (n < 0 && errno == EINTR);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    ::close(fd);
    fd = -1;
    return text;
}

void closeIfOpen(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Everything lp would inherit beyond its arguments and environment: its
// standard streams, default signal dispositions (this program ignores
// SIGPIPE) and an empty signal mask.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    SpawnSetup(int input, const PrintQueueJob& job) {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_adddup2(&actions, input, 0);
        // Without a capture file a stream goes to this program's error
        // stream: lp's report never mixes into a job on standard output.
        posix_spawn_file_actions_adddup2(&actions, job.reportFile >= 0 ? job.reportFile : 2, 1);
        if (job.errorFile >= 0) posix_spawn_file_actions_adddup2(&actions, job.errorFile, 2);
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

pid_t awaitProcess(pid_t pid, int& status) {
    // waitpid(-1) would reap any child at all.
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

PrintQueueResult waitForLp(PrintQueueJob& job) {
    PrintQueueResult result;
    int status = 0;
    pid_t ended = awaitProcess(job.process, status);
    job.process = -1;
    if (ended < 0) {
        result.status = PrintQueueStatus::WaitFailed;
        result.code = errno;
    } else if (WIFSIGNALED(status)) {
        result.status = PrintQueueStatus::LpKilled;
        result.code = WTERMSIG(status);
    } else if (WEXITSTATUS(status) != 0) {
        result.status = PrintQueueStatus::LpFailed;
        result.code = WEXITSTATUS(status);
    } else {
        result.status = PrintQueueStatus::Delivered;
    }
    result.errorText = readCaptureFile(job.errorFile);
    result.reportText = readCaptureFile(job.reportFile);
    return result;
}

} // namespace

std::vector<std::string> printQueueArguments(const PrintQueueRequest& request) {
    std::vector<std::string> arguments = {"lp"};
    if (!request.queue.empty()) arguments.insert(arguments.end(), {"-d", request.queue});
    if (request.raw) arguments.insert(arguments.end(), {"-o", "raw"});
    if (!request.title.empty()) arguments.insert(arguments.end(), {"-t", request.title});
    return arguments;
}

PrintQueueResult startPrintQueue(const PrintQueueRequest& request, PrintQueueJob& job) {
    PrintQueueResult result;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        result.status = PrintQueueStatus::StartFailed;
        result.code = errno;
        return result;
    }
    int readEnd = aboveStandardStreams(ends[0]);
    job.input = aboveStandardStreams(ends[1]);
    job.errorFile = makeCaptureFile();
    job.reportFile = makeCaptureFile();

    std::vector<std::string> arguments = printQueueArguments(request);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    int error = readEnd < 0 || job.input < 0 ? EMFILE : 0;
    if (error == 0) {
        SpawnSetup setup(readEnd, job);
        error = ::posix_spawnp(&pid, "lp", &setup.actions, &setup.attributes, argv.data(), environ);
    }
    closeIfOpen(readEnd);
    if (error != 0) {
        closeIfOpen(job.input);
        closeIfOpen(job.errorFile);
        closeIfOpen(job.reportFile);
        result.status =
            error == ENOENT ? PrintQueueStatus::LpNotFound : PrintQueueStatus::StartFailed;
        result.code = error;
        return result;
    }
    job.process = pid;
    lpStillReading = pid;
    addUrgentCleanup(withdrawUrgently);
    return result;
}

PrintQueueResult closePrintQueue(PrintQueueJob& job) {
    lpStillReading = -1;
    closeIfOpen(job.input);
    return waitForLp(job);
}

PrintQueueResult cancelPrintQueue(PrintQueueJob& job) {
    if (job.process > 0) stopLp(job.process);
    return closePrintQueue(job);
}

std::string describePrintQueueFailure(const PrintQueueResult& result) {
    std::string text;
    switch (result.status) {
    case PrintQueueStatus::Started:
    case PrintQueueStatus::Delivered:
        return text;
    case PrintQueueStatus::LpNotFound:
        return "print queue: lp not found (Debian package cups-client)\n";
    case PrintQueueStatus::StartFailed:
        return std::string("print queue: cannot start lp: ") + std::strerror(result.code) + "\n";
    case PrintQueueStatus::WaitFailed:
        return std::string("print queue: lost track of lp: ") + std::strerror(result.code) + "\n";
    case PrintQueueStatus::LpFailed:
        text = "print queue: lp exited with status " + std::to_string(result.code) + "\n";
        break;
    case PrintQueueStatus::LpKilled:
        text = "print queue: lp ended by signal " + std::to_string(result.code) + " (" +
               strsignal(result.code) + ")\n";
        break;
    }
    text += result.errorText;
    if (!result.errorText.empty() && result.errorText.back() != '\n') text += '\n';
    return text;
}
