#include "platform/print_queue.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/spooler_process.h"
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
    result.errorText = readCaptureFile(job.errorFile, kCapturedTextLimit);
    result.reportText = readCaptureFile(job.reportFile, kCapturedTextLimit);
    return result;
}

} // namespace

std::vector<std::string> printQueueArguments(const PrintQueueRequest& request) {
    std::vector<std::string> arguments = {"lp"};
    if (!request.queue.empty()) arguments.insert(arguments.end(), {"-d", request.queue});
    if (request.copies > 0) arguments.insert(arguments.end(), {"-n", std::to_string(request.copies)});
    if (request.raw) arguments.insert(arguments.end(), {"-o", "raw"});
    if (!request.sides.empty()) arguments.insert(arguments.end(), {"-o", "sides=" + request.sides});
    for (const std::string& option : request.options)
        arguments.insert(arguments.end(), {"-o", option});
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

    pid_t pid = -1;
    int error = readEnd < 0 || job.input < 0 ? EMFILE : 0;
    // Without a capture file a stream goes to this program's error stream:
    // lp's report never mixes into a job on standard output.
    if (error == 0)
        error = spawnSpoolerClient("lp", printQueueArguments(request), environ, readEnd,
                                   job.reportFile >= 0 ? job.reportFile : 2, job.errorFile, pid);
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
