/*
 * Feeds option words, without their leading dash, to parseOption and checks what they leave in the
 * program-wide settings. A result of 0 means the word was known, even if its value was dropped,
 * and 1 means it was unknown or refused; h and an unknown character set end the run instead, which
 * EXIT_CODE_OF catches. Tests write through writableSettings and read the same values back through
 * settings. Settings stay in force from one word to the next within a test, so a test either
 * assigns a fresh PrintSettings per case or relies on the carried state. Dropped values are
 * remembered and reported when reportIgnoredOptions runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "platform/console.h"
#include "run/option_parser.h"
#include "support/fakes.h"
#include "text/char_decoder.h"

namespace {

class ParseOption : public ProgramTest {};

// Applies words in order, each must be known.
void apply(const std::vector<const char*>& words) {
    // ASSERT_EQ returns from this helper, not from the calling test. After a failure the remaining
    // words are skipped, but the test still goes on to its own checks.
    for (const char* word : words) ASSERT_EQ(parseOption(word, 0), 0) << word;
}

// Every numeric letter stores its value when in range.
TEST_F(ParseOption, EveryNumericLetterStoresItsValue) {
    for (const NumericOption& option : kNumericOptions) {
        // A grid number is split over two fields, so it has no single stored value to compare
        // here. GridSplitsTensAndUnitsTruncatingTowardZero covers it.
        if (option.bound == Bound::Grid) continue;
        // The tab bound depends on the column width. Without this reset, a width of 2 left by c2
        // could make t2 fall out of range.
        writableSettings = PrintSettings{};
        // The value 2 suits every letter tried here, including narrow ranges such as frame styles
        // 0 to 3.
        std::string word = std::string(1, option.letter) + "2";
        SCOPED_TRACE(word);
        ASSERT_EQ(parseOption(word.c_str(), 0), 0);
        EXPECT_EQ(writableSettings.*option.field, 2);
    }
}

// The pointer to member lets one table check a different int16_t setting in each row.
// CopiesAreOneTo999 uses the type too.
struct BoundCase {
    const char* word;
    int16_t PrintSettings::*field;
    int16_t expected;
};

// A refused row expects the default, such as 24 for linePitch or 80 for columnWidth. Options
// without a range check keep the low 16 bits as a signed number: z40000 gives 40000 - 65536 =
// -25536, z65536 gives 0, and u99999999999 has the low bits 59391, which become -6145.
TEST_F(ParseOption, OutOfRangeValuesAreDroppedButKnown) {
    const BoundCase cases[] = {
        {"b0", &PrintSettings::linePitch, 24},        {"b-1", &PrintSettings::linePitch, 24},
        {"l0", &PrintSettings::linesPerColumn, 132},  {"s0", &PrintSettings::columnsPerPage, 2},
        {"s-3", &PrintSettings::columnsPerPage, 2},   {"c512", &PrintSettings::columnWidth, 80},
        {"c0", &PrintSettings::columnWidth, 80},      {"c511", &PrintSettings::columnWidth, 511},
        {"t0", &PrintSettings::tabWidth, 3},          {"t80", &PrintSettings::tabWidth, 3},
        {"t79", &PrintSettings::tabWidth, 79},        {"v-5", &PrintSettings::verbosity, 0},
        {"a-7", &PrintSettings::firstPage, -7},       {"z40000", &PrintSettings::lastPage, -25536},
        {"z65536", &PrintSettings::lastPage, 0},      {"n-10", &PrintSettings::lineNumbering, -10},
        {"b+5", &PrintSettings::linePitch, 5},        {"u99999999999", &PrintSettings::topOffset, -6145},
        {"f9", &PrintSettings::frameStyle, 3},        {"f-1", &PrintSettings::frameStyle, 3},
        {"f0", &PrintSettings::frameStyle, 0},        {"c100x", &PrintSettings::columnWidth, 80},
    };
    for (const BoundCase& c : cases) {
        // Each row starts from the defaults, so a dropped value shows as the default and not as
        // what an earlier row stored.
        writableSettings = PrintSettings{};
        SCOPED_TRACE(c.word);
        EXPECT_EQ(parseOption(c.word, 0), 0);
        EXPECT_EQ(writableSettings.*c.field, c.expected);
    }
}

// A value the option does not take leaves the setting as it was and is
// said once, after the options, at verbosity 1 and up.
TEST_F(ParseOption, IgnoredValuesAreSaidOnceAfterTheOptions) {
    struct Case {
        const char* word;
        const char* message;
    } cases[] = {
        {"c600", "ignored -c600: characters per column are 1 to 511\n"},
        {"c0", "ignored -c0: characters per column are 1 to 511\n"},
        {"c100x", "ignored -c100x: not a number\n"},
        {"l0", "ignored -l0: lines per column are 1 or more\n"},
        {"s0", "ignored -s0: columns per page are 1 or more\n"},
        {"t0", "ignored -t0: the tab step is 1 to 79 cells\n"},
        {"b0", "ignored -b0: the line pitch is 1 dot or more\n"},
        {"f9", "ignored -f9: frame styles are 0 to 3\n"},
        {"v2x", "ignored -v2x: not a number\n"},
        {"Nq", "ignored -Nq: new-file modes are c, h, l, p, s and x\n"},
        {"Ncp", "ignored -Ncp: new-file modes are c, h, l, p, s and x\n"},
        {"Bq", "ignored -Bq: dumps are -BX, -Bx, -Bo or -Bb, each with an optional .\n"},
        {"Bx..", "ignored -Bx..: dumps are -BX, -Bx, -Bo or -Bb, each with an optional .\n"},
        {"#0", "ignored -#0: copies are 1 to 999\n"},
        {"#1000", "ignored -#1000: copies are 1 to 999\n"},
        {"#2x", "ignored -#2x: not a number\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Every case must start without words remembered from the case before, or the exact
        // comparison of the message would fail.
        resetAllState();
        fakeConsole.errors.clear();
        // This is a copy, so the checks below compare with the state before the words without
        // naming any default value.
        const PrintSettings before = settings;
        apply({c.word, c.word}); // twice, said once
        // Nothing may be printed while words are still being applied, because a later word can
        // still change the verbosity.
        EXPECT_EQ(fakeConsole.errors, "");
        reportIgnoredOptions();
        EXPECT_EQ(fakeConsole.errors, c.message);
        // These six fields cover the c, v, f, N, B and # rows. The values for l0, s0, t0 and b0
        // are checked in OutOfRangeValuesAreDroppedButKnown.
        EXPECT_EQ(settings.columnWidth, before.columnWidth);
        EXPECT_EQ(settings.verbosity, before.verbosity);
        EXPECT_EQ(settings.frameStyle, before.frameStyle);
        EXPECT_EQ(settings.newFileMode, before.newFileMode);
        EXPECT_EQ(settings.dumpMode, before.dumpMode);
        EXPECT_EQ(settings.copies, before.copies);
    }
    // A later -v0 keeps them quiet.
    fakeConsole.errors.clear();
    // The quiet word comes after the bad one and still silences it, so the verbosity that counts
    // is the one in force when the report is made.
    apply({"c600", "v0"});
    reportIgnoredOptions();
    EXPECT_EQ(fakeConsole.errors, "");
}

// The largest tab step is the column width minus 1. After c20 the limit is 19, so t30 is dropped
// and the default 3 stays. In the other order t30 is below the default 80 and is stored, and the
// later c20 does not check it again.
TEST_F(ParseOption, TabBoundReadsTheColumnWidthAtThatMoment) {
    apply({"c20", "t30"});
    EXPECT_EQ(settings.tabWidth, 3);
    EXPECT_EQ(settings.columnWidth, 20);
    writableSettings = PrintSettings{};
    apply({"t30", "c20"});
    EXPECT_EQ(settings.tabWidth, 30);
    EXPECT_EQ(settings.columnWidth, 20);
}

// The tens are value / 10 and the units value % 10, both with C++ rounding. So g-12 gives -1 and
// -2, which means every cell and mode -2, while g-3 gives 0 and -3 and leaves gridAll off.
TEST_F(ParseOption, GridSplitsTensAndUnitsTruncatingTowardZero) {
    // A tens digit other than 0 puts the marks at every cell.
    struct { const char* word; bool all; int16_t mode; } cases[] = {
        {"g12", true, 2}, {"g7", false, 7}, {"g-12", true, -2}, {"g30", true, 0}, {"g-3", false, -3}};
    // There is no reset between rows, so g7 after g12 also shows that a number without tens turns
    // gridAll off again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        apply({c.word});
        EXPECT_EQ(settings.gridAll, c.all);
        EXPECT_EQ(settings.gridMode, c.mode);
    }
}

TEST_F(ParseOption, WordsWithoutNumericFormAreNotNumericOptions) {
    // -b+x and -bx: b is no text option, so they are unknown words.
    for (const char* word : {"b+x", "bx", "b-", "b+", "letter", "hx", "h-", "v"}) {
        SCOPED_TRACE(word);
        writableSettings = PrintSettings{};
        EXPECT_EQ(parseOption(word, 0), 1);
        EXPECT_EQ(settings.linePitch, 24);
    }
    EXPECT_EQ(parseOption("", 0), 1);
}

// The bare h ends the program, while h with a number is an ordinary setting. Both words must
// therefore return to the caller, h0 included.
TEST_F(ParseOption, HeaderLevelNumberIsNotTheHelpWord) {
    apply({"h3"});
    EXPECT_EQ(settings.headerLevel, 3);
    apply({"h0"});
    EXPECT_EQ(settings.headerLevel, 0);
}

TEST_F(ParseOption, HelpWordEndsTheProgramWithCodeZero) {
    EXPECT_EQ(EXIT_CODE_OF(parseOption("h", 0)), 0);
}

TEST_F(ParseOption, FixedWordsSetTheirFlags) {
    struct Flags { int16_t prescanOnly, twoSided, evenLayoutAlways, evenSidesOnly, oddSidesOnly; };
    struct { const char* word; Flags expected; } cases[] = {
        {"0", {1, 0, 0, 0, 0}},  {"2", {0, 1, 0, 0, 0}},  {"1", {0, 0, 0, 0, 0}},
        {"1o", {0, 0, 0, 0, 0}}, {"1e", {0, 0, 1, 0, 0}}, {"2e", {0, 1, 0, 1, 0}},
        {"2o", {0, 1, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        writableSettings = PrintSettings{};
        // The field is switched on beforehand, so the rows for the side words prove that they
        // clear it, and not merely that it was never set.
        writableSettings.prescanOnly = true;
        // This one starts switched on too, which makes 1, 1o, 2, 2e and 2o show that they clear
        // it. The 0 row starts with it off and so says nothing about what 0 does to it. The
        // std::string compares the text; two plain pointers would compare addresses.
        writableSettings.evenLayoutAlways = std::string(c.word) == "0" ? 0 : 1;
        apply({c.word});
        EXPECT_EQ(settings.prescanOnly, c.expected.prescanOnly);
        EXPECT_EQ(settings.twoSided, c.expected.twoSided);
        EXPECT_EQ(settings.evenLayoutAlways, c.expected.evenLayoutAlways);
        EXPECT_EQ(settings.evenSidesOnly, c.expected.evenSidesOnly);
        EXPECT_EQ(settings.oddSidesOnly, c.expected.oddSidesOnly);
    }
}

// A side word replaces the whole choice and does not add to it. After 2e, a plain 2 keeps twoSided
// but drops evenSidesOnly, and 1e after 2o leaves evenLayoutAlways as the sole flag. A 0 in
// between does not shield the earlier choice from the next side word.
TEST_F(ParseOption, LaterSideWordWins) {
    struct Flags { int16_t twoSided, evenLayoutAlways, evenSidesOnly, oddSidesOnly; };
    struct { std::vector<const char*> words; Flags expected; } cases[] = {
        {{"2e", "2o"}, {1, 0, 0, 1}},
        {{"2o", "2e"}, {1, 0, 1, 0}},
        {{"2e", "1"}, {0, 0, 0, 0}},
        {{"2o", "1e"}, {0, 1, 0, 0}},
        {{"2e", "2"}, {1, 0, 0, 0}},
        {{"1e", "2o"}, {1, 0, 0, 1}},
        {{"2e", "0", "1o"}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        writableSettings = PrintSettings{};
        apply(c.words);
        EXPECT_EQ(settings.twoSided, c.expected.twoSided);
        EXPECT_EQ(settings.evenLayoutAlways, c.expected.evenLayoutAlways);
        EXPECT_EQ(settings.evenSidesOnly, c.expected.evenSidesOnly);
        EXPECT_EQ(settings.oddSidesOnly, c.expected.oddSidesOnly);
    }
}

// Fixed words are compared to their end, so a longer word that begins like one, such as 2x, does
// not pass for it.
TEST_F(ParseOption, FixedWordsMatchWholeAndCaseSensitive) {
    EXPECT_EQ(parseOption("1O", 0), 1);
    EXPECT_EQ(parseOption("2x", 0), 1);
    // "0" followed by more is no fixed word and 0 is no option letter.
    EXPECT_EQ(parseOption("00", 0), 1);
}

TEST_F(ParseOption, PrinterPortAndOutputName) {
    // A single digit after P is a port, stored one lower, so P3 gives 2. Anything longer is an
    // output name, which is why P12 below names a file called 12 and leaves the port at 2.
    apply({"P3"});
    EXPECT_EQ(settings.printerPort, 2);
    EXPECT_EQ(settings.outputName, "");
    apply({"P12"});
    EXPECT_EQ(settings.outputName, "12");
    EXPECT_EQ(settings.printerPort, 2);
    apply({"P"});
    EXPECT_EQ(settings.outputName, "stdout");
    // The same subtraction turns 0 into -1. Choosing a port also empties the output name, here the
    // stdout left by the bare P.
    apply({"P0"});
    EXPECT_EQ(settings.printerPort, -1);
    EXPECT_EQ(settings.outputName, "");
    // A path keeps its whole length.
    std::string longName = "P" + std::string(200, 'a') + "/job.pcl";
    apply({longName.c_str()});
    EXPECT_EQ(settings.outputName, longName.substr(1));
}

TEST_F(ParseOption, AtNamesAPrintQueueAndABadQueueNameIsAnError) {
    // A queue name may be empty or contain dashes, but it may not begin with one, nor contain a
    // blank, a control character or DEL. The \t in the tab row is one tab character followed by
    // "here".
    struct Case {
        const char* word;
        int result;
        const char* outputName; // after "Pjob.pcl" was applied
    } cases[] = {
        {"P@office", 0, "@office"},           {"P@", 0, "@"},
        {"P@lj-4_2.east", 0, "@lj-4_2.east"}, {"P@-d", 1, "job.pcl"},
        {"P@two words", 1, "job.pcl"},        {"P@tab\there", 1, "job.pcl"},
        {"P@bell\a", 1, "job.pcl"},           {"P@del\x7f", 1, "job.pcl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // The file name is set first in each row, so a refused queue name can be seen to leave the
        // earlier output in place.
        apply({"Pjob.pcl"});
        // Never handed on to the user-defined arguments.
        EXPECT_EQ(parseOption(c.word, 1), c.result);
        EXPECT_EQ(settings.outputName, c.outputName);
    }
}

// The console learns at once where direct output must go, so that a later
// -h writes the usage text beside the job, not into it.
TEST_F(ParseOption, OutputWordsTellTheConsoleWhereDirectOutputGoes) {
    ASSERT_EQ(directOutput(), DirectOutput::StandardOutput);
    // The rows form one sequence without a reset. The c20 row relies on the P before it and shows
    // that an unrelated word leaves the direction alone. Pstdout acts like the bare P, but
    // Pstdout2 is an ordinary file name.
    struct {
        const char* word;
        DirectOutput direct;
    } cases[] = {
        {"P", DirectOutput::ErrorStream},           {"c20", DirectOutput::ErrorStream},
        {"Pjob.pcl", DirectOutput::StandardOutput}, {"Pstdout", DirectOutput::ErrorStream},
        {"P2", DirectOutput::StandardOutput},       {"P", DirectOutput::ErrorStream},
        {"Pstdout2", DirectOutput::StandardOutput},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        apply({c.word});
        EXPECT_EQ(directOutput(), c.direct);
    }
}

// A radix switches the input to binary mode, so that the dump sees the bytes as they are in the
// file. Mode, dots and open mode change together: the ignored Bd leaves all three alone, and a
// bare B restores text mode.
TEST_F(ParseOption, DumpRadixAndDots) {
    apply({"Bx."});
    EXPECT_EQ(settings.dumpMode, 'x');
    EXPECT_EQ(settings.dumpDots, 1);
    EXPECT_STREQ(settings.inputOpenMode, "rb");
    apply({"Bd"}); // no radix: ignored
    EXPECT_EQ(settings.dumpMode, 'x');
    EXPECT_STREQ(settings.inputOpenMode, "rb");
    EXPECT_EQ(settings.dumpDots, 1);
    for (char radix : {'X', 'x', 'o', 'b'}) {
        std::string word = std::string("B") + radix;
        apply({word.c_str()});
        EXPECT_EQ(settings.dumpMode, radix);
        // The dots were on from Bx. above, so a radix without the dot must turn them off and not
        // just leave them.
        EXPECT_EQ(settings.dumpDots, 0);
        EXPECT_STREQ(settings.inputOpenMode, "rb");
    }
    apply({"B"});
    EXPECT_EQ(settings.dumpMode, 0);
    EXPECT_STREQ(settings.inputOpenMode, "r");
}

TEST_F(ParseOption, OnSwitchesAreExact) {
    struct { const char* prefix; bool PrintSettings::*field; } switches[] = {
        {"E", &PrintSettings::formFeedSkipsLine},
        {"J", &PrintSettings::prescan},
        {"Z", &PrintSettings::ctrlZEndsFile},
    };
    for (const auto& s : switches) {
        for (const char* rest : {"on", "ON", "on ", "off", "", "onx"}) {
            std::string word = std::string(s.prefix) + rest;
            SCOPED_TRACE(word);
            // Starting from true makes the other spellings prove that they switch the option off.
            // Just the exact lower-case text "on" keeps it on; a trailing blank already spoils it.
            writableSettings.*s.field = true;
            apply({word.c_str()});
            EXPECT_EQ(writableSettings.*s.field, std::string(rest) == "on");
        }
    }
}

TEST_F(ParseOption, SpacingOnlyEverTurnsProportionalOn) {
    apply({"Fp"});
    EXPECT_EQ(settings.proportional, 1);
    // The flag has to be cleared by hand, because neither Ff nor a bare F does it. The next word,
    // Fpx, then shows that characters after the p do not matter.
    writableSettings.proportional = false;
    apply({"Fpx"});
    EXPECT_EQ(settings.proportional, 1);
    apply({"Ff"});
    EXPECT_EQ(settings.proportional, 1);
    writableSettings.proportional = false;
    apply({"F"});
    EXPECT_EQ(settings.proportional, 0);
}

TEST_F(ParseOption, CharacterOptionsTakeTheFirstCharacterOrNone) {
    apply({"Nx", "Ol", "Sa"});
    EXPECT_EQ(settings.newFileMode, 'x');
    EXPECT_EQ(settings.orientation, 'l');
    EXPECT_EQ(settings.sortMode, 'a');
    // A letter with nothing after it stores 0 and so takes back the choice made above.
    apply({"N", "O", "S"});
    EXPECT_EQ(settings.newFileMode, 0);
    EXPECT_EQ(settings.orientation, 0);
    EXPECT_EQ(settings.sortMode, 0);
}

// The model name is limited to 80 characters and the rest is dropped without an error. The
// directory must stay whole, since a shortened path would name another place.
TEST_F(ParseOption, ModelIsCutAtEightyButPathsAreNot) {
    std::string model = "M" + std::string(100, 'm');
    apply({model.c_str()});
    EXPECT_EQ(settings.printerModel, std::string(80, 'm'));
    std::string dir = "D" + std::string(120, 'd');
    apply({dir.c_str()});
    EXPECT_EQ(settings.configDir, std::string(120, 'd'));
    apply({"D"});
    EXPECT_EQ(settings.configDir, "");
}

// Several spellings lead to one set, and cp1252 is treated as Latin1. charSetGiven records that a
// C word was seen, so auto sets it as well. The reset in each row keeps an earlier word from
// setting the flag.
TEST_F(ParseOption, CharSetNamesAreFoundWithoutRegardToCase) {
    const struct {
        const char* word;
        CharSet set;
    } cases[] = {{"Ccp437", CharSet::Cp437},         {"CIBM437", CharSet::Cp437},
                 {"C437", CharSet::Cp437},           {"CUTF8", CharSet::Utf8},
                 {"CUTF-8", CharSet::Utf8},          {"CLatin1", CharSet::Latin1},
                 {"Clatin-1", CharSet::Latin1},      {"CISO-8859-1", CharSet::Latin1},
                 {"Ciso8859-1", CharSet::Latin1},    {"CCP1252", CharSet::Latin1},
                 {"CWindows-1252", CharSet::Latin1}, {"Cauto", CharSet::Auto}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        writableSettings = PrintSettings{};
        apply({c.word});
        EXPECT_EQ(settings.charSetGiven, 1);
        EXPECT_EQ(settings.charSet, c.set);
    }
}

// Here parseOption does not return 1 but ends the run with exit code 1. The name iso-8859-15
// begins with the known iso-8859-1, so a comparison of prefixes would wrongly accept it. A bare C
// is an unknown set with an empty name.
TEST_F(ParseOption, UnknownCharSetIsAnOptionErrorNamingTheKnownSets) {
    for (const char* word : {"Cutf-16", "Ciso-8859-15", "C"}) {
        SCOPED_TRACE(word);
        fakeConsole.errors.clear();
        writableSettings = PrintSettings{};
        EXPECT_EQ(EXIT_CODE_OF(parseOption(word, 1)), 1);
        EXPECT_EQ(fakeConsole.errors, "*** unknown character set: " + std::string(word + 1) +
                                          " (known sets: cp437, utf8, latin1, auto)\n"
                                          "type 'smalltxt -h'  for a list of options\n");
        EXPECT_EQ(settings.charSetGiven, 0);
    }
}

TEST_F(ParseOption, TextLettersNeverReachUserArguments) {
    // Numeric form or not, these letters belong to the text table.
    for (const char* word : {"B5", "D5", "E5", "F5", "J5", "M5", "N5", "O5", "P55", "S5", "Z5"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(parseOption(word, 1), 0);
    }
}

TEST_F(ParseOption, UnknownWordWithoutUserArgumentsIsUnknown) {
    EXPECT_EQ(parseOption("wide", 0), 1);
    EXPECT_EQ(parseOption("x99", 0), 1);
}

// -2d is a choice of sides like the others: it leaves the passes and their
// halves, and every other side word leaves it.
TEST_F(ParseOption, DuplexIsOneChoiceOfSidesAmongTheOthers) {
    // Just before 2d, the 1e has left evenLayoutAlways on, so 2d has something to clear.
    apply({"0", "2e", "2o", "1e", "2d"});
    EXPECT_EQ(settings.duplex, 1);
    EXPECT_EQ(settings.prescanOnly, 0);
    EXPECT_EQ(settings.twoSided, 0);
    EXPECT_EQ(settings.evenLayoutAlways, 0);
    EXPECT_EQ(settings.evenSidesOnly, 0);
    EXPECT_EQ(settings.oddSidesOnly, 0);
    for (const char* word : {"1", "1o", "1e", "2", "2o", "2e"}) {
        SCOPED_TRACE(word);
        apply({"2d", word});
        EXPECT_EQ(settings.duplex, 0);
    }
    // Measuring only prints nothing; the sides chosen wait for a later word.
    apply({"2d", "0"});
    EXPECT_EQ(settings.prescanOnly, 1);
}

// The default 0 lies outside the allowed range, so a refused number cannot be mistaken for a
// stored one.
TEST_F(ParseOption, CopiesAreOneTo999) {
    const BoundCase cases[] = {
        {"#1", &PrintSettings::copies, 1},   {"#999", &PrintSettings::copies, 999},
        {"#+7", &PrintSettings::copies, 7},  {"#-2", &PrintSettings::copies, 0},
        {"#1000", &PrintSettings::copies, 0},
    };
    for (const BoundCase& c : cases) {
        writableSettings = PrintSettings{};
        SCOPED_TRACE(c.word);
        EXPECT_EQ(parseOption(c.word, 0), 0);
        EXPECT_EQ(writableSettings.*c.field, c.expected);
    }
    // Without a number it is no copies word.
    EXPECT_EQ(parseOption("#", 0), 1);
    EXPECT_EQ(parseOption("#x", 0), 1);
}

// Each accepted Q word appends one entry without its letter, and duplicates are kept. An empty
// option, a leading dash, a blank, a control character or DEL makes the word an error.
TEST_F(ParseOption, QueueOptionsGatherInOrderAndABadOneIsAnError) {
    apply({"Qsides=two-sided-long-edge", "Qmedia=A4", "Qmedia=A4"});
    EXPECT_EQ(settings.queueOptions,
              (std::vector<std::string>{"sides=two-sided-long-edge", "media=A4", "media=A4"}));
    // What lp would read as its own option, or as two options, is refused,
    // and never handed on to the user-defined arguments.
    for (const char* word : {"Q", "Q-d", "Q-", "Qmedia=A4 sides=one-sided", "Qa\tb", "Qline\nend",
                             "Qbell\a", "Qdel\x7f"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(parseOption(word, 1), 1);
    }
    EXPECT_EQ(settings.queueOptions.size(), 3u);
}

// The first character is skipped unread, and reading stops at the first character that is not a
// digit, so b12x succeeds with 12. Refusing such a tail, as for c100x, is therefore not done here.
// A sign needs a digit after it.
TEST(NumericValue, ReadsSignAndDigitsAfterTheLetter) {
    int16_t v = 0;
    EXPECT_TRUE(numericValue("b12x", v));
    EXPECT_EQ(v, 12);
    EXPECT_TRUE(numericValue("b-3", v));
    EXPECT_EQ(v, -3);
    EXPECT_FALSE(numericValue("b", v));
    EXPECT_FALSE(numericValue("", v));
    EXPECT_FALSE(numericValue("b-x", v));
}

} // namespace
