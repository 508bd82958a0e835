// Where a whole job goes, through the built binary: files, standard output,
// a full disk, a closed pipe, and an output that would overwrite an input.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/run_binary.h"

namespace {

// Checks where the job's bytes end up and how the program reports a destination that fails. The
// tests run the binary on small inputs in a temporary directory, then compare exit code, both
// output streams and the files left behind. Error messages are compared in full, so they pin the
// wording, the name of the destination and the system's reason. The closed pipe test starts its
// process by hand, since it needs a standard output that nobody reads.
const std::string kText = "first line\n\tsecond line\n";

TEST(OutputChannelE2E, PclJobInAFileIsTheBytesOnStandardOutput) {
    TempDir dir;
    std::string input = dir.write("in.txt", kText);
    RunResult toFile = runSmalltxt({.args = {"-P" + dir.file("job.pcl"), input}});
    RunResult toStdout = runSmalltxt({.args = {"-P", input}});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;
    std::string job = readFile(dir.file("job.pcl"));
    // The literal is split because E is a hex digit: "\x1bE" would be read as one escape. The two
    // bytes are the PCL printer reset.
    EXPECT_EQ(job.substr(0, 2), "\x1b" "E");
    EXPECT_EQ(toStdout.out, job);
    EXPECT_EQ(toFile.out, "");
}

TEST(OutputChannelE2E, OnlyTheExactWordStdoutMeansStandardOutput) {
    TempDir dir;
    std::string input = dir.write("in.txt", kText);
    // The working directory is set because the word after -P is taken as a relative file name
    // here, and the file must land in the temporary directory.
    RunResult r = runSmalltxt({.args = {"-PStdout", input}, .cwd = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFile(dir.file("Stdout")).substr(0, 2), "\x1b" "E");
}

TEST(OutputChannelE2E, PostScriptLinesEndWithCarriageReturnLineFeed) {
    TempDir dir;
    std::string input = dir.write("in.txt", kText);
    RunResult r = runSmalltxt({.args = {"-Mps", "-P", input}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 16), "%!PS-Adobe-3.0\r\n");
    // Every LF comes with its CR, and no CR stands alone.
    std::size_t lf = 0, crlf = 0;
    for (std::size_t i = 0; i < r.out.size(); ++i) {
        if (r.out[i] == '\n') ++lf;
        if (r.out[i] == '\r') {
            // Stops the test before the next byte is read if a CR is the last byte of the output.
            ASSERT_LT(i + 1, r.out.size());
            EXPECT_EQ(r.out[i + 1], '\n') << "at byte " << i;
            ++crlf;
        }
    }
    // Guards the comparison below, which would also hold for an output with hardly any lines.
    EXPECT_GT(lf, 100u);
    EXPECT_EQ(lf, crlf);
    EXPECT_EQ(r.out.substr(r.out.size() - 7), "%%EOF\r\n");
}

TEST(OutputChannelE2E, FullDiskIsAWriteErrorWithCodeOne) {
    TempDir dir;
    std::string input = dir.write("in.txt", kText);
    for (const char* model : {"-Mpcl", "-Mps"}) {
        SCOPED_TRACE(model);
        // /dev/full can be opened, but writes to it fail with ENOSPC, so the error arises while
        // writing and not at the open.
        RunResult r = runSmalltxt({.args = {model, "-P/dev/full", input}});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "write error for redirected output /dev/full: No space left on device\n");
    }
}

// A file size limit (ulimit -f) fails the writes with EFBIG, as a full disk
// would: the job file that could not be completed is not left behind.
TEST(OutputChannelE2E, JobFileThatCannotBeCompletedIsRemoved) {
    TempDir dir;
    dir.write("in.txt", kText);
    // The shell takes the first argument after the script as $0, here the binary, and the rest as
    // "$@". Ignoring XFSZ survives exec; without it the signal would end the program before the
    // write could return EFBIG.
    RunResult r = runSmalltxt({.args = {"-c", "ulimit -f 8; trap '' XFSZ; exec \"$0\" \"$@\"",
                                        SMALLTXT_BINARY, "-Pjob.pcl", "in.txt"},
                               .cwd = dir.path(),
                               .program = "/bin/sh"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "write error for redirected output job.pcl: File too large\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("job.pcl")));
}

TEST(OutputChannelE2E, UnopenableOutputEndsBeforeAnythingIsWritten) {
    TempDir dir;
    std::string input = dir.write("in.txt", kText);
    std::string target = dir.file("no/such/dir/job.pcl");
    RunResult r = runSmalltxt({.args = {"-P" + target, input}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "redirection: open failed for " + target + ": No such file or directory\n");
}

TEST(OutputChannelE2E, OutputThatIsAnInputFileIsRefusedAndTheInputKept) {
    TempDir dir;
    std::string input = dir.write("in.txt", kText);
    std::string other = dir.write("other.txt", "x\n");
    // The clashing input is the second one named, so comparing the output with just the first
    // would not be enough. The content check shows that the file was not truncated by an open
    // before the refusal.
    RunResult r = runSmalltxt({.args = {"-P" + input, other, input}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "redirection: " + input + " is an input file\n");
    EXPECT_EQ(readFile(input), kText);
}

// A reader that goes away early: the job does not end as a success.
TEST(OutputChannelE2E, ClosedPipeIsAWriteError) {
    TempDir dir;
    std::string big;
    for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i) + " of a long listing\n";
    std::string input = dir.write("big.txt", big);
    int out[2], err[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    // This must happen before the fork: a read end still open in either process would keep the
    // pipe alive, and the writes would block once it is full instead of failing.
    close(out[0]); // nobody reads the job
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        setsid();
        execl(SMALLTXT_BINARY, "smalltxt", "-P", input.c_str(), static_cast<char*>(nullptr));
        // Reached when execl fails; _exit keeps the child from running the test program's exit
        // handlers.
        _exit(127);
    }
    // The parent must drop its write end of the error pipe, or the read loop below would never see
    // the end of the messages.
    close(out[1]);
    close(err[1]);
    std::string messages;
    char buffer[256];
    ssize_t n;
    while ((n = read(err[0], buffer, sizeof buffer)) > 0) messages.append(buffer, static_cast<std::size_t>(n));
    close(err[0]);
    int status = 0;
    // Waiting comes after the pipe is drained, so the child cannot block on a full error pipe
    // while the parent waits for it.
    waitpid(pid, &status, 0);
    // SIGPIPE ends a process by default; a normal exit shows that the program turned the broken
    // pipe into an ordinary write error.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(messages, "write error for standard output: Broken pipe\n");
}

} // namespace
