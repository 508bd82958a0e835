// Jobs sent to a print queue by the built binary, through a fake lp first on
// PATH: what lp is given, and how each failure of lp ends the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fake_lp.h"
#include "support/run_binary.h"

namespace {

const std::string kText = "first line\n\tsecond line\n";

// A listing long enough that its job overflows any pipe.
std::string longListing() {
    // Comes to about 569,000 bytes of text, well over the 64 KiB a Linux pipe holds by default, so
    // a writer cannot finish unless somebody reads.
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "line " + std::to_string(i) + " of a long listing\n";
    return text;
}

class PrintQueueE2E : public ::testing::Test {
  protected:
    TempDir dir;
    // The date is fixed: jobs of two runs are compared byte for byte, and a
    // PostScript header's date would differ across a second's turn.
    RunResult run(const FakeLp& lp, std::vector<std::string> args, const std::string& input = "") {
        return runSmalltxt({.args = std::move(args),
                            .input = input,
                            .env = {{"PATH", lp.directory() + ":/usr/bin:/bin"},
                                    {"SOURCE_DATE_EPOCH", "662722215"}},
                            .cwd = dir.path()});
    }
};

TEST_F(PrintQueueE2E, LpGetsTheBytesOfTheFileJobRawForPclOnlyWithTheTitle) {
    dir.write("in.txt", kText);
    struct Case {
        const char* model;
        const char* argv; // what lp was called with
    } cases[] = {
        {"-Mpcl", "-d\noffice\n-o\nraw\n-t\nin.txt\n"},
        {"-Mps", "-d\noffice\n-t\nin.txt\n"},
        {"-Mpdf", "-d\noffice\n-t\nin.txt\n"}, // the spooler takes PDF as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        FakeLp lp(kLpSubmits);
        RunResult toFile = run(lp, {c.model, "-Pjob", "in.txt"});
        RunResult toQueue = run(lp, {c.model, "-P@office", "in.txt"});
        ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
        EXPECT_EQ(toQueue.exitCode, 0);
        EXPECT_EQ(toQueue.err, "");
        EXPECT_EQ(toQueue.out, "");
        EXPECT_EQ(lp.recorded("argv"), c.argv);
        EXPECT_TRUE(lp.recorded("input") == readFile(dir.file("job")));
        EXPECT_TRUE(lp.has("submitted"));
    }
}

TEST_F(PrintQueueE2E, DefaultDestinationFromStandardInputNamesNoQueueAndNoTitle) {
    FakeLp lp(kLpSubmits);
    RunResult r = run(lp, {"-Mps", "-P@"}, kText);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Nothing follows the @, so there is no -d; standard input has no name, so no -t; and
    // PostScript gets no -o raw. That leaves lp without arguments.
    EXPECT_EQ(lp.recorded("argv"), "");
    EXPECT_EQ(lp.recorded("input").substr(0, 16), "%!PS-Adobe-3.0\r\n");
}

TEST_F(PrintQueueE2E, RequestIdIsShownFromVerbosityTwo) {
    dir.write("in.txt", kText);
    FakeLp lp(kLpSubmits);
    lp.add("lpoptions", kLpoptionsRaw);
    EXPECT_EQ(run(lp, {"-v1", "-P@office", "in.txt"}).err, "");
    RunResult r = run(lp, {"-v2", "-P@office", "in.txt"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err,
              "print queue office is raw (Local Raw Printer): the job is PCL, sent unchanged\n"
              "page 1\nrequest id is fake-1 (1 file(s))\n");
}

TEST_F(PrintQueueE2E, EveryFailureOfLpEndsTheRunWithCodeOne) {
    dir.write("in.txt", kText);
    // The cases where lp leaves its input unread need the long job: a short one could fit into the
    // pipe and be written without an error.
    dir.write("long.txt", longListing());
    struct Case {
        const char* name;
        const char* body;
        const char* input;
        std::string err;
    } cases[] = {
        {"lp refuses the job", kLpRefuses, "in.txt",
         "print queue: lp exited with status 1\n"
         "lp: Error - The printer or class does not exist.\n"},
        {"lp ends unread with success", kLpLeavesAtOnce, "long.txt",
         "write error for print queue office: Broken pipe\n"},
        {"lp ends unread with a failure", kLpFailsAtOnce, "long.txt",
         "write error for print queue office: Broken pipe\n"
         "print queue: lp exited with status 3\n"
         "lp: Error - no input\n"},
        {"lp cannot be run", "", "in.txt", "print queue: cannot start lp: Exec format error\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLp lp(c.body);
        // An empty body marks the case that replaces the script with a file the system cannot
        // execute. The literal is split because \x7f would otherwise take the E as a further hex
        // digit.
        if (c.body[0] == '\0') writeFile(lp.directory() + "/lp", "\x7f"
                                                                  "ELF not really");
        RunResult r = run(lp, {"-P@office", c.input});
        EXPECT_EQ(r.exitCode, 1);
        // The whole text is compared, which also fixes the order: first the write error, then the
        // status of lp, then what lp itself said.
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(lp.has("submitted"));
    }
}

TEST_F(PrintQueueE2E, MissingLpNamesItsPackage) {
    dir.write("in.txt", kText);
    // PATH holds just this empty directory, so an lp installed on the machine cannot be found
    // either.
    TempDir empty;
    RunResult r = runSmalltxt(
        {.args = {"-P@office", "in.txt"}, .env = {{"PATH", empty.path()}}, .cwd = dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "print queue: lp not found (Debian package cups-client)\n");
}

TEST_F(PrintQueueE2E, BadQueueNameIsAnOptionErrorAndLpIsNeverStarted) {
    dir.write("in.txt", kText);
    for (const char* word : {"-P@-d", "-P@two words"}) {
        SCOPED_TRACE(word);
        FakeLp lp(kLpSubmits);
        RunResult r = run(lp, {word, "in.txt"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, std::string("*** unknown argument: ") + word +
                             "\ntype 'smalltxt -h'  for a list of options\n");
        EXPECT_FALSE(lp.has("argv"));
    }
}

// Copies are the spooler's to make; the job itself is the one-copy job.
// The user's options follow the program's own, from every option source.
TEST_F(PrintQueueE2E, CopiesAndQueueOptionsReachLpAfterTheProgramsOwn) {
    dir.write("in.txt", kText);
    dir.write("smalltxt.cfg", "metric -Qmedia=A4\n");
    FakeLp lp(kLpSubmits);
    lp.add("lpoptions", kLpoptionsRaw);
    RunResult toFile = run(lp, {"-Pjob", "in.txt"});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
    RunResult r = runSmalltxt({.args = {"-#3", "-metric", "-Qsides=one-sided", "-P@office", "in.txt"},
                               .env = {{"PATH", lp.directory() + ":/usr/bin:/bin"},
                                       {"SMALLTXT", "-Qraw -#2"}},
                               .cwd = dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(lp.recorded("argv"), "-d\noffice\n-n\n3\n-o\nraw\n-o\nraw\n-o\nmedia=A4\n-o\n"
                                   "sides=one-sided\n-t\nin.txt\n");
    EXPECT_TRUE(lp.recorded("input") == readFile(dir.file("job")));
}

TEST_F(PrintQueueE2E, QueueOptionWithoutAQueueIsAnOptionError) {
    dir.write("in.txt", kText);
    FakeLp lp(kLpSubmits);
    struct Case {
        std::vector<std::string> args;
        const char* smalltxt;
    } cases[] = {
        {{"-Qmedia=A4", "-Pjob", "in.txt"}, ""},
        // A later -P takes the queue away again.
        {{"-P@office", "-Qmedia=A4", "-P1", "in.txt"}, ""},
        {{"-Pjob", "in.txt"}, "-Qmedia=A4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smalltxt);
        RunResult r = runSmalltxt({.args = c.args,
                                   .env = {{"PATH", lp.directory() + ":/usr/bin:/bin"},
                                           {"SMALLTXT", c.smalltxt}},
                                   .cwd = dir.path()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "-Q needs a print queue: -P@QUEUE\n"
                         "type 'smalltxt -h'  for a list of options\n");
        EXPECT_FALSE(std::filesystem::exists(dir.file("job")));
        EXPECT_FALSE(lp.has("argv"));
    }
    // With the default destination it has one; a spooler that names no
    // default gets PostScript, which is not sent raw.
    lp.add("lpstat", "echo 'lpstat: No system default destination.' >&2\nexit 1\n");
    RunResult r = run(lp, {"-Qmedia=A4", "-P@", "in.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(lp.recorded("argv"), "-o\nmedia=A4\n-t\nin.txt\n");
}

} // namespace

namespace {

// The format a queue takes when no -M word names one, and an -M word obeyed
// as given: what lp is asked, and that the job is the one -P<file> makes.
TEST_F(PrintQueueE2E, QueueKindChoosesTheFormatUnlessAnMWordNamesIt) {
    dir.write("in.txt", kText);
    struct Case {
        const char* name;
        const char* lpoptions; // nullptr: none on PATH
        std::vector<std::string> words;
        const char* sameAsFileJob; // the -M word of the -P<file> job it equals
        const char* argv;
        std::string err; // at -v2
    } cases[] = {
        {"raw queue", kLpoptionsRaw, {}, "-Mpcl", "-d\noffice\n-o\nraw\n-t\nin.txt\n",
         "print queue office is raw (Local Raw Printer): the job is PCL, sent unchanged\n"},
        {"driver queue", kLpoptionsDriver, {}, "-Mps", "-d\noffice\n-t\nin.txt\n",
         "print queue office has a driver (Generic PostScript Printer): the job is PostScript\n"},
        {"scheduler silent", kLpoptionsSilent, {}, "-Mps", "-d\noffice\n-t\nin.txt\n",
         "can't ask the spooler what print queue office takes (the spooler tells nothing of "
         "office (no scheduler, or no such queue)): the job is PostScript\n"},
        {"no lpoptions", nullptr, {}, "-Mps", "-d\noffice\n-t\nin.txt\n",
         "can't ask the spooler what print queue office takes (lpoptions not found (Debian "
         "package cups-client)): the job is PostScript\n"},
        {"PCL asked of a driver queue", kLpoptionsDriver, {"-Mpcl"}, "-Mpcl",
         "-d\noffice\n-o\nraw\n-t\nin.txt\n",
         "the job is PCL, as -Mpcl asks\nprint queue office has a driver (Generic PostScript "
         "Printer), not a raw queue: it may print this PCL job blank\n"},
        {"PostScript asked of a raw queue", kLpoptionsRaw, {"-Mps"}, "-Mps",
         "-d\noffice\n-t\nin.txt\n", "the job is PostScript, as -Mps asks\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLp lp(kLpSubmits);
        if (c.lpoptions != nullptr) lp.add("lpoptions", c.lpoptions);
        // The clients alone on PATH: the machine's own lpoptions is not asked.
        // A fixed date, so that a PostScript job made a second later compares.
        auto runWith = [&](std::vector<std::string> args) {
            return runSmalltxt(
                {.args = std::move(args),
                 .env = {{"PATH", lp.directory()}, {"SOURCE_DATE_EPOCH", "662722215"}},
                 .cwd = dir.path()});
        };
        RunResult toFile = runWith({c.sameAsFileJob, "-Pjob", "in.txt"});
        ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
        std::vector<std::string> args = c.words;
        args.insert(args.end(), {"-v2", "-P@office", "in.txt"});
        RunResult r = runWith(args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, c.err + "page 1\nrequest id is fake-1 (1 file(s))\n");
        EXPECT_EQ(lp.recorded("argv"), c.argv);
        EXPECT_TRUE(lp.recorded("input") == readFile(dir.file("job")));
        // Below -v2 only the warning of a job the queue may print blank.
        std::vector<std::string> quiet = c.words;
        quiet.insert(quiet.end(), {"-P@office", "in.txt"});
        std::size_t warning = c.err.find("print queue office has a driver (Generic PostScript "
                                         "Printer), not");
        EXPECT_EQ(runWith(quiet).err, warning == std::string::npos ? "" : c.err.substr(warning));
    }
}

// Both sides and copies through a queue: lp asks for them, the job asks
// for the sides too but leaves the copies to the spooler.
TEST_F(PrintQueueE2E, SidesAndCopiesGoToLpAndCopiesStayOutOfTheJob) {
    dir.write("in.txt", kText);
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> fileJobWords; // the -P<file> job the queue gets
        const char* argv;
    } cases[] = {
        {{"-2d"}, {"-2d"}, "-d\noffice\n-o\nraw\n-o\nsides=two-sided-long-edge\n-t\nin.txt\n"},
        {{"-2d", "-Ol"}, {"-2d", "-Ol"},
         "-d\noffice\n-o\nraw\n-o\nsides=two-sided-short-edge\n-t\nin.txt\n"},
        // A spooler cannot wait for a stack to be turned over.
        {{"-2"}, {"-2d"}, "-d\noffice\n-o\nraw\n-o\nsides=two-sided-long-edge\n-t\nin.txt\n"},
        {{"-2o"}, {"-2o"}, "-d\noffice\n-o\nraw\n-t\nin.txt\n"},
        {{"-#2", "-2d"}, {"-2d"},
         "-d\noffice\n-n\n2\n-o\nraw\n-o\nsides=two-sided-long-edge\n-t\nin.txt\n"},
        {{"-#2", "-Mps"}, {"-Mps"}, "-d\noffice\n-n\n2\n-t\nin.txt\n"},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const std::string& word : c.words)
            label += word + " ";
        SCOPED_TRACE(label);
        FakeLp lp(kLpSubmits);
        lp.add("lpoptions", kLpoptionsRaw);
        std::vector<std::string> fileArgs = c.fileJobWords;
        fileArgs.insert(fileArgs.end(), {"-Pjob", "in.txt"});
        RunResult toFile = run(lp, fileArgs);
        ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
        std::vector<std::string> args = c.words;
        args.insert(args.end(), {"-P@office", "in.txt"});
        RunResult r = run(lp, args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(lp.recorded("argv"), c.argv);
        EXPECT_TRUE(lp.recorded("input") == readFile(dir.file("job")));
    }
}

} // namespace
