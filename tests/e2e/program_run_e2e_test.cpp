// The built binary, from the outside: arguments, messages, exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "run/file_list.h"
#include "support/fake_lp.h"
#include "support/pcl_decoder.h"
#include "support/ps_document.h"
#include "support/run_binary.h"
#include "support/text_samples.h"

namespace {

const char* const kHint = "type 'smalltxt -h'  for a list of options\n";

TEST(ProgramRunE2E, UnknownArgumentEndsWithTheHintAndCodeOne) {
    TempDir dir;
    // The valid -P comes before the bad word, so the output name is already known when the error
    // is found. The missing file shows that opening waits until the arguments have been accepted.
    RunResult r = runSmalltxt({.args = {"-P" + dir.file("job.pcl"), "-frobnicate"}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, std::string("*** unknown argument: -frobnicate\n") + kHint);
    EXPECT_EQ(r.out, "");
    // The output is never opened.
    EXPECT_FALSE(std::ifstream(dir.file("job.pcl")).good());
}

TEST(ProgramRunE2E, PatternWithoutMatchEndsWithNoFiles) {
    TempDir dir;
    // The pattern reaches the program unexpanded, as no shell is involved. A pattern without a
    // match does not fall back to standard input, although text is waiting there.
    RunResult r = runSmalltxt({.args = {dir.file("*.none")}, .input = "never read\n"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "No match for " + dir.file("*.none") + ".\nno files\n");
    EXPECT_EQ(r.out, "");
}

// A name that matches nothing, or the empty name, is reported and fails
// the run as cat does; the files that are there still make a whole job.
TEST(ProgramRunE2E, MissingFileFailsTheRunButTheOthersPrint) {
    TempDir dir;
    dir.write("a.txt", "alpha\n");
    struct Case {
        const char* missing;
        const char* message;
    } cases[] = {
        {"nonexist.txt", "No match for nonexist.txt.\n"},
        {"", "cannot open '': No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        RunResult r = runSmalltxt(
            {.args = {"-Mps", "-Pout.ps", c.missing, "a.txt"}, .cwd = dir.path()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, c.message);
        std::string job = readFile(dir.file("out.ps"));
        EXPECT_NE(job.find("(alpha)"), std::string::npos);
        EXPECT_NE(job.find("%%EOF"), std::string::npos);
    }
}

// A page range that selects no page makes no job, wherever it was to go:
// no file is left, nothing reaches standard output, lp submits nothing.
TEST(ProgramRunE2E, PageRangeWithoutAPageMakesNoJob) {
    TempDir dir;
    std::string lines;
    for (int i = 1; i <= 120; ++i) lines += std::to_string(i) + "\n";
    dir.write("in.txt", lines); // 12 pages of 10 lines
    struct Case {
        std::vector<std::string> range;
        const char* message;
    } cases[] = {
        {{"-a40"}, "no page in the range -a40: the input has 12 pages\n"},
        {{"-a13", "-z20"}, "no page in the range -a13 -z20: the input has 12 pages\n"},
        {{"-z0"}, "no page in the range -z0\n"},
        {{"-a5", "-z3"}, "no page in the range -a5 -z3\n"},
        {{"-2e", "-l200"}, "no page in the range -2e: the input has 1 page\n"},
    };
    FakeLp lp(kLpSubmits);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        for (const char* output : {"-Pjob.ps", "-P", "-P@office"}) {
            SCOPED_TRACE(output);
            std::vector<std::string> args = {"-Mps", "-l10", "-s1"};
            args.insert(args.end(), c.range.begin(), c.range.end());
            args.insert(args.end(), {output, "in.txt"});
            RunResult r = runSmalltxt({.args = args,
                                       .env = {{"PATH", lp.directory() + ":/usr/bin:/bin"}},
                                       .cwd = dir.path()});
            EXPECT_EQ(r.exitCode, 1);
            // The paper notice may come first.
            std::size_t at = r.err.find("no page");
            ASSERT_NE(at, std::string::npos) << r.err;
            EXPECT_EQ(r.err.substr(at), c.message);
            EXPECT_EQ(r.out, "");
            EXPECT_FALSE(std::filesystem::exists(dir.file("job.ps")));
            EXPECT_FALSE(lp.has("submitted"));
        }
    }
}

// A name or value with control bytes never reaches the terminal raw: an
// escape sequence in a file name could repaint the screen.
TEST(ProgramRunE2E, ControlBytesInNamesAndValuesAreShownEscaped) {
    TempDir dir;
    dir.write("a.txt", "alpha\n");
    RunResult r = runSmalltxt({.args = {"-Pjob.pcl", "no\033[2Jsuch\nfile", "a.txt"},
                               .env = {{"PAPERSIZE", "b5\033[31m"}},
                               .cwd = dir.path()});
    EXPECT_EQ(r.err, "No match for no\\033[2Jsuch\\nfile.\n"
                     "unknown paper \"b5\\033[31m\" in PAPERSIZE, printing on a4\n");
    r = runSmalltxt({.args = {"-x\a\t\177"}});
    EXPECT_EQ(r.err, std::string("*** unknown argument: -x\\007\\t\\177\n") + kHint);
}

// A side word on the command line wins over one in SMALLTXT: -2o after
// -2e prints the odd sides, -1 after -2e every page in the odd layout.
TEST(ProgramRunE2E, LaterSideWordWinsOverSmalltxt) {
    TempDir dir;
    std::string lines;
    for (int i = 1; i <= 30; ++i) lines += "L" + std::to_string(i) + "\n";
    dir.write("in.txt", lines); // 3 pages of 10 lines
    struct Case {
        const char* word;
        std::vector<std::string> pages;
    } cases[] = {
        {"-2o", {"%%Page: 1 1", "%%Page: 3 2"}},
        {"-1", {"%%Page: 1 1", "%%Page: 2 2", "%%Page: 3 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        RunResult r = runSmalltxt({.args = {"-Mps", "-l10", "-s1", c.word, "-Pjob.ps", "in.txt"},
                                   .env = {{"SMALLTXT", "-2e"}},
                                   .cwd = dir.path()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        pstest::Document document = pstest::readPsDocument(readFile(dir.file("job.ps")));
        std::vector<std::string> comments;
        for (const auto& page : document.pages) comments.push_back(page.comment);
        EXPECT_EQ(comments, c.pages);
    }
    // Every page of -1 is laid out as an odd side: the first column at -o.
    RunResult r = runSmalltxt({.args = {"-Mps", "-l10", "-s1", "-1", "-P", "in.txt"},
                               .env = {{"SMALLTXT", "-2e"}},
                               .cwd = dir.path()});
    EXPECT_NE(r.out.find(" 148 3320 m"), std::string::npos); // 135 + one cell
    EXPECT_EQ(r.out.find(" 63 3320 m"), std::string::npos);  // 50 + one cell
}

TEST(ProgramRunE2E, QuietRunWithoutMatchSaysNothingButFails) {
    RunResult r = runSmalltxt({.args = {"-v0", "/no/such/dir/*.txt"}});
    // With -v0 both messages are gone, so the exit code is all that tells a caller about the
    // failure.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "");
}

TEST(ProgramRunE2E, BadWordInTheEnvironmentIsAnOptionError) {
    // The variable is split at the blank: -c100 passes, and the message names just c80, the word
    // without a dash.
    RunResult r = runSmalltxt({.env = {{"SMALLTXT", "-c100 c80"}}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, std::string("*** error in environmental variable: c80\n") + kHint);
}

TEST(ProgramRunE2E, BlanksOnlyEnvironmentIsAnEmptyWord) {
    RunResult r = runSmalltxt({.env = {{"SMALLTXT", "   "}}});
    EXPECT_EQ(r.exitCode, 1);
    // Blanks alone still yield one word, an empty one, so nothing stands between the colon's blank
    // and the newline.
    EXPECT_EQ(r.err, std::string("*** error in environmental variable: \n") + kHint);
}

TEST(ProgramRunE2E, DoubleDashEndsTheOptions) {
    TempDir dir;
    // Both files exist under names that are also options; if either were read as an option, its
    // file would be missing from the list.
    dir.write("-h", "a file called -h\n");
    dir.write("-n5", "a file called -n5\n");
    RunResult r = runSmalltxt({.args = {"-Pjob.pcl", "--", "-h", "-n5"}, .cwd = dir.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, ""); // no usage text
    EXPECT_NE(readFile(dir.file("job.pcl")).find("\x1b*p"), std::string::npos);
    // After it, even the long words and a second "--" are file names.
    for (const char* word : {"--help", "--", "-Pother.pcl"}) {
        SCOPED_TRACE(word);
        // No file has any of these names, so the word must come back unchanged in the "No match"
        // message instead of acting as an option.
        r = runSmalltxt({.args = {"-Pjob.pcl", "--", word}, .cwd = dir.path()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, std::string("No match for ") + word + ".\nno files\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST(ProgramRunE2E, NamesWithBlanksAndOtherBytesDoNotCrash) {
    TempDir dir;
    // The bytes ff and fe never occur in valid UTF-8, so the message has to repeat the name byte
    // for byte.
    std::string missing = dir.file("no such \xff\xfe file.txt");
    RunResult r = runSmalltxt({.args = {missing}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "No match for " + missing + ".\nno files\n");
    // Longer than the 4096 bytes Linux allows for a path, so the lookup itself fails and must
    // still end as an ordinary missing match.
    std::string longPattern = dir.file(std::string(5000, 'x') + "*");
    r = runSmalltxt({.args = {longPattern}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "No match for " + longPattern + ".\nno files\n");
}

// A hundred thousand file arguments keep their order, as given or sorted
// by name; the prescan report of -0 lists them in the order of the list.
TEST(ProgramRunE2E, HundredThousandFileArgumentsKeepTheirOrder) {
    TempDir dir;
    const int count = 100000;
    std::vector<std::string> names;
    // 7919 shares no factor with 100000, so no number repeats: i = 1 gives f7919, i = 3 gives
    // F23757, i = 13 wraps from 102947 to f2947. The largest product, about 792 million, still
    // fits an int.
    for (int i = 0; i < count; ++i) {
        // A permutation of the numbers, upper case for every third.
        std::string name = "f" + std::to_string((i * 7919) % count);
        if (i % 3 == 0) name[0] = 'F';
        names.push_back(name);
        writeFile(dir.file(name), "");
    }
    // Runs the binary on the list and reads the file order back from the report on standard error.
    // The names hold no blanks, so the text before a line's first blank is the name; the closing
    // "total:" line is skipped. Names relative to the working directory keep the huge argument
    // list short.
    auto reportedOrder = [&](std::vector<std::string> args) {
        args.insert(args.end(), names.begin(), names.end());
        RunResult r = runSmalltxt({.args = args, .cwd = dir.path()});
        EXPECT_EQ(r.exitCode, 0);
        std::vector<std::string> order;
        for (std::size_t at = 0; at < r.err.size();) {
            std::size_t end = r.err.find('\n', at);
            std::string line = r.err.substr(at, end - at);
            if (line.rfind("total:", 0) != 0) order.push_back(line.substr(0, line.find(' ')));
            at = end + 1;
        }
        return order;
    };
    EXPECT_EQ(reportedOrder({"-0"}), names);
    std::vector<std::string> sorted = names;
    // The expected order uses the program's own compareNames, so this checks that -Ss applies that
    // rule to the whole list, not the rule itself.
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return compareNames(a, b) < 0;
    });
    EXPECT_EQ(reportedOrder({"-0", "-Ss"}), sorted);
}

// Runs the binary as a user without rights to a file of mode 000: root
// reads any file, so root runs it through setpriv as "nobody".
class UnreadableFile : public ::testing::Test {
  protected:
    TempDir dir;
    std::string a, locked, b;
    void SetUp() override {
        // The other user must be able to list and enter the directory, but gets no right to write
        // there. The tests therefore take their jobs from standard output.
        std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all |
                                                     std::filesystem::perms::others_read |
                                                     std::filesystem::perms::others_exec);
        a = dir.write("a.txt", numberedLines(10, "A"));
        locked = dir.write("locked.txt", "never read\n");
        b = dir.write("b.txt", numberedLines(10, "B"));
        // Comes after the write, since the mode also shuts out an ordinary owner.
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        // Tries the setup before any test relies on it: exit code 0 means the file could be read
        // after all, and 127 is the usual code for a command that was not found.
        RunResult probe = run({"/bin/cat", locked});
        if (probe.exitCode == 0 || probe.exitCode == 127)
            GTEST_SKIP() << "no user for whom the file is unreadable (setpriv as nobody)";
    }
    // The first argument is the program to run. An ordinary user runs it directly; for root the
    // whole command line goes behind the options of setpriv, which wants the supplementary groups
    // settled whenever it changes the group.
    RunResult run(std::vector<std::string> args) {
        if (::geteuid() != 0) {
            std::string program = args.front();
            args.erase(args.begin());
            return runSmalltxt({.args = args, .program = program});
        }
        std::vector<std::string> all = {"--reuid=65534", "--regid=65534", "--clear-groups"};
        all.insert(all.end(), args.begin(), args.end());
        return runSmalltxt({.args = all, .program = "/usr/bin/setpriv"});
    }
    std::string message() const { return "cannot open " + locked + ": Permission denied\n"; }
};

TEST_F(UnreadableFile, IsReportedAndLeftOutOfACompleteJob) {
    // The message must appear exactly once and the job stay the same with either -J setting.
    for (const char* prescan : {"-Joff", "-Jon"}) {
        SCOPED_TRACE(prescan);
        RunResult ps = run({SMALLTXT_BINARY, prescan, "-Mps", "-P", a, locked, b});
        EXPECT_EQ(ps.exitCode, 1);
        EXPECT_EQ(ps.err, message());
        pstest::Document document = pstest::readPsDocument(ps.out);
        EXPECT_TRUE(document.problems.empty());
        // Ten lines from each readable file share one page. Finding A10 and B10 shows that the
        // failure in the middle cuts off neither neighbour, while exit code 1 still reports it.
        EXPECT_EQ(document.trailerPages, "1");
        EXPECT_NE(ps.out.find("(A10)"), std::string::npos);
        EXPECT_NE(ps.out.find("(B10)"), std::string::npos);
        EXPECT_EQ(ps.out.find("locked"), std::string::npos);

        RunResult pcl = run({SMALLTXT_BINARY, prescan, "-P", a, locked, b});
        EXPECT_EQ(pcl.exitCode, 1);
        EXPECT_EQ(pcl.err, message());
        pcltest::PclJob job = pcltest::decodePcl(pcl.out, {.render = false});
        EXPECT_TRUE(job.problems.empty());
        // Must stop the test here, because size() - 2 would wrap around on shorter output and
        // substr would throw.
        ASSERT_GE(pcl.out.size(), 2u);
        EXPECT_EQ(pcl.out.substr(pcl.out.size() - 2), "\x1b" "E"); // the final reset
    }
}

TEST_F(UnreadableFile, PrescanOnlyRunEndsWithCodeOne) {
    RunResult r = run({SMALLTXT_BINARY, "-0", a, locked});
    EXPECT_EQ(r.exitCode, 1);
    // Searched for, not compared whole, because the report on the readable file goes to the same
    // stream.
    EXPECT_NE(r.err.find(message()), std::string::npos) << r.err;
    // The same run without the locked file ends with 0, so the code above comes from that file
    // alone.
    r = run({SMALLTXT_BINARY, "-0", a});
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(UnreadableFile, WithoutAnyOtherFileNothingIsPrinted) {
    RunResult r = run({SMALLTXT_BINARY, "-P", locked});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, message() + "no files\n");
    // Not even a reset or prolog is written when no file is left to print.
    EXPECT_EQ(r.out, "");
}

} // namespace
