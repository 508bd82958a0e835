// The built binary, from the outside: arguments, messages, exit codes.
#include <gtest/gtest.h>

#include <fstream>

#include "support/run_binary.h"

namespace {

const char* const kHint = "type 'smalltxt -h'  for a list of options";

TEST(ProgramRunE2E, UnknownArgumentEndsWithTheHintAndCodeOne) {
    TempDir dir;
    RunResult r = runSmalltxt({.args = {"-P" + dir.file("job.pcl"), "-frobnicate"}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, std::string("*** unknown argument: -frobnicate\n") + kHint);
    EXPECT_EQ(r.out, "");
    // The output is never opened.
    EXPECT_FALSE(std::ifstream(dir.file("job.pcl")).good());
}

TEST(ProgramRunE2E, PatternWithoutMatchEndsWithNoFiles) {
    TempDir dir;
    RunResult r = runSmalltxt({.args = {dir.file("*.none")}, .input = "never read\n"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "No match for " + dir.file("*.none") + ".\nno files\n");
    EXPECT_EQ(r.out, "");
}

TEST(ProgramRunE2E, QuietRunWithoutMatchSaysNothingButFails) {
    RunResult r = runSmalltxt({.args = {"-v0", "/no/such/dir/*.txt"}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "");
}

TEST(ProgramRunE2E, BadWordInTheEnvironmentIsAnOptionError) {
    RunResult r = runSmalltxt({.env = {{"SMALLTXT", "-c100 c80"}}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, std::string("*** error in environmental variable: c80\n") + kHint);
}

TEST(ProgramRunE2E, BlanksOnlyEnvironmentIsAnEmptyWord) {
    RunResult r = runSmalltxt({.env = {{"SMALLTXT", "   "}}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, std::string("*** error in environmental variable: \n") + kHint);
}

TEST(ProgramRunE2E, DoubleDashEndsTheOptions) {
    TempDir dir;
    dir.write("-h", "a file called -h\n");
    dir.write("-n5", "a file called -n5\n");
    RunResult r = runSmalltxt({.args = {"-Pjob.pcl", "--", "-h", "-n5"}, .cwd = dir.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, ""); // no usage text
    EXPECT_NE(readFile(dir.file("job.pcl")).find("\x1b*p"), std::string::npos);
    // After it, even the long words and a second "--" are file names.
    for (const char* word : {"--help", "--", "-Pother.pcl"}) {
        SCOPED_TRACE(word);
        r = runSmalltxt({.args = {"-Pjob.pcl", "--", word}, .cwd = dir.path()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, std::string("No match for ") + word + ".\nno files\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST(ProgramRunE2E, NamesWithBlanksAndOtherBytesDoNotCrash) {
    TempDir dir;
    std::string missing = dir.file("no such \xff\xfe file.txt");
    RunResult r = runSmalltxt({.args = {missing}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "No match for " + missing + ".\nno files\n");
    std::string longPattern = dir.file(std::string(5000, 'x') + "*");
    r = runSmalltxt({.args = {longPattern}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "No match for " + longPattern + ".\nno files\n");
}

} // namespace
