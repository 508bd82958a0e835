// The print queue through a fake lp first on PATH: a script that records its
// arguments, its environment and its input, and ends as each case needs.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/output_file.h"
#include "platform/print_queue.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"

namespace {

// Copies standard input until it ends, so a script with this line goes on only after the job's
// descriptor has been closed.
constexpr const char* kReadsTheJob = "cat > \"$d/input\"\n";

// A directory with an lp script in it, and PATH set to that directory
// alone, so that no real lp can be found instead.
class FakeLp {
  public:
    // `body` runs after the script has recorded its arguments, LPDEST, its
    // open descriptors and its signal dispositions; $d is the directory.
    explicit FakeLp(const std::string& body, mode_t mode = 0755)
        : path_("PATH", dir_.path().c_str()) {
        // The script sets its own PATH because the one it inherits holds nothing but lp, and it
        // could not find cat or ls there. LPDEST is recorded as "unset" only when the variable is
        // absent; an empty value would be recorded as empty. The directory stands between single
        // quotes, so its path must not contain one.
        std::string script =
            "#!/bin/sh\nPATH=/usr/bin:/bin\nd='" + dir_.path() + "'\n" +
            "printf '%s\\n' \"$@\" > \"$d/argv\"\n"
            "printf '%s' \"${LPDEST-unset}\" > \"$d/lpdest\"\n"
            "ls /proc/$$/fd > \"$d/fds\"\n"
            // The shell's own, read without a child: while it
            // waits for one it blocks every signal.
            "while read -r key value; do case $key in SigBlk:|SigIgn:)\n"
            "echo \"$key $value\";; esac; done < /proc/$$/status > \"$d/signals\"\n" +
            body;
        dir_.write("lp", script);
        // Set explicitly after writing, so that the mode does not depend on the umask. A mode
        // without execute permission gives an lp that is found but cannot be run.
        chmod(dir_.file("lp").c_str(), mode);
    }
    std::string recorded(const std::string& name) const { return readFile(dir_.file(name)); }
    bool has(const std::string& name) const { return std::filesystem::exists(dir_.file(name)); }

