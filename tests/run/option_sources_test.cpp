/*
 * Checks the option words that come from the SMALLTXT variable and from named lines of
 * smalltxt.cfg. Both are split at blanks and applied word by word, so words before a bad one stay
 * in effect, and the bad one ends the run with code 1 and a message naming its source. A lookup
 * takes the first configuration file it finds: the -D directory alone if given, otherwise the
 * current directory, the program's, the user's and the system's. SourcesTest points these places
 * at empty temporary directories, so tests see the files they write themselves. The last fixture
 * runs the built binary.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "base/settings.h"
#include "platform/text_file.h"
#include "run/option_parser.h"
#include "run/option_sources.h"
#include "run/program_run.h"
#include "support/fakes.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"
#include "support/text_samples.h"
#include "support/working_directory.h"

namespace {

// Messages are compared character by character, so the two blanks after the quoted command matter.
const std::string kHint = "type 'smalltxt -h'  for a list of options\n";

// Sets SMALLTXT for one test and removes it afterwards.
class EnvironmentVariable {
public:
    // Only the pointer to the name is kept, so the name must outlive the object, as a string
    // literal does.
    EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvironmentVariable() { ::unsetenv(name_); }

private:
    const char* name_;
};

// Every case runs in a fresh working directory without a configuration
// file, and the user's and the system's places are empty directories.
class SourcesTest : public ProgramTest {
protected:
    // The order of these members matters. They are built from top to bottom, so cwd and userConfig
    // exist before their paths are used, and destroyed in reverse, so the working directory and
    // the variable are given up before the directories they point to.
    TempDir cwd;
    WorkingDirectory inside{cwd.path()};
    TempDir userConfig;
    TempDir systemConfig;
    ScopedEnvironment xdg{"XDG_CONFIG_HOME", userConfig.path().c_str()};
    // The base runs first, so that nothing it sets up can replace the path given here. The file
    // itself does not exist until a test writes it.
    void SetUp() override {
        ProgramTest::SetUp();
        setSystemConfigFile(systemConfig.file("smalltxt.cfg").c_str());
    }
};

class OptionString : public SourcesTest {
protected:
    // parseOptionString changes its text, so it gets a copy.
    int apply(const std::string& text, int allowUserArguments = 1) {
        std::vector<char> copy(text.begin(), text.end());
        // The range above copies the characters without a terminator, and the parser needs one to
        // find the end.
        copy.push_back('\0');
        // The second argument is the source name that appears in the error message. EXIT_CODE_OF
        // gives -1 when the call returned, which here means that every word was accepted.
        return EXIT_CODE_OF(parseOptionString(copy.data(), "test words", allowUserArguments));
    }
};

TEST_F(OptionString, OnlyBlanksSeparateWords) {
    // Either - or / may lead a word, and blanks in front of the first word are skipped.
    EXPECT_EQ(apply("   -c100    /s3  -l60"), -1);
    EXPECT_EQ(settings.columnWidth, 100);
    EXPECT_EQ(settings.columnsPerPage, 3);
    EXPECT_EQ(settings.linesPerColumn, 60);
    // Blanks after the last word end the string without an empty word.
    EXPECT_EQ(apply("-c90   "), -1);
    EXPECT_EQ(settings.columnWidth, 90);
    // A tab is part of the word: "-Jon\t-s4" is -J with the rest "on\t-s4".
    writableSettings.prescan = true;
    EXPECT_EQ(apply("-Jon\t-s4"), -1);
    EXPECT_EQ(settings.prescan, 0);
    // The 3 comes from the first string. A 4 would mean that the tab had split the word and -s4
    // had been applied.
    EXPECT_EQ(settings.columnsPerPage, 3);
    EXPECT_EQ(fakeConsole.errors, "");
}

// An empty text holds no word at all. Text made of blanks is different: it counts as one empty
// word and is an error, as the next test shows.
TEST_F(OptionString, EmptyStringAppliesNothing) {
    EXPECT_EQ(apply(""), -1);
    EXPECT_EQ(fakeConsole.errors, "");
}

TEST_F(OptionString, FirstBadWordEndsTheRunAfterTheWordsBeforeIt) {
    struct Case {
        std::string text;
        std::string badWord;
    } cases[] = {
        {"-c90 c80 -s3", "c80"},  // no "-" or "/"
        {"-c90 -x99 -s3", "-x99"}, // unknown
        {"-c90 - -s3", "-"},      // the empty word, unknown without a configuration file
        {"   ", ""},              // blanks only: one empty word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        resetAllState();
        fakeConsole.errors.clear();
        EXPECT_EQ(apply(c.text), 1);
        EXPECT_EQ(fakeConsole.errors, "*** error in test words: " + c.badWord + "\n" + kHint);
        // The three texts that begin with a dash apply -c90 before their bad word. The text of
        // blanks applies nothing, so the default 80 remains.
        EXPECT_EQ(settings.columnWidth, c.text[0] == '-' ? 90 : 80);
        EXPECT_EQ(settings.columnsPerPage, 2); // nothing after the bad word
    }
}

// The -v0 is already in force when the bad word is reached. It silences remarks about ignored
// values, but not an error that ends the run.
TEST_F(OptionString, ErrorIsReportedEvenWhenQuiet) {
    EXPECT_EQ(apply("-v0 -nonsense"), 1);
    EXPECT_EQ(fakeConsole.errors, "*** error in test words: -nonsense\n" + kHint);
}

class Environment : public SourcesTest {
protected:
    // The variable exists until this function returns, so it is set during the whole of startUp
    // and gone for the next call.
    int startWith(const std::string& value) {
        EnvironmentVariable variable("SMALLTXT", value);
        return EXIT_CODE_OF(startUp("smalltxt"));
    }
};

TEST_F(Environment, EmptyValueAppliesNothing) {
    EXPECT_EQ(startWith(""), -1);
    EXPECT_EQ(fakeConsole.errors, "");
    EXPECT_EQ(settings.columnWidth, 80);
}

// For a value of two blanks the bad word is empty, so the message has nothing after the colon and
// its blank.
TEST_F(Environment, BadWordsEndTheRunWithTheEnvironmentAsSource) {
    struct Case {
        std::string value;
        std::string word;
    } cases[] = {
        {"  ", ""},
        {"-c100 s3", "s3"},
        {"-c100 -frobnicate", "-frobnicate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        resetAllState();
        fakeConsole.errors.clear();
        EXPECT_EQ(startWith(c.value), 1);
        EXPECT_EQ(fakeConsole.errors, "*** error in environmental variable: " + c.word + "\n" + kHint);
    }
}

TEST_F(Environment, ValueIsUsedWholeAtAnyLength) {
    // The 512th character is the 4 of -s34: the whole word is applied.
    std::string value = std::string(508, ' ') + "-s34";
    ASSERT_EQ(value.size(), 512u);
    EXPECT_EQ(startWith(value), -1);
    EXPECT_EQ(settings.columnsPerPage, 34);
    // A bad word far beyond is seen too.
    EXPECT_EQ(startWith("-c100" + std::string(5000, ' ') + "oops"), 1);
    EXPECT_EQ(fakeConsole.errors, "*** error in environmental variable: oops\n" + kHint);
}

// The w is no option letter, so -wide falls through to the configuration file in the current
// directory. Its line is applied on top of the -l100 that came before.
TEST_F(Environment, UnknownWordIsLookedUpAsUserDefinedArgument) {
    cwd.write("smalltxt.cfg", "wide -c132 -s3\n");
    EXPECT_EQ(startWith("-l100 -wide"), -1);
    EXPECT_EQ(settings.linesPerColumn, 100);
    EXPECT_EQ(settings.columnWidth, 132);
    EXPECT_EQ(settings.columnsPerPage, 3);
}

// readWholeLine over a file read in text mode.
class WholeLine : public SourcesTest {
protected:
    TempDir dir;
    // ended is 1 when a line feed closed the line and 0 when the data ran out. Text can come with
    // a 0, as in the last line of a file without a final line feed, so a caller has to look at the
    // text in both cases.
    struct Line {
        std::string text;
        int ended;
    };
    std::vector<Line> readAll(const std::string& content) {
        InputFile* file = openConfigurationFile(dir.write("lines", content).c_str());
        std::vector<Line> lines;
        // The old content must not survive: each read has to replace the string, even when the
        // line is empty.
        std::string line = "left over";
        // The limit of ten reads makes a reader that never reports the end fail the comparison
        // instead of hanging the test.
        for (int guard = 0; guard < 10; ++guard) {
            int r = readWholeLine(line, *file);
            // The entry is stored before the loop is left, so every expected list closes with the
            // entry that reports the end.
            lines.push_back({line, r != 0 ? 1 : 0});
            if (r == 0) break;
        }
        closeInputFile(file);
        return lines;
    }
};

TEST_F(WholeLine, KeepsEveryCharacterOfEachLine) {
    // Three times the buffer size forces several refills within one line.
    const std::string longLine(3 * kInputBufferSize, 'a');
    // In the Ctrl-Z row the literal is split after \x1a because d, e and f are hexadecimal digits
    // and would otherwise be read as part of the escape. The CR rows show that a carriage return
    // disappears just before a line feed and is kept elsewhere.
    struct Case {
        const char* name;
        std::string content;
        std::vector<Line> expected;
    } cases[] = {
        {"two lines", "abc\ndef\n", {{"abc", 1}, {"def", 1}, {"", 0}}},
        {"no final line feed", "abc\ndef", {{"abc", 1}, {"def", 0}}},
        {"empty stream", "", {{"", 0}}},
        {"empty lines", "\n\n", {{"", 1}, {"", 1}, {"", 0}}},
        {"128 characters stay 128", std::string(127, 'a') + "b\nc",
         {{std::string(127, 'a') + "b", 1}, {"c", 0}}},
        {"a line longer than the input buffer", longLine + "\nxy\n",
         {{longLine, 1}, {"xy", 1}, {"", 0}}},
        {"CR LF acts as LF", "abc\r\ndef\r\n", {{"abc", 1}, {"def", 1}, {"", 0}}},
        {"a lone CR stays", "a\rb\n", {{"a\rb", 1}, {"", 0}}},
        {"Ctrl-Z ends the data", "abc\n\x1a" "def\n", {{"abc", 1}, {"", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Line> lines = readAll(c.content);
        // This has to be an ASSERT, since the loop below indexes both lists with the same i.
        ASSERT_EQ(lines.size(), c.expected.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, c.expected[i].text) << "line " << i;
            EXPECT_EQ(lines[i].ended, c.expected[i].ended) << "line " << i;
        }
    }
}

// The configuration file examples, each in the current directory and in the
// program's directory.
enum class Place { CurrentDirectory, ProgramDirectory };
// GoogleTest finds this function through the type's namespace and uses it to show the parameter in
// readable form.
void PrintTo(Place place, std::ostream* out) {
    *out << (place == Place::CurrentDirectory ? "current directory" : "program directory");
}

class ConfigFile : public SourcesTest, public ::testing::WithParamInterface<Place> {
protected:
    TempDir programDirectory;
    void SetUp() override {
        SourcesTest::SetUp();
        writableSettings.programDir = programDirectory.path();
    }
    // Just one of the two places gets a file. The other stays empty, so the order in which places
    // are searched cannot affect these tests.
    void config(const std::string& content) {
        TempDir& where = GetParam() == Place::CurrentDirectory ? cwd : programDirectory;
        where.write("smalltxt.cfg", content);
    }
    // The result of the lookup, or 100 + the exit code when it ended the run.
    int lookup(const std::string& word) {
        // A lookup returns 0 or 1, so -2 marks a result that was never assigned. An exit is moved
        // up by 100 to keep it apart: 101 means that the run ended with code 1, while a plain 1
        // means not found.
        int result = -2;
        int code = EXIT_CODE_OF(result = lookupUserArgument(word.c_str()));
        return code == -1 ? result : 100 + code;
    }
    std::string errorFor(const std::string& name, const std::string& word) {
        return "*** error in user defined argument '" + name + "': " + word + "\n" + kHint;
    }
};

INSTANTIATE_TEST_SUITE_P(Places, ConfigFile,
                         ::testing::Values(Place::CurrentDirectory, Place::ProgramDirectory),
                         [](const auto& info) {
                             return info.param == Place::CurrentDirectory ? "CurrentDirectory"
                                                                          : "ProgramDirectory";
                         });

TEST_P(ConfigFile, NamedLineAppliesItsWords) {
    config("narrow -c40\nwide -c132 -s3\n");
    // This goes through parseOption to cover the whole path: the word is no option, user arguments
    // are allowed, and so the file is searched.
    EXPECT_EQ(parseOption("wide", 1), 0);
    EXPECT_EQ(settings.columnWidth, 132);
    EXPECT_EQ(settings.columnsPerPage, 3);
    EXPECT_EQ(fakeConsole.errors, "");
}

// With nothing after the name there are no words to apply, and the argument is still known.
TEST_P(ConfigFile, NameAloneIsKnownAndChangesNothing) {
    config("wide\n");
    EXPECT_EQ(lookup("wide"), 0);
    config("other -c40\nwide"); // a last line without a line feed counts too
    EXPECT_EQ(lookup("wide"), 0);
    EXPECT_EQ(settings.columnWidth, 80);
    EXPECT_EQ(fakeConsole.errors, "");
}

// The blanks after the name make the rest of the line a text of blanks, which counts as one empty
// word. This is why "wide" is accepted and "wide   " ends the run.
TEST_P(ConfigFile, NameWithBlanksOnlyIsAnEmptyWord) {
    config("wide   \n");
    EXPECT_EQ(lookup("wide"), 101);
    EXPECT_EQ(fakeConsole.errors, errorFor("wide", ""));
}

TEST_P(ConfigFile, ErrorInTheSecondWordComesAfterTheFirstIsApplied) {
    config("wide -c132 -x99 -s3\n");
    EXPECT_EQ(lookup("wide"), 101);
    EXPECT_EQ(settings.columnWidth, 132);
    EXPECT_EQ(settings.columnsPerPage, 2);
    EXPECT_EQ(fakeConsole.errors, errorFor("wide", "-x99"));
}

// The search stops at the first matching line, so the -s3 of the second is not applied either.
TEST_P(ConfigFile, FirstOfTwoLinesOfTheSameNameWins) {
    config("wide -c132\nwide -c100 -s3\n");
    EXPECT_EQ(lookup("wide"), 0);
    EXPECT_EQ(settings.columnWidth, 132);
    EXPECT_EQ(settings.columnsPerPage, 2);
}

// The first line's name is the whole of "wide\t-c132", since a tab does not end a name. A word
// that is not found gives 1 without a message.
TEST_P(ConfigFile, NameEndsAtABlankOnly) {
    config("wide\t-c132\nWide -c100\n");
    EXPECT_EQ(lookup("wide"), 1); // the tab is part of the name; names are case-sensitive
    EXPECT_EQ(settings.columnWidth, 80);
    EXPECT_EQ(fakeConsole.errors, "");
}

TEST_P(ConfigFile, LeadingBlanksAndTabsAndCarriageReturnsAreNotPartOfTheLine) {
    // Without text mode the word would be "on\r", which leaves the prescan off.
    config(" \t wide -Jon\r\nnarrow\r\n");
    EXPECT_EQ(lookup("wide"), 0);
    EXPECT_EQ(settings.prescan, 1);
    // If the carriage return stayed, this line's name would be "narrow\r" and the lookup would
    // fail.
    EXPECT_EQ(lookup("narrow"), 0);
}

TEST_P(ConfigFile, LongLineIsReadWhole) {
    std::string line = "wide -c100";
    // The ten characters so far are padded with 117 blanks, so -s34 starts as the 128th character.
    // The later lookup of tall shows that the long line also counts as one line and the next
    // begins where it should.
    line += std::string(127 - line.size(), ' ') + "-s34 -l99";
    config(line + "\ntall -l88\n");
    EXPECT_EQ(lookup("wide"), 0);
    EXPECT_EQ(settings.columnWidth, 100);
    EXPECT_EQ(settings.columnsPerPage, 34);
    EXPECT_EQ(settings.linesPerColumn, 99);
    EXPECT_EQ(lookup("tall"), 0);
    EXPECT_EQ(settings.linesPerColumn, 88);
}

// The end of the data after a final line feed is not an empty line, so the first lookup finds
// nothing. A line of blanks and tabs does match, because they are removed from its start and
// nothing is left.
TEST_P(ConfigFile, EmptyWordMatchesAnEmptyOrBlankLine) {
    config("wide -c132\n");
    EXPECT_EQ(lookup(""), 1);
    config("wide -c132\n\nother\n");
    EXPECT_EQ(lookup(""), 0);
    config("wide -c132\n \t \n");
    EXPECT_EQ(lookup(""), 0);
    EXPECT_EQ(settings.columnWidth, 80);
}

TEST_P(ConfigFile, FileIsReadAfreshForEveryLookup) {
    config("wide -c132\n");
    EXPECT_EQ(lookup("wide"), 0);
    // The default is put back so that the next lookup has to apply the line again to reach 132.
    writableSettings.columnWidth = 80;
    EXPECT_EQ(lookup("wide"), 0);
    EXPECT_EQ(settings.columnWidth, 132);
    config("wide -c120\n");
    EXPECT_EQ(lookup("wide"), 0);
    EXPECT_EQ(settings.columnWidth, 120);
}

// Words inside a configuration line are parsed without user arguments, which also rules out lines
// that call each other in a circle. The message names the line being applied, wide, not the one it
// tried to use.
TEST_P(ConfigFile, LineCannotNameAnotherUserDefinedArgument) {
    config("wide -narrow\nnarrow -c40\n");
    EXPECT_EQ(lookup("wide"), 101);
    EXPECT_EQ(settings.columnWidth, 80);
    EXPECT_EQ(fakeConsole.errors, errorFor("wide", "-narrow"));
}

// The search compares all 110 characters of the name. Just the copy shown in the message is cut to
// 100.
TEST_P(ConfigFile, SourceNameShowsAtMost100CharactersOfTheName) {
    std::string name(110, 'n');
    config(name + " -x\n");
    EXPECT_EQ(lookup(name), 101);
    EXPECT_EQ(fakeConsole.errors, errorFor(name.substr(0, 100), "-x"));
}

// Unlike ConfigFile, this fixture lets a test put files in several places at once to check which
// one is used.
class ConfigPlaces : public SourcesTest {
protected:
    TempDir programDirectory;
    TempDir elsewhere;
    void SetUp() override {
        SourcesTest::SetUp();
        writableSettings.programDir = programDirectory.path();
    }
};

TEST_F(ConfigPlaces, WithoutAnyFileNothingIsFound) {
    EXPECT_EQ(lookupUserArgument("wide"), 1);
    EXPECT_EQ(fakeConsole.errors, "");
}

// The first file found settles the lookup. Its lines are not merged with those of a later place.
TEST_F(ConfigPlaces, CurrentDirectoryComesBeforeTheProgramDirectory) {
    programDirectory.write("smalltxt.cfg", "wide -c120\n");
    cwd.write("smalltxt.cfg", "wide -c100\n");
    EXPECT_EQ(lookupUserArgument("wide"), 0);
    EXPECT_EQ(settings.columnWidth, 100);
    // The current directory's file is used even when the word is not in it.
    programDirectory.write("smalltxt.cfg", "tall -l99\n");
    EXPECT_EQ(lookupUserArgument("tall"), 1);
}

// Both usual places hold the word, yet the lookup fails while the given directory has no file.
// They are not used as a fallback.
TEST_F(ConfigPlaces, ConfigDirectoryIsTheOnlyPlaceOnceGiven) {
    programDirectory.write("smalltxt.cfg", "wide -c120\n");
    cwd.write("smalltxt.cfg", "wide -c100\n");
    EXPECT_EQ(parseOption(("D" + elsewhere.path()).c_str(), 1), 0);
    EXPECT_EQ(lookupUserArgument("wide"), 1);
    elsewhere.write("smalltxt.cfg", "wide -c90\n");
    EXPECT_EQ(lookupUserArgument("wide"), 0);
    EXPECT_EQ(settings.columnWidth, 90);
    // The separator is always added; a doubled one still names the file.
    writableSettings.configDir = elsewhere.path() + "/";
    writableSettings.columnWidth = 80;
    EXPECT_EQ(lookupUserArgument("wide"), 0);
    EXPECT_EQ(settings.columnWidth, 90);
}

TEST_F(ConfigPlaces, UserFileThenSystemFileComeAfterTheProgramDirectory) {
    struct Case {
        const char* name;
        bool inProgramDirectory, inUserFile, inSystemFile;
        int16_t columnWidth; // -1: no file holds the word
    } cases[] = {
        {"program directory first", true, true, true, 120},
        {"then the user's", false, true, true, 110},
        {"then the system's", false, false, true, 100},
        {"none", false, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files from the previous row must go first. Removing one that does not exist is no error
        // for std::filesystem::remove.
        std::filesystem::remove(programDirectory.file("smalltxt.cfg"));
        std::filesystem::remove(userConfig.file("smalltxt/smalltxt.cfg"));
        std::filesystem::remove(systemConfig.file("smalltxt.cfg"));
        if (c.inProgramDirectory) programDirectory.write("smalltxt.cfg", "wide -c120\n");
        if (c.inUserFile) userConfig.write("smalltxt/smalltxt.cfg", "wide -c110\n");
        if (c.inSystemFile) systemConfig.write("smalltxt.cfg", "wide -c100\n");
        // No -c word can store -1, since widths start at 1. It therefore shows that nothing was
        // applied and serves as the table's mark for "no file".
        writableSettings.columnWidth = -1;
        EXPECT_EQ(lookupUserArgument("wide"), c.columnWidth < 0 ? 1 : 0);
        EXPECT_EQ(settings.columnWidth, c.columnWidth);
    }
}

TEST_F(ConfigPlaces, UserFileIsBelowHomeWhenXdgConfigHomeIsUnset) {
    TempDir home;
    home.write(".config/smalltxt/smalltxt.cfg", "wide -c110\n");
    ScopedEnvironment homeVariable("HOME", home.path().c_str());
    // The cast gives both list entries the same type. With a bare nullptr next to a string literal
    // the list's type could not be deduced.
    for (const char* xdgValue : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(xdgValue == nullptr ? "unset" : "empty");
        ScopedEnvironment unset("XDG_CONFIG_HOME", xdgValue);
        writableSettings.columnWidth = 80;
        EXPECT_EQ(lookupUserArgument("wide"), 0);
        EXPECT_EQ(settings.columnWidth, 110);
    }
    // Set, the variable is the only user's place.
    EXPECT_EQ(lookupUserArgument("wide"), 1);
}

TEST_F(ConfigPlaces, ConfigDirectoryHidesTheUserAndSystemFiles) {
    userConfig.write("smalltxt/smalltxt.cfg", "wide -c110\n");
    systemConfig.write("smalltxt.cfg", "wide -c100\n");
    writableSettings.configDir = elsewhere.path();
    EXPECT_EQ(lookupUserArgument("wide"), 1);
    EXPECT_EQ(settings.columnWidth, 80);
}

// A directory does not count as a file found, so the search moves on to the next place. A regular
// file without the word would have ended it.
TEST_F(ConfigPlaces, DirectoryOfThatNameIsNoConfigurationFile) {
    std::filesystem::create_directory(cwd.file("smalltxt.cfg"));
    programDirectory.write("smalltxt.cfg", "wide -c120\n");
    EXPECT_EQ(lookupUserArgument("wide"), 0);
    EXPECT_EQ(settings.columnWidth, 120);
}

// The option sources from outside: the built binary, its environment and
// its directories.
class OptionSourcesE2E : public ::testing::Test {
protected:
    TempDir cwd;
    // The configuration lines in these tests often hold -h, so this text on standard output proves
    // that the line was found and applied.
    std::string usageText = shownUsageText();
    RunResult run(std::vector<std::string> args, std::vector<std::pair<std::string, std::string>> env = {}) {
        return runSmalltxt({.args = std::move(args), .env = std::move(env), .cwd = cwd.path()});
    }
};

TEST_F(OptionSourcesE2E, EnvironmentWordsComeFirstAndAreReadWhole) {
    cwd.write("smalltxt.cfg", "help -h\n");
    // Cut at 511 characters the last word would be -h; whole it is unknown.
    RunResult r = run({}, {{"SMALLTXT", std::string(509, ' ') + "-hx"}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "*** error in environmental variable: -hx\n" + kHint);
    // The word help is neither the help word nor a number after h, so it is looked up as a name,
    // and its line then prints the usage. That happens before the command line's -c80 has any part
    // in it.
    r = run({"-c80"}, {{"SMALLTXT", "-help"}});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, usageText);
}

TEST_F(OptionSourcesE2E, UserFileIsFoundThroughXdgConfigHomeAndHome) {
    TempDir home;
    home.write(".config/smalltxt/smalltxt.cfg", "help -h\n");
    TempDir xdg;
    xdg.write("smalltxt/smalltxt.cfg", "help -h\n");
    for (const auto& variable : {std::pair<std::string, std::string>{"HOME", home.path()},
                                 {"XDG_CONFIG_HOME", xdg.path()}}) {
        SCOPED_TRACE(variable.first);
        RunResult r = run({"-help"}, {variable});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, usageText);
    }
}

// Long values keep their meaning: a -P path in a configuration line beyond
// 127 characters, a -c100 beyond the 511th character of SMALLTXT.
TEST_F(OptionSourcesE2E, LongConfigurationLinesAndEnvironmentValuesKeepTheirWords) {
    std::string input = cwd.write("in.txt", "one line\n");
    // With 150 characters in the directory name alone, the path in the configuration line is sure
    // to run past 127 characters.
    std::string longDir = cwd.path() + "/" + std::string(150, 'd');
    std::filesystem::create_directory(longDir);
    std::string output = longDir + "/job.pcl";
    cwd.write("smalltxt.cfg", "far -P" + output + "\n");
    // The -c100 takes characters 509 to 513. A cut after 511 would leave the valid word -c1, which
    // shows up in the frame width and not as an error.
    RunResult r = run({"-far", input}, {{"SMALLTXT", std::string(508, ' ') + "-c100"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string job = readFile(output);
    // A PCL job opens with the reset sequence, escape and E. The literal is split because E is a
    // hexadecimal digit and would join the escape.
    EXPECT_EQ(job.substr(0, 2), "\x1b" "E");
    // -c100 makes the frame 102 cells of 13 dots wide; -c1 would make it 39.
    EXPECT_NE(job.find("\x1b*c1326A"), std::string::npos);
    EXPECT_EQ(job.find("\x1b*c39A"), std::string::npos);
}

TEST_F(OptionSourcesE2E, UnknownEnvironmentWordEndsWithCodeOne) {
    // The -0 is a known word, so the failure comes from the environment alone.
    RunResult r = run({"-0"}, {{"SMALLTXT", "-c100 -frobnicate"}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "*** error in environmental variable: -frobnicate\n" + kHint);
    EXPECT_EQ(r.out, "");
}

// On the command line a lone "-" is standard input; a lone "/", and a lone
// "-" in SMALLTXT, stay the empty word.
TEST_F(OptionSourcesE2E, LoneSlashIsKnownOnlyWithAnEmptyLine) {
    RunResult r = run({"/", "-h"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "*** unknown argument: /\n" + kHint);
    // The empty second line now matches the empty word, so / is accepted and the -h after it is
    // reached.
    cwd.write("smalltxt.cfg", "wide -c132\n\n");
    r = run({"/", "-h"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, usageText);
    r = runSmalltxt({.args = {"-h"}, .env = {{"SMALLTXT", "-"}}, .cwd = cwd.path()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, usageText);
}

TEST_F(OptionSourcesE2E, ConfigurationFileBesideTheProgramIsFound) {
    TempDir bin;
    std::string program = bin.file("smalltxt");
    // The program directory is where the executable lies, so a copy in a temporary directory lets
    // the test place a file beside it.
    std::filesystem::copy_file(SMALLTXT_BINARY, program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    bin.write("smalltxt.cfg", "help -h\nbad -c100 -x99\n");
    RunResult r = runSmalltxt({.args = {"-bad"}, .cwd = cwd.path(), .program = program});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "*** error in user defined argument 'bad': -x99\n" + kHint);
    r = runSmalltxt({.args = {"-help"}, .cwd = cwd.path(), .program = program});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, usageText);
    // -D names the only place looked in.
    r = runSmalltxt({.args = {"-D" + cwd.path(), "-help"}, .cwd = cwd.path(), .program = program});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "*** unknown argument: -help\n" + kHint);
}

// A device or a FIFO named smalltxt.cfg is no configuration file in any of
// the three places: reading one would never end or never begin.
TEST_F(OptionSourcesE2E, DeviceOrFifoInAnyPlaceIsNoConfigurationFile) {
    TempDir bin, configDir;
    std::string program = bin.file("smalltxt");
    std::filesystem::copy_file(SMALLTXT_BINARY, program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    // This local type hides the enumeration of the same name above. It refers to the directories
    // without copying them, so they must outlive the table.
    struct Place {
        const char* name;
        const TempDir& dir;
        std::vector<std::string> args;
    } places[] = {
        {"-D directory", configDir, {"-D" + configDir.path(), "-help"}},
        {"current directory", cwd, {"-help"}},
        {"program directory", bin, {"-help"}},
    };
    for (const Place& place : places) {
        for (bool fifo : {false, true}) {
            SCOPED_TRACE(std::string(place.name) + (fifo ? ", FIFO" : ", link to /dev/zero"));
            std::string cfg = place.dir.file("smalltxt.cfg");
            if (fifo) {
                ASSERT_EQ(::mkfifo(cfg.c_str(), 0600), 0);
            } else {
                // The device delivers zero bytes without end and never a line feed, so a reader
                // would wait forever for its first line. Opening a FIFO for reading blocks in a
                // similar way until somebody writes to it.
                std::filesystem::create_symlink("/dev/zero", cfg);
            }
            RunResult r = runSmalltxt({.args = place.args, .cwd = cwd.path(), .program = program});
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.err, "*** unknown argument: -help\n" + kHint);
            // This removes the link itself, not the device behind it. The name must be free again,
            // because mkfifo fails on an existing one.
            std::filesystem::remove(cfg);
        }
    }
}

} // namespace
