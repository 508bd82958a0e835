// Stop signals through the built binary: SIGINT, SIGTERM, SIGHUP and SIGPIPE
// in the middle of a job end the run by that signal, and never leave a cut
// job behind: a job file is removed, a print queue's lp is stopped before its
// input ends, so that it submits nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/fake_lp.h"
#include "support/run_binary.h"

namespace {

using namespace std::chrono_literals;

// The binary, started with a pipe as its standard input that the test
// feeds, in a session of its own (no terminal), its error stream in a file.
class RunningSmalltxt {
public:
    RunningSmalltxt(const std::vector<std::string>& args, const std::string& cwd,
                    const std::string& path) {
        int ends[2];
        if (pipe(ends) != 0) throw std::runtime_error("pipe");
        errPath_ = cwd + "/stderr.txt";
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            dup2(ends[0], 0);
            close(ends[0]);
            close(ends[1]);
            int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, 2);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            if (chdir(cwd.c_str()) != 0) _exit(126);
            std::vector<std::string> env = {"PATH=" + path, "TZ=UTC", "HOME=/nonexistent",
                                            "PAPERSIZE=a4", "LC_ALL=C"};
            std::vector<char*> envp;
            for (std::string& e : env) envp.push_back(e.data());
            envp.push_back(nullptr);
            std::vector<std::string> all = {SMALLTXT_BINARY};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            execve(SMALLTXT_BINARY, argv.data(), envp.data());
            _exit(127);
        }
        close(ends[0]);
        input_ = ends[1];
    }
    ~RunningSmalltxt() {
        if (input_ >= 0) close(input_);
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    RunningSmalltxt(const RunningSmalltxt&) = delete;
    RunningSmalltxt& operator=(const RunningSmalltxt&) = delete;

    void feed(const std::string& text) {
        const char* p = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            ssize_t n = write(input_, p, left);
            if (n <= 0) return;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    void signal(int number) { kill(pid_, number); }
    // The wait status, or -1 when the run did not end within the limit.
    int waitForEnd(std::chrono::milliseconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                return status;
            }
            std::this_thread::sleep_for(5ms);
        }
        return -1;
    }
    std::string errors() const { return readFile(errPath_); }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    bool ended_ = false;
    std::string errPath_;
};

std::string numberedLines(int first, int count) {
    std::string text;
    for (int i = first; i < first + count; ++i) text += std::to_string(i) + "\n";
    return text;
}

// Waits until the file exists and holds at least `bytes` bytes.
bool grows(const std::string& path, std::uintmax_t bytes) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        if (std::filesystem::file_size(path, error) >= bytes && !error) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void expectEndedBy(int status, int number) {
    ASSERT_NE(status, -1) << "the run did not end";
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), number);
}

// The job is well under way (more than the channel's buffer has reached
// the file) when the signal comes, while the run waits for more input.
TEST(StopSignalsE2E, SignalMidJobRemovesTheJobFileAndEndsByTheSignal) {
    for (int number : kStopSignals) {
        SCOPED_TRACE(strsignal(number));
        TempDir dir;
        RunningSmalltxt run({"-Mps", "-Pout.ps"}, dir.path(), "/usr/bin:/bin");
        run.feed(numberedLines(1, 100000));
        ASSERT_TRUE(grows(dir.file("out.ps"), 256 * 1024));
        run.signal(number);
        expectEndedBy(run.waitForEnd(10s), number);
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.ps")));
        EXPECT_EQ(run.errors(), "");
    }
}

TEST(StopSignalsE2E, SignalMidJobWithdrawsThePrintQueueJob) {
    for (int number : kStopSignals) {
        SCOPED_TRACE(strsignal(number));
        TempDir dir;
        FakeLp lp(kLpSubmits);
        RunningSmalltxt run({"-Mps", "-P@office"}, dir.path(), lp.directory() + ":/usr/bin:/bin");
        run.feed(numberedLines(1, 100000));
        ASSERT_TRUE(grows(lp.directory() + "/input", 256 * 1024));
        run.signal(number);
        expectEndedBy(run.waitForEnd(10s), number);
        // lp was ended before its input could end, so it made no job.
        EXPECT_FALSE(lp.has("submitted"));
        EXPECT_EQ(run.errors(), "");
    }
}

// A file the run truncated is the run's job file as much as one it created.
TEST(StopSignalsE2E, TruncatedJobFileIsRemovedToo) {
    TempDir dir;
    dir.write("out.pcl", "an older job\n");
    RunningSmalltxt run({"-Pout.pcl"}, dir.path(), "/usr/bin:/bin");
    run.feed(numberedLines(1, 100000));
    ASSERT_TRUE(grows(dir.file("out.pcl"), 256 * 1024));
    run.signal(SIGTERM);
    expectEndedBy(run.waitForEnd(10s), SIGTERM);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.pcl")));
}

// An lp that ignores SIGTERM must be stopped all the same, before its input
// ends: were it alive then, it would submit the cut job. While the run waits
// for it after the first signal, a second one ends the run at once, lp
// withdrawn just the same.
TEST(StopSignalsE2E, LpThatIgnoresTheRequestToStopIsMadeTo) {
    for (bool secondSignal : {false, true}) {
        SCOPED_TRACE(secondSignal ? "a second signal" : "one signal");
        TempDir dir;
        FakeLp lp("trap '' TERM\ncat > \"$d/input\"\n: > \"$d/submitted\"\n");
        RunningSmalltxt run({"-Mps", "-P@office"}, dir.path(),
                            lp.directory() + ":/usr/bin:/bin");
        run.feed(numberedLines(1, 100000));
        ASSERT_TRUE(grows(lp.directory() + "/input", 256 * 1024));
        run.signal(SIGTERM);
        if (secondSignal) {
            EXPECT_EQ(run.waitForEnd(500ms), -1); // waiting for lp
            run.signal(SIGINT);
            expectEndedBy(run.waitForEnd(5s), SIGINT);
        } else {
            expectEndedBy(run.waitForEnd(10s), SIGTERM);
        }
        std::this_thread::sleep_for(200ms); // what a surviving lp would take to submit
        EXPECT_FALSE(lp.has("submitted"));
    }
}

// Before the first block reached it, the file the run created is still its
// own to remove.
TEST(StopSignalsE2E, SignalBeforeAnyOutputLeavesNoFile) {
    TempDir dir;
    RunningSmalltxt run({"-Mps", "-Pout.ps"}, dir.path(), "/usr/bin:/bin");
    run.feed("only a line\n");
    ASSERT_TRUE(grows(dir.file("out.ps"), 0));
    run.signal(SIGHUP);
    expectEndedBy(run.waitForEnd(10s), SIGHUP);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.ps")));
}

} // namespace
