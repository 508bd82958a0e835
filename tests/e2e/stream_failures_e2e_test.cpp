// Closed standard descriptors, inputs whose read fails and console output
// that is lost, through the built binary: each ends with its message and
// exit code 1, the rest of the job complete, never an empty or shortened
// job called a success.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/layout_jobs.h"

namespace {

using Strings = std::vector<std::string>;

// Runs the binary through the shell, so that the redirections (closing a
// descriptor among them) apply to it alone.
RunResult runRedirected(const std::string& redirections, std::vector<std::string> args,
                        const std::string& input = "") {
    std::vector<std::string> shellArgs = {"-c", "exec \"$0\" \"$@\" " + redirections,
                                          SMALLTXT_BINARY};
    shellArgs.insert(shellArgs.end(), args.begin(), args.end());
    return runSmalltxt({.args = shellArgs, .input = input, .program = "/bin/sh"});
}

// The document is whole: it reads back as pages and has its trailer.
void expectCompleteDocument(const std::string& bytes) {
    pstest::Document document = pstest::readPsDocument(bytes);
    EXPECT_EQ(document.problems, Strings{});
    EXPECT_FALSE(document.trailerPages.empty());
    EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
}

TEST(StreamFailuresE2E, ClosedErrorStreamKeepsProgressOutOfTheJob) {
    TempDir dir;
    std::string input = dir.write("in.txt", numberedLines(300));
    std::string job = dir.file("job.ps");
    RunResult r = runRedirected("2>&-", {"-v3", "-Mps", "-P" + job, input});
    EXPECT_EQ(r.exitCode, 0);
    std::string bytes = readFile(job);
    EXPECT_EQ(bytes.find("page 1"), std::string::npos);
    expectCompleteDocument(bytes);
    EXPECT_NE(bytes.find("(L300)"), std::string::npos);
}

TEST(StreamFailuresE2E, JobToAClosedStandardOutputIsRefused) {
    TempDir dir;
    std::string input = dir.write("in.txt", "text\n");
    for (const char* model : {"-Mpcl", "-Mps"}) {
        SCOPED_TRACE(model);
        RunResult r = runRedirected(">&-", {model, "-P", input});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "redirection: standard output is closed\n");
    }
}

// An input that could not be read at all makes no job: no blank page is
// left in a file to be printed later.
TEST(StreamFailuresE2E, UnreadableStandardInputIsAReadError) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string redirection;
        const char* message;
    } cases[] = {
        {"closed", "<&-", "read error: stdin: closed\n"},
        {"a directory", "<" + dir.path(), "read error: stdin: Is a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string job = dir.file("job.ps");
        RunResult r = runRedirected(c.redirection, {"-Mps", "-P" + job});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, c.message);
        EXPECT_FALSE(std::filesystem::exists(job));
        // A prescan-only run measures standard input and fails the same way.
        r = runRedirected(c.redirection, {"-0"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(StreamFailuresE2E, OnlyFileUnreadableMakesNoJob) {
    TempDir dir;
    std::string job = dir.file("job.ps");
    RunResult r = runRedirected("", {"-Mps", "-P" + job, "/proc/self/mem"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "read error: /proc/self/mem: Input/output error\n");
    EXPECT_FALSE(std::filesystem::exists(job));
}

// Reading this process's memory from address 0 fails with EIO.
TEST(StreamFailuresE2E, FailedReadOfAFileIsReportedAndTheOtherFilesPrinted) {
    TempDir dir;
    std::string a = dir.write("a.txt", numberedLines(10, "A"));
    std::string b = dir.write("b.txt", numberedLines(10, "B"));
    // The prescan reads the files too; the error is reported once.
    for (const char* mode : {"-Bx", "-B"}) {
        for (const char* prescan : {"-Joff", "-Jon"}) {
            SCOPED_TRACE(std::string(mode) + " " + prescan);
            PsJob job = printPostScript(dir, {mode, prescan, a, "/proc/self/mem", b});
            EXPECT_EQ(job.run.exitCode, 1);
            EXPECT_EQ(job.run.err, "read error: /proc/self/mem: Input/output error\n");
            expectCompleteDocument(job.bytes);
            if (mode[2] == '\0') {
                EXPECT_NE(job.bytes.find("(A10)"), std::string::npos);
                EXPECT_NE(job.bytes.find("(B10)"), std::string::npos);
            }
        }
    }
}

// The report of -0 is the run's whole product: losing it is a failure.
TEST(StreamFailuresE2E, LostPrescanReportIsAWriteError) {
    TempDir dir;
    std::string input = dir.write("in.txt", numberedLines(10));
    for (const char* redirection : {"2>/dev/full", "2>&-"}) {
        SCOPED_TRACE(redirection);
        RunResult r = runRedirected(redirection, {"-0", input});
        EXPECT_EQ(r.exitCode, 1);
    }
    // A report that reached its stream, wherever that leads, is a success.
    RunResult r = runRedirected("2>/dev/null", {"-0", input});
    EXPECT_EQ(r.exitCode, 0);
}

TEST(StreamFailuresE2E, LostUsageTextIsAWriteError) {
    for (const char* redirection : {">/dev/full", ">&-"}) {
        SCOPED_TRACE(redirection);
        RunResult r = runRedirected(redirection, {"-h"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "write error for standard output\n");
    }
    RunResult r = runRedirected(">/dev/null", {"-h"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
}

} // namespace
