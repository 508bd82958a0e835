/*
 * Follows the start of a run step by step: readArguments fills the settings and the file list,
 * settleSettings resolves options that conflict or depend on each other, runPrescan measures if
 * asked, and openFirstInput makes the first usable input current. Each test goes only as far as
 * the step it checks, and some set the global settings directly instead of passing arguments.
 * Results are read from settings, inputFiles, reading and the text caught by fakeConsole. Where a
 * step may end the program, EXIT_CODE_OF turns that end into a number, with -1 for a step that
 * simply returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_exit.h"
#include "base/settings.h"
#include "output/device.h"
#include "output/pcl_device.h"
#include "output/ps_device.h"
#include "run/file_list.h"
#include "run/program_run.h"
#include "support/fakes.h"
#include "support/run_binary.h"
#include "text/line_reader.h"

namespace {

class ProgramRun : public ProgramTest {
protected:
    TempDir dir;
    // Reads the arguments as the command line would give them.
    void arguments(std::vector<std::string> words) {
        // The program name goes in before any pointer is taken, because inserting moves the
        // strings and would leave earlier pointers dangling.
        words.insert(words.begin(), "smalltxt");
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        readArguments(static_cast<int>(argv.size()), argv.data());
    }
    std::string file(const std::string& name) { return dir.write(name, "line\n"); }
};

TEST_F(ProgramRun, OptionArgumentsAndPatternsAreToldApart) {
    EXPECT_TRUE(isOptionArgument("-c80"));
    EXPECT_TRUE(isOptionArgument("-"));
    // A leading slash can begin an option or a path. The words rejected below have a second slash
    // further on; /c80 and a lone slash have none and pass as options.
    EXPECT_TRUE(isOptionArgument("/c80"));
    EXPECT_TRUE(isOptionArgument("/"));
    EXPECT_FALSE(isOptionArgument("/home/a/notes.txt"));
    EXPECT_FALSE(isOptionArgument("/src/*.c"));
    EXPECT_FALSE(isOptionArgument("notes.txt"));
    EXPECT_FALSE(isOptionArgument(""));
}

TEST_F(ProgramRun, UnknownArgumentIsReportedWholeWithTheHint) {
    EXPECT_EQ(EXIT_CODE_OF(arguments({"-c80", "-wide"})), 1);
    EXPECT_EQ(fakeConsole.errors,
              "*** unknown argument: -wide\ntype 'smalltxt -h'  for a list of options\n");
    EXPECT_EQ(settings.columnWidth, 80);
}

TEST_F(ProgramRun, UnknownArgumentIsReportedEvenWhenQuiet) {
    // The v0 is already in force when the bad word is read, yet the error is written: quiet does
    // not cover messages that end the run.
    EXPECT_EQ(EXIT_CODE_OF(arguments({"-v0", "/nonsense"})), 1);
    EXPECT_EQ(fakeConsole.errors,
              "*** unknown argument: /nonsense\ntype 'smalltxt -h'  for a list of options\n");
}

TEST_F(ProgramRun, EveryFilePatternClearsStandardInput) {
    arguments({"-c70"});
    EXPECT_EQ(reading.inputStream, &standardInputFile);
    // Giving a pattern is enough to drop standard input, even if nothing matches. A mistyped name
    // therefore cannot leave the program waiting for typed input.
    arguments({dir.file("none*")});
    EXPECT_EQ(reading.inputStream, nullptr);
    EXPECT_EQ(inputFiles.first, nullptr);
}

TEST_F(ProgramRun, OptionsApplyToPatternsAfterThem) {
    file("b.txt");
    file("a.txt");
    file("d.txt");
    file("c.txt");
    arguments({dir.file("b.txt"), dir.file("a.txt"), "-Ss", dir.file("d.txt"), dir.file("c.txt")});
    // The entries carry the full scratch path; it is cut off together with its slash so that only
    // the order matters.
    std::vector<std::string> names;
    for (FileEntry* e = inputFiles.first; e != nullptr; e = e->next)
        names.push_back(e->name.substr(dir.path().size() + 1));
    // b and a were appended before sorting began; d and c are sorted in.
    EXPECT_EQ(names, (std::vector<std::string>{"b.txt", "a.txt", "c.txt", "d.txt"}));
}

TEST_F(ProgramRun, SettlingChoosesTheDeviceByExactModel) {
    // The model is compared exactly, including case. Starting with ps and going on to PS also
    // shows that settling again switches the device back.
    struct { const char* model; int16_t ps; } cases[] = {{"ps", 1}, {"PS", 0}, {"ps2", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        writableSettings.printerModel = c.model;
        settleSettings();
        EXPECT_EQ(&device(), c.ps ? &postScriptDevice : &pclDevice);
        // The reader learns what the device's fonts show.
        EXPECT_EQ(settings.fontsShowEveryCode, c.ps == 0);
    }
    EXPECT_EQ(settings.columnWidthDots, 1040);
}

TEST_F(ProgramRun, ModeXOnStandardInputWritesBothNoticesInOrder) {
    // Mode x depends on a prescan, and standard input cannot be read twice, so settling reports
    // both facts and falls back to c.
    writableSettings.newFileMode = 'x';
    settleSettings();
    EXPECT_EQ(fakeConsole.errors, "can't prescan stdin\nno prescan, revert to -Nc\n");
    EXPECT_EQ(settings.newFileMode, 'c');
    EXPECT_EQ(settings.prescan, 0);
}

TEST_F(ProgramRun, ModeXQuietStillRevertsToC) {
    writableSettings.newFileMode = 'x';
    writableSettings.verbosity = 0;
    settleSettings();
    EXPECT_EQ(fakeConsole.errors, "");
    EXPECT_EQ(settings.newFileMode, 'c');
}

TEST_F(ProgramRun, SettlingStepsWriteTheirNoticesInOrder) {
    // Three rules meet here: a dump overrides proportional spacing, two-sided output to a named
    // file is reduced to odd sides, and header level 4 turns the prescan on.
    arguments({file("a.txt"), "-Bx", "-Fp", "-2", "-Pout.pcl", "-h4"});
    settleSettings();
    EXPECT_EQ(fakeConsole.errors,
              "reverted to fixed spacing for dump\n"
              "Printing odd sides only to 'out.pcl'\n"
              "use -2e to print even sides, or -2d for a printer that prints both sides.\n");
    EXPECT_EQ(settings.proportional, 0);
    EXPECT_EQ(settings.oddSidesOnly, 1);
    EXPECT_EQ(settings.prescan, 1); // header level 4 with files
}

TEST_F(ProgramRun, TwoSidedWithAnOnlyFlagIsNotForcedToOddSides) {
    writableSettings.outputName = "stdout";
    writableSettings.twoSided = true;
    // A side already chosen is respected: odd sides are forced only where neither was asked for.
    writableSettings.evenSidesOnly = true;
    settleSettings();
    EXPECT_EQ(settings.oddSidesOnly, 0);
    EXPECT_EQ(fakeConsole.errors, "");
}

TEST_F(ProgramRun, HeaderLevelAboveThreeWithoutFilesDoesNotPrescan) {
    // The same level turned the prescan on above, where a file was given; with standard input it
    // must stay off.
    writableSettings.headerLevel = 4;
    settleSettings();
    EXPECT_EQ(settings.prescan, 0);
}

TEST_F(ProgramRun, PrescanOnlyRaisesVerbosityAndMarksStandardInput) {
    writableSettings.prescanOnly = true;
    writableSettings.verbosity = 0;
    writableSettings.newFileMode = 'x';
    settleSettings();
    EXPECT_EQ(settings.prescan, 1);
    // The report of counts appears at verbosity 2, so a quiet prescan-only run would otherwise
    // show nothing.
    EXPECT_EQ(settings.verbosity, 2);
    EXPECT_EQ(settings.newFileMode, 'x'); // steps 5 to 7 are skipped
    // Standard input gets a list entry of its own here, so that the prescan can treat it like a
    // file. It is recognised by its flag and not by its name.
    ASSERT_NE(inputFiles.first, nullptr);
    EXPECT_TRUE(inputFiles.first->isStandardInput);
    EXPECT_EQ(inputFiles.first->name, "stdin");
    EXPECT_EQ(inputFiles.first->next, nullptr);
    EXPECT_EQ(fakeConsole.errors, "");
}

TEST_F(ProgramRun, AFileCalledStdinIsAFile) {
    std::string path = dir.write("stdin", "x\n");
    arguments({path, "-0"});
    settleSettings();
    EXPECT_FALSE(inputFiles.first->isStandardInput);
}

TEST_F(ProgramRun, PrescanOnlyWithoutAnyMatchEndsWithNoFiles) {
    arguments({"-0", dir.file("none*")});
    settleSettings();
    EXPECT_EQ(inputFiles.first, nullptr);
    // Drops the notice about the unmatched pattern, leaving just what runPrescan writes.
    fakeConsole.errors.clear();
    EXPECT_EQ(EXIT_CODE_OF(runPrescan()), 1);
    EXPECT_EQ(fakeConsole.errors, "no files\n");
}

TEST_F(ProgramRun, NoMatchingFilesEndsWithoutReadingStandardInput) {
    arguments({dir.file("none*")});
    settleSettings();
    // With an empty list this returns quietly, because the run is not prescan-only; the end comes
    // from openFirstInput.
    runPrescan();
    EXPECT_EQ(EXIT_CODE_OF(openFirstInput()), 1);
    EXPECT_EQ(fakeConsole.errors, "No match for " + dir.file("none*") + ".\nno files\n");
}

TEST_F(ProgramRun, StandardInputIsPrintedOneSided) {
    writableSettings.twoSided = true;
    settleSettings();
    openFirstInput();
    EXPECT_EQ(settings.twoSided, 0);
    // In a print run standard input has no current entry, so code that follows current must allow
    // for null.
    EXPECT_EQ(inputFiles.current, nullptr);
    EXPECT_EQ(reading.inputStream, &standardInputFile);
}

TEST_F(ProgramRun, FirstFileThatCannotBeOpenedIsLeftOut) {
    arguments({file("a.txt"), file("b.txt")});
    settleSettings();
    // The entry stays; opening fails when its turn comes.
    inputFiles.first->name = dir.file("vanished.txt");
    // The -1 means the step returned normally: the failed file is reported and noted in
    // inputFailed, and the next one becomes current.
    EXPECT_EQ(EXIT_CODE_OF(openFirstInput()), -1);
    EXPECT_EQ(fakeConsole.errors,
              "cannot open " + dir.file("vanished.txt") + ": No such file or directory\n");
    EXPECT_EQ(inputFiles.current, inputFiles.first->next);
    EXPECT_NE(reading.inputStream, nullptr);
    EXPECT_EQ(reading.inputFailed, 1);
}

TEST_F(ProgramRun, NoFileThatCanBeOpenedEndsWithNoFiles) {
    arguments({file("a.txt")});
    settleSettings();
    // The prescan has reported the entry already.
    inputFiles.first->unopenable = true;
    EXPECT_EQ(EXIT_CODE_OF(openFirstInput()), 1);
    // A marked entry is passed over without a second "cannot open" message.
    EXPECT_EQ(fakeConsole.errors, "no files\n");
}

TEST_F(ProgramRun, StartUpTakesTheTimeAndTheProgramDirectory) {
    // A fixed clock makes the start time an exact value to compare.
    fakeClock.calendar = 12345;
    startUp("/somewhere/smalltxt");
    EXPECT_EQ(settings.startTime, 12345);
    EXPECT_FALSE(settings.programDir.empty());
    EXPECT_EQ(settings.programDir.find("smalltxt_tests"), std::string::npos);
}

TEST_F(ProgramRun, TheExitHandlerReleasesTheListAtEveryEnd) {
    // Needed before the end of the run, as the cleanup checked here belongs to what startUp sets
    // up.
    startUp("smalltxt");
    arguments({file("a.txt"), file("b.txt")});
    ASSERT_NE(inputFiles.first, nullptr);
    EXPECT_EQ(EXIT_CODE_OF(endProgram(0)), 0);
    // Pointers to entries must not be used after this point.
    EXPECT_EQ(inputFiles.first, nullptr);
}

} // namespace
