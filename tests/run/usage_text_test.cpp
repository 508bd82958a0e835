/*
 * Checks the usage text from its scrambled storage to what a user sees. The first tests unscramble
 * the stored bytes with the keystream and look at the layout of the plain text. The display tests
 * call showUsageText and parseOption against the scripted console and keyboard, and the end-to-end
 * tests run the program and compare its streams and exit code. Most expectations are cut from
 * kUsageText, so a missing line, an extra pause or another paper name shows up as a difference
 * between whole strings.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/settings.h"
#include "run/option_parser.h"
#include "run/text_keystream.h"
#include "run/usage_text.h"
#include "support/fakes.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"
#include "support/text_samples.h"

namespace {

// As stored, and as shown on A4.
const std::string kStoredText = readFile(SMALLTXT_SOURCE_DIR "/src/run/usage.txt");
const std::string kUsageText = shownUsageText();
const std::string kPrompt = "more ...   ";
// The prompt is 11 characters long: 11 backspaces return to its start, 11 spaces blank it, and 11
// more backspaces put the cursor where the next usage line begins. A prompt of another length
// needs other counts here.
const std::string kErase = std::string(11, '\b') + std::string(11, ' ') + std::string(11, '\b');

std::vector<std::string> usageLines() {
    std::vector<std::string> lines;
    std::istringstream in(kUsageText);
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    return lines;
}

// The usage lines from first up to (not including) last.
std::string linesOf(std::size_t first, std::size_t last) {
    // last may lie past the end: linesOf(40, 1000) gives everything from the 41st line on.
    std::vector<std::string> lines = usageLines();
    std::string text;
    for (std::size_t i = first; i < last && i < lines.size(); ++i) text += lines[i];
    return text;
}

std::vector<int> firstBytes(TextKeystream& keystream, int count) {
    std::vector<int> bytes;
    for (int i = 0; i < count; ++i) bytes.push_back(keystream.next());
    return bytes;
}

TEST(TextKeystream, EveryRestartGivesTheSameSequence) {
    TextKeystream a;
    TextKeystream b;
    std::vector<int> first = firstBytes(a, 4000);
    EXPECT_EQ(firstBytes(b, 4000), first);
    a.restart();
    EXPECT_EQ(firstBytes(a, 4000), first);
    // A sequence worth the name: not stuck on a few values.
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 200u);
}

TEST(UsageText, StoredTextUnscramblesToThePlainText) {
    ASSERT_FALSE(kStoredText.empty());
    ASSERT_EQ(kStoredUsageTextSize, kStoredText.size());
    TextKeystream keystream;
    std::string plain;
    std::size_t unchanged = 0;
    for (std::size_t i = 0; i < kStoredUsageTextSize; ++i) {
        plain.push_back(static_cast<char>(kStoredUsageText[i] ^ keystream.next()));
        if (kStoredUsageText[i] == static_cast<unsigned char>(kStoredText[i])) ++unchanged;
    }
    EXPECT_EQ(plain, kStoredText);
    // A byte stays unchanged only where the keystream gives 0. With evenly spread values that is
    // about 1 in 256, well below the 1 in 50 allowed here, while text stored plain would count in
    // full.
    EXPECT_LT(unchanged, kStoredUsageTextSize / 50); // it is stored scrambled
}

TEST(UsageText, ListsEveryOptionWordInAtMost60ShortLines) {
    std::vector<std::string> lines = usageLines();
    EXPECT_LE(lines.size(), 60u);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line; // 79 and the LF
    auto listed = [](const std::string& word) {
        return kUsageText.find(" " + word) != std::string::npos;
    };
    for (const FixedWord& fixed : kFixedWords)
        EXPECT_TRUE(listed(std::string("-") + fixed.word)) << fixed.word;
    for (const NumericOption& option : kNumericOptions)
        EXPECT_TRUE(listed(std::string("-") + option.letter + "<n>")) << option.letter;
    for (const TextOption& option : kTextOptions)
        EXPECT_TRUE(listed(std::string("-") + option.letter)) << option.letter;
    EXPECT_TRUE(listed("SMALLTXT"));
    EXPECT_TRUE(listed("smalltxt.cfg"));
}

class UsageDisplay : public ProgramTest {};

TEST_F(UsageDisplay, OutsideATerminalTheTextIsWrittenWhole) {
    // EXIT_CODE_OF gives -1 for a statement that returns, so the 0 also proves that -h ended the
    // program; showUsageText below returns to its caller instead.
    EXPECT_EQ(EXIT_CODE_OF(parseOption("h", 1)), 0);
    EXPECT_EQ(fakeConsole.direct, kUsageText);
    EXPECT_EQ(fakeConsole.errors, "");
    EXPECT_EQ(fakeKeyboard.reads, 0);
    // A second display is the same: the keystream restarts.
    fakeConsole.direct.clear();
    showUsageText();
    EXPECT_EQ(fakeConsole.direct, kUsageText);
}

TEST_F(UsageDisplay, TerminalPausesAfterEvery20LinesAndErasesThePrompt) {
    // A terminal that does not tell its height; no prompt after the last line.
    ASSERT_GT(usageLines().size(), 40u);
    // More than 40 and at most 60 lines make three pages, hence two prompts and two keys. At
    // exactly 60 lines the third page is full and still gets no prompt.
    ASSERT_LE(usageLines().size(), 60u);
    fakeConsole.terminal = true;
    fakeKeyboard.keys = {' ', 'y'};
    showUsageText();
    EXPECT_EQ(fakeConsole.direct,
              linesOf(0, 20) + kErase + linesOf(20, 40) + kErase + linesOf(40, 1000));
    EXPECT_EQ(fakeConsole.errors, kPrompt + kPrompt);
    EXPECT_EQ(fakeKeyboard.reads, 2);
}

TEST_F(UsageDisplay, TerminalPagesByItsHeightLessThePromptsRow) {
    fakeConsole.terminal = true;
    fakeConsole.rows = 25;
    fakeKeyboard.keys = {'q'};
    showUsageText();
    EXPECT_EQ(fakeConsole.direct, linesOf(0, 24) + kErase);
    // A screen taller than the text shows it whole, without a prompt.
    fakeConsole.direct.clear();
    fakeConsole.errors.clear();
    // One row more than the text has lines leaves a page as long as the text. The q was used up
    // above, so a prompt here would also fail in readKey, which has no key left.
    fakeConsole.rows = static_cast<int>(usageLines().size()) + 1;
    showUsageText();
    EXPECT_EQ(fakeConsole.direct, kUsageText);
    EXPECT_EQ(fakeConsole.errors, "");
}

TEST_F(UsageDisplay, EscNAndQStopTheDisplayInEitherCase) {
    for (int key : {27, int{'n'}, int{'N'}, int{'q'}, int{'Q'}}) {
        SCOPED_TRACE(key);
        fakeConsole.direct.clear();
        fakeConsole.errors.clear();
        fakeConsole.terminal = true;
        fakeKeyboard.keys = {key};
        showUsageText();
        EXPECT_EQ(fakeConsole.direct, linesOf(0, 20) + kErase);
        EXPECT_EQ(fakeConsole.errors, kPrompt);
        EXPECT_TRUE(fakeKeyboard.keys.empty());
    }
}

TEST_F(UsageDisplay, ShowsThePaperInUseWhereverItComesFrom) {
    TempDir dir;
    struct Case {
        const char* option;      // nullptr: no -p before -h
        const char* environment; // PAPERSIZE, nullptr: not defined
        const char* file;        // the paper file, nullptr: none
        const char* shown;
    };
    // The sources rank a4 as the default, then the paper file, PAPERSIZE and -p. Letter wins over
    // the file's legal, pLEGAL wins over letter, and b5 in PAPERSIZE without a paper file still
    // ends in a4.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "a4"},        {nullptr, nullptr, "legal\n", "legal"},
        {nullptr, "Letter", "legal\n", "letter"}, {nullptr, "b5", nullptr, "a4"},
        {"pLEGAL", "letter", nullptr, "legal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Each case starts from fresh settings, or the paper an earlier -p chose would carry over.
        // The path is set after the reset because the reset overwrites it.
        writableSettings = PrintSettings{};
        writableSettings.papersizePath =
            c.file != nullptr ? dir.write("papersize", c.file) : dir.file("none");
        ScopedEnvironment paperSize("PAPERSIZE", c.environment);
        if (c.option != nullptr) {
            ASSERT_EQ(parseOption(c.option, 0), 0);
        }
        fakeConsole.direct.clear();
        EXPECT_EQ(EXIT_CODE_OF(parseOption("h", 0)), 0);
        EXPECT_EQ(fakeConsole.direct, shownUsageText(c.shown));
    }
}

TEST(UsageTextE2E, HelpWritesTheTextToStandardOutputAndEndsWithZero) {
    // -nonsense stands after -h, so the exit code 0 and the empty error stream show that reading
    // the words stopped at -h.
    RunResult r = runSmalltxt({.args = {"-c100", "-h", "-nonsense"}});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kUsageText);
    EXPECT_EQ(r.err, "");
}

TEST(UsageTextE2E, LongHelpAndVersionGoToStandardOutputAndEndWithZero) {
    TempDir dir;
    // A user-defined argument of the same name is never reached.
    dir.write("smalltxt.cfg", "-help -Pjob.pcl\n-version -Pjob.pcl\n");
    RunResult help = runSmalltxt({.args = {"--help", "-nonsense"}, .cwd = dir.path()});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, kUsageText);
    EXPECT_EQ(help.err, "");
    RunResult version = runSmalltxt({.args = {"--version"}, .cwd = dir.path()});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(testing::Matches(testing::MatchesRegex("smalltxt [0-9]+\\.[0-9.]+\n"
                                                       "[^\n]*licence[^\n]*\n"))(version.out))
        << version.out;
    EXPECT_EQ(version.err, "");
    // Had either user-defined argument been taken, its -Pjob.pcl would have sent a job to this
    // file.
    EXPECT_FALSE(std::filesystem::exists(dir.file("job.pcl")));
}

// The version the program shows is the one its PostScript documents name.
TEST(UsageTextE2E, VersionIsTheOneThePostScriptHeaderNames) {
    TempDir dir;
    RunResult version = runSmalltxt({.args = {"--version"}});
    // sizeof counts the closing NUL, so it is 9: the eight letters and the space after them.
    // "smalltxt 1.2" gives "1.2"; a first line of fewer than 9 characters makes substr throw.
    std::string number = version.out.substr(0, version.out.find('\n')).substr(sizeof "smalltxt");
    RunResult job = runSmalltxt({.args = {"-Mps", "-P"}, .input = "text\n"});
    // The CR LF closes the number, so 1.2 does not match a header that says 1.20.
    EXPECT_NE(job.out.find("%%Creator: smalltxt Version " + number + "\r\n"), std::string::npos)
        << number;
}

// The job owns standard output from the word that sends it there on; a word
// that sends it elsewhere gives standard output back to the usage text.
TEST(UsageTextE2E, HelpAfterOutputToStandardOutputGoesToTheErrorStream) {
    RunResult r = runSmalltxt({.args = {"-P", "-h"}});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, kUsageText);
    TempDir dir;
    r = runSmalltxt({.args = {"-P", "-P" + dir.file("job.pcl"), "-h"}});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kUsageText);
    EXPECT_EQ(r.err, "");
}

} // namespace
