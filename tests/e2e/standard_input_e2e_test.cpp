// The file argument "-": standard input in the file list where it stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ps_document.h"
#include "support/run_binary.h"

namespace {

const char* const kHint = "type 'smalltxt -h'  for a list of options\n";

// The texts of a PostScript job, page by page, in the order they are drawn.
std::vector<std::string> drawnTexts(const std::string& job) {
    std::vector<std::string> texts;
    for (const pstest::Page& page : pstest::readPsDocument(job).pages)
        for (const pstest::TextRun& run : page.texts)
            texts.push_back(run.text);
    return texts;
}

// Where text is first drawn, or -1.
long drawnAt(const std::vector<std::string>& texts, const std::string& text) {
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text) return static_cast<long>(i);
    return -1;
}

class StandardInputE2E : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override {
        dir.write("a.txt", "line of a\n");
        dir.write("b.txt", "line of b\n");
    }
    RunResult run(std::vector<std::string> args, const std::string& input) {
        return runSmalltxt({.args = std::move(args), .input = input, .cwd = dir.path()});
    }
};

TEST_F(StandardInputE2E, DashIsReadWhereItStandsAmongTheFiles) {
    RunResult r = run({"-Mps", "-Pjob.ps", "-h1", "a.txt", "-", "b.txt"}, "line of stdin\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string job = readFile(dir.file("job.ps"));
    std::vector<std::string> texts = drawnTexts(job);
    long a = drawnAt(texts, "line of a");
    long in = drawnAt(texts, "line of stdin");
    long b = drawnAt(texts, "line of b");
    ASSERT_GE(a, 0);
    EXPECT_GT(in, a);
    EXPECT_GT(b, in);
    // Its column header is that of standard input, never a file's name.
    EXPECT_GE(drawnAt(texts, "(standard input)"), 0);
    EXPECT_EQ(drawnAt(texts, "stdin"), -1);
}

TEST_F(StandardInputE2E, NamedStdinInTheTitleAndTheReports) {
    // First in the list, it names the PostScript document.
    RunResult r = run({"-Mps", "-Pjob.ps", "-", "a.txt"}, "x\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(readFile(dir.file("job.ps")).find("%%Title: stdin\r\n"), std::string::npos);
    // The prescan report names it as it names a file.
    r = run({"-0", "-w0", "-c10", "a.txt", "-"}, "a line longer than ten\nand another one\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("stdin"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("a.txt"), std::string::npos) << r.err;
}

TEST_F(StandardInputE2E, SecondDashIsAnOptionErrorBeforeAnythingIsRead) {
    RunResult r = run({"-Pjob.pcl", "-", "a.txt", "-"}, "x\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, std::string("*** a second -: standard input can be read only once\n") + kHint);
    EXPECT_FALSE(std::filesystem::exists(dir.file("job.pcl")));
}

TEST_F(StandardInputE2E, AfterDoubleDashDashIsAFileNamedDash) {
    dir.write("-", "the file called dash\n");
    RunResult r = run({"-Mps", "-Pjob.ps", "--", "-"}, "line of stdin\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> texts = drawnTexts(readFile(dir.file("job.ps")));
    EXPECT_GE(drawnAt(texts, "the file called dash"), 0);
    EXPECT_EQ(drawnAt(texts, "line of stdin"), -1);
    // Before "--" it is standard input, after it a file: both at once.
    r = run({"-Mps", "-Pjob.ps", "-", "--", "-"}, "line of stdin\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    texts = drawnTexts(readFile(dir.file("job.ps")));
    EXPECT_LT(drawnAt(texts, "line of stdin"), drawnAt(texts, "the file called dash"));
    EXPECT_GE(drawnAt(texts, "line of stdin"), 0);
}

// Standard input cannot be read twice: not measured first, not printed in
// two passes; the other files print whole.
TEST_F(StandardInputE2E, NeitherPrescannedNorReadInTwoPasses) {
    RunResult r = run({"-Mps", "-Pjob.ps", "-Jon", "a.txt", "-"}, "line of stdin\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "can't prescan stdin\n");
    std::vector<std::string> texts = drawnTexts(readFile(dir.file("job.ps")));
    EXPECT_GE(drawnAt(texts, "line of a"), 0);
    EXPECT_GE(drawnAt(texts, "line of stdin"), 0);
    // Placement by size needs the prescan, as for standard input alone.
    r = run({"-Mps", "-Pjob.ps", "-Nx", "a.txt", "-"}, "line of stdin\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "can't prescan stdin\nno prescan, revert to -Nc\n");
    // Even the odd sides alone are counted in a first pass before -2e.
    r = run({"-Mps", "-Pjob.ps", "-2e", "-e60", "a.txt", "-"}, "line of stdin\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "can't read stdin twice: printing one-sided\n");
    texts = drawnTexts(readFile(dir.file("job.ps")));
    EXPECT_GE(drawnAt(texts, "line of stdin"), 0);
}

} // namespace