  private:
    // Must stay declared before the PATH guard, whose initialiser uses its path. Members are
    // destroyed in reverse order, so the guard ends while the directory still exists.
    TempDir dir_;
    ScopedEnvironment path_;
};

std::string randomBytes(std::size_t size) {
    // The fixed seed gives the same bytes for the same size in every run.
    std::mt19937 generator(16);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Writes the job in the output channel's block size; false at the first
// block that fails.
bool writeJob(int fd, const std::string& job) {
    // The last block may be shorter: 150000 bytes go out as 65536, 65536 and 18928. An empty job
    // writes nothing and counts as written.
    for (std::size_t at = 0; at < job.size(); at += 64 * 1024) {
        if (!writeDescriptor(fd, job.data() + at,
                             std::min<std::size_t>(64 * 1024, job.size() - at)))
            return false;
    }
    return true;
}

// Takes a job through the whole order of calls: start, write, close. A start that fails is
// returned as it is, since there is then no job to write to or close.
PrintQueueResult printThrough(const PrintQueueRequest& request, const std::string& job) {
    PrintQueueJob queue;
    PrintQueueResult started = startPrintQueue(request, queue);
    if (started.status != PrintQueueStatus::Started) return started;
    // Does not stop on a failed write, so the queue is still closed and lp is waited for.
    EXPECT_TRUE(writeJob(queue.input, job));
    return closePrintQueue(queue);
}

TEST(PrintQueueName, RefusesWhatLpWouldNotTakeAsOneQueue) {
    // A leading dash would make lp read the name as an option. Blanks, control characters and 0x7F
    // are refused anywhere in the name, while bytes above 0x7F, such as the two of an accented
    // letter in UTF-8, are accepted.
    const std::pair<const char*, bool> cases[] = {
        {"office", true},
        {"hp_4050-2.floor3", true},
        {"bureau\xc3\xa9", true},
        {"", false},
        {"-o", false},
        {"-", false},
        {"two words", false},
        {"tab\tbed", false},
        {"line\nend", false},
        {"bell\a", false},
        {"del\x7f", false},
        {"trailing ", false},
    };
    for (auto [name, valid] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(validQueueName(name), valid);
    }
}

TEST(PrintQueueArguments, NameTheQueueRawModeAndTitleOnlyWhenAsked) {
    struct Case {
        PrintQueueRequest request;
        std::vector<std::string> arguments;
    };
    // Fields left out of a request keep their defaults and add no argument. A title that begins
    // with a dash and contains blanks stays one element right after -t, so it is not taken for
    // options.
    const Case cases[] = {
        {{}, {"lp"}},
        {{.queue = "office"}, {"lp", "-d", "office"}},
        {{.raw = true}, {"lp", "-o", "raw"}},
        {{.title = "main.c"}, {"lp", "-t", "main.c"}},
        {{.queue = "office", .title = "-rf two words", .raw = true},
         {"lp", "-d", "office", "-o", "raw", "-t", "-rf two words"}},
        {{.copies = 3}, {"lp", "-n", "3"}},
        {{.sides = "two-sided-short-edge"}, {"lp", "-o", "sides=two-sided-short-edge"}},
        // The user's options come after the program's own, so they win.
        {{.queue = "office",
          .title = "a.txt",
          .raw = true,
          .copies = 2,
          .sides = "two-sided-long-edge",
          .options = {"sides=one-sided", "media=A4"}},
         {"lp", "-d", "office", "-n", "2", "-o", "raw", "-o", "sides=two-sided-long-edge", "-o",
          "sides=one-sided", "-o", "media=A4", "-t", "a.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(printQueueArguments(c.request), c.arguments);
    }
}

TEST(PrintQueue, LpReceivesTheArgumentsAndTheEnvironment) {
    struct Case {
        PrintQueueRequest request;
        const char* lpdest;
        std::string argv;
    };
    // The script records its arguments without its own name, so the leading lp is absent here.
    // With no arguments at all, printf still runs its format once, which is why the last case
    // expects a single line feed.
    const Case cases[] = {
        {{.queue = "office", .title = "main.c", .raw = true},
         nullptr,
         "-d\noffice\n-o\nraw\n-t\nmain.c\n"},
        {{.queue = "office", .title = "notes two.txt"}, nullptr, "-d\noffice\n-t\nnotes two.txt\n"},
        // The default destination is lp's to find.
        {{}, "front", "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv);
        // A new directory for each round, so no record of the previous round can satisfy the
        // checks.
        FakeLp lp(kReadsTheJob);
        ScopedEnvironment lpdest("LPDEST", c.lpdest);
        PrintQueueResult result = printThrough(c.request, "job");
        EXPECT_EQ(result.status, PrintQueueStatus::Delivered);
        EXPECT_EQ(lp.recorded("argv"), c.argv);
        EXPECT_EQ(lp.recorded("lpdest"), c.lpdest ? c.lpdest : "unset");
        EXPECT_EQ(lp.recorded("input"), "job");
    }
}

TEST(PrintQueue, LargeJobStreamsWhileLpFloodsBothItsOutputs) {
    // lp writes a megabyte to each stream before it reads a byte: a reader
    // that collected them through pipes only after the job would deadlock.
    FakeLp lp("head -c 1000000 /dev/zero | tr '\\0' e >&2\n"
              "head -c 1000000 /dev/zero | tr '\\0' o\n" +
              std::string(kReadsTheJob));
    // Eight mebibytes, far more than a pipe holds by default, so the writer has to wait until lp
    // starts reading.
    const std::string job = randomBytes(8 << 20);
    PrintQueueResult result = printThrough({.queue = "office"}, job);
    EXPECT_EQ(result.status, PrintQueueStatus::Delivered);
    // Compared inside EXPECT_TRUE so that a failure does not print both jobs in full.
    EXPECT_TRUE(lp.recorded("input") == job) << "the job arrived changed";
    // Of the million bytes on each stream 4096 are kept. They are all alike, so this fixes the
    // amount and the stream but not which part is kept.
    EXPECT_EQ(result.errorText, std::string(4096, 'e'));
    EXPECT_EQ(result.reportText, std::string(4096, 'o'));
}

TEST(PrintQueue, HowLpEndedIsTheResultWithItsTexts) {
    struct Case {
        const char* body;
        PrintQueueStatus status;
        int code;
        const char* errorText;
        const char* reportText;
    };
    // The code is the exit status when lp failed and the signal number when it was killed. Text on
    // the error stream and on standard output is reported separately.
    const Case cases[] = {
        {"echo 'request id is office-7 (1 file(s))'\n", PrintQueueStatus::Delivered, 0, "",
         "request id is office-7 (1 file(s))\n"},
        {"echo 'lp: The printer or class does not exist.' >&2; exit 1\n",
         PrintQueueStatus::LpFailed, 1, "lp: The printer or class does not exist.\n", ""},
        {"exit 3\n", PrintQueueStatus::LpFailed, 3, "", ""},
        {"echo dying >&2; kill -KILL $$\n", PrintQueueStatus::LpKilled, SIGKILL, "dying\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The script reads the whole job before it ends as the case demands; ending earlier could
        // make the write fail first.
        FakeLp lp(std::string(kReadsTheJob) + c.body);
        PrintQueueResult result = printThrough({.queue = "office"}, "job");
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.errorText, c.errorText);
        EXPECT_EQ(result.reportText, c.reportText);
        EXPECT_EQ(lp.recorded("input"), "job");
    }
}

TEST(PrintQueue, LpMissingFromPathIsNotFound) {
    TempDir empty;
    ScopedEnvironment path("PATH", empty.path().c_str());
    PrintQueueJob job;
    PrintQueueResult result = startPrintQueue({.queue = "office"}, job);
    EXPECT_EQ(result.status, PrintQueueStatus::LpNotFound);
    // No descriptor is handed out when the start fails, so the caller has nothing to close.
    EXPECT_EQ(job.input, -1);
    EXPECT_EQ(describePrintQueueFailure(result),
              "print queue: lp not found (Debian package cups-client)\n");
}

TEST(PrintQueue, LpThatCannotBeExecutedFailsToStartWithTheReason) {
    FakeLp lp(kReadsTheJob, 0644);
    PrintQueueJob job;
    PrintQueueResult result = startPrintQueue({.queue = "office"}, job);
    EXPECT_EQ(result.status, PrintQueueStatus::StartFailed);
    EXPECT_EQ(result.code, EACCES);
    EXPECT_EQ(job.input, -1);
    EXPECT_EQ(describePrintQueueFailure(result),
              "print queue: cannot start lp: Permission denied\n");
}

TEST(PrintQueue, LpThatStopsReadingMakesTheWriteFail) {
    // Without this, writing to a pipe that nobody reads would end the test program by SIGPIPE
    // instead of returning EPIPE.
    ignoreBrokenPipe();
    // Closes its input without reading it and stays alive for a moment, so the write fails while
    // lp is still running.
    FakeLp lp("exec 0<&-\nsleep 0.1\n");
    PrintQueueJob job;
    ASSERT_EQ(startPrintQueue({.queue = "office"}, job).status, PrintQueueStatus::Started);
    errno = 0;
    // More than the pipe can hold, so the write cannot succeed just by filling the buffer before
    // lp closes its end.
    EXPECT_FALSE(writeJob(job.input, randomBytes(4 << 20)));
    EXPECT_EQ(errno, EPIPE);
    // The result follows from lp's exit status alone. A caller has to remember a failed write
    // itself, because closing still reports the job as delivered.
    EXPECT_EQ(closePrintQueue(job).status, PrintQueueStatus::Delivered);
}

TEST(PrintQueue, CancelledJobIsNeverSubmitted) {
    // The marker is made only after the input has ended normally, standing for lp's submission of
    // what it has read.
    FakeLp lp(std::string(kReadsTheJob) + "touch \"$d/submitted\"\n");
    PrintQueueJob job;
    ASSERT_EQ(startPrintQueue({.queue = "office"}, job).status, PrintQueueStatus::Started);
    ASSERT_TRUE(writeJob(job.input, "half a job"));
    // Merely closing the descriptor would look to lp like the end of a complete job and the half
    // would be submitted, so lp has to be ended by a signal.
    PrintQueueResult result = cancelPrintQueue(job);
    EXPECT_EQ(result.status, PrintQueueStatus::LpKilled);
    EXPECT_EQ(result.code, SIGTERM);
    EXPECT_FALSE(lp.has("submitted"));
    EXPECT_EQ(job.process, -1);
    // A job already ended has no process left to wait for.
    EXPECT_EQ(closePrintQueue(job).status, PrintQueueStatus::WaitFailed);
}

TEST(PrintQueue, LpInheritsNoStrayDescriptorAndDefaultSignals) {
    int stray = ::open("/dev/null", O_RDONLY); // without close-on-exec
    ASSERT_GE(stray, 0);
    // A fixed high number is easy to look for in the list, and a descriptor made by dup2 does not
    // have close-on-exec set, so it would pass to lp unless closed on the way.
    ASSERT_EQ(::dup2(stray, 100), 100);
    ::close(stray);
    // Ignored signals stay ignored across exec, so lp would inherit this unless the start puts the
    // default back.
    ignoreBrokenPipe();
    FakeLp lp(kReadsTheJob);
    EXPECT_EQ(printThrough({}, "job").status, PrintQueueStatus::Delivered);
    ::close(100);
    // The added line feed gives the first entry one on both sides too, so the search matches the
    // whole number 100 and not part of a longer one.
    std::string fds = "\n" + lp.recorded("fds");
    EXPECT_EQ(fds.find("\n100\n"), std::string::npos) << fds;
    // Signals 32 and 33 are the C library's own, which it sets up anew.
    unsigned long long blocked = 0, ignored = 0;
    // Blanks in the format also match the line feed between the two recorded lines. Both masks
    // must be read, or the checks below would pass on their initial zeros.
    ASSERT_EQ(std::sscanf(lp.recorded("signals").c_str(), "SigBlk: %llx SigIgn: %llx", &blocked,
                          &ignored),
              2);
    EXPECT_EQ(blocked, 0u);
    // Signal n is bit n - 1 of the mask, so these 31 bits stand for signals 1 to 31, and SIGPIPE,
    // number 13, is bit 12.
    EXPECT_EQ(ignored & 0x7FFFFFFFu, 0u)
        << std::hex << ignored; // signals 1 to 31; SIGPIPE is 0x1000
}

TEST(PrintQueue, WithoutATemporaryDirectoryLpStillRuns) {
    FakeLp lp(kReadsTheJob);
    // lp's messages then go to this program's error stream.
    ScopedEnvironment tmpdir("TMPDIR", "/nonexistent");
    // The fake lp already has its directory by now, so the unusable TMPDIR affects only the code
    // that starts lp.
    PrintQueueResult result = printThrough({.queue = "office"}, "job");
    EXPECT_EQ(result.status, PrintQueueStatus::Delivered);
    EXPECT_EQ(lp.recorded("input"), "job");
}

TEST(PrintQueueFailure, MessageNamesWhatHappenedAndPassesLpsTextOn) {
    struct Case {
        PrintQueueResult result;
        const char* message;
    };
    // A delivered job gives no message even when lp reported something. lp's error text follows
    // the program's own line and gets a line feed only if it lacks one: "lp: no such queue" gains
    // one, "a\nb\n" stays as it is.
    const Case cases[] = {
        {{.status = PrintQueueStatus::Delivered, .reportText = "request id\n"}, ""},
        {{.status = PrintQueueStatus::StartFailed, .code = ENOMEM},
         "print queue: cannot start lp: Cannot allocate memory\n"},
        {{.status = PrintQueueStatus::LpFailed, .code = 1, .errorText = "lp: no such queue"},
         "print queue: lp exited with status 1\nlp: no such queue\n"},
        {{.status = PrintQueueStatus::LpFailed, .code = 2},
         "print queue: lp exited with status 2\n"},
        {{.status = PrintQueueStatus::LpKilled, .code = SIGSEGV, .errorText = "a\nb\n"},
         "print queue: lp ended by signal 11 (Segmentation fault)\na\nb\n"},
        {{.status = PrintQueueStatus::WaitFailed, .code = ECHILD},
         "print queue: lost track of lp: No child processes\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(describePrintQueueFailure(c.result), c.message);
    }
}

} // namespace
