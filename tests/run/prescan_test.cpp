/*
 * Checks the prescan, which measures every listed file as full columns plus leftover lines before
 * anything is printed. The in-process tests write scratch files, put entries on the global file
 * list, run prescanFiles and then read the counts from the entries and the messages from
 * fakeConsole. Settings must be in place before the prescan, because wrapping, column length and
 * verbosity all change its result. One test composes the same files again to hold the counts
 * against the real layout. The last group runs the built binary and checks its exit code and both
 * output streams.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/settings.h"
#include "layout/column_composer.h"
#include "layout/sheet_sequencing.h"
#include "run/file_list.h"
#include "run/prescan.h"
#include "support/fakes.h"
#include "support/run_binary.h"
#include "support/working_directory.h"
#include "text/line_reader.h"

namespace {

// n lines of text, each ended by a line feed.
std::string linesOf(int n, const std::string& line = "x") {
    std::string text;
    for (int i = 0; i < n; ++i) text += line + "\n";
    return text;
}

// What a terminal shows of a console text: backspaces step back, a
// carriage return goes to the start of the line, characters overwrite.
std::string rendered(const std::string& console) {
    // The column never passes the end of the line, so a character either replaces one already
    // there or is appended exactly at the column. Moving back erases nothing: "12\b3" shows as 13,
    // and a shorter text after a carriage return leaves the old tail visible.
    std::string shown, line;
    std::size_t column = 0;
    for (char c : console) {
        if (c == '\n') {
            shown += line + "\n";
            line.clear();
            column = 0;
        } else if (c == '\b') {
            if (column > 0) --column;
        } else if (c == '\r') {
            column = 0;
        } else {
            if (column < line.size()) line[column] = c;
            else line.push_back(c);
            ++column;
        }
    }
    // Text after the last line feed is kept, without one being added.
    return shown + line;
}

// The files are named relative to a scratch working directory, so that
// the reports show short names.
class Prescan : public ProgramTest {
protected:
    TempDir dir;
    // Declared after dir because members are built in order and destroyed in reverse: the
    // directory exists before it is entered, and it is left before dir goes away.
    WorkingDirectory inside{dir.path()};
    FileEntry* add(const std::string& name, const std::string& content) {
        dir.write(name, content);
        return addMissing(name);
    }
    // Puts an entry on the list without writing a file, so on its own it stands for a name that
    // cannot be opened. The entry belongs to the list from then on; the returned pointer is for
    // reading the results and is stale after resetAllState, which empties the list.
    FileEntry* addMissing(const std::string& name) {
        FileEntry* entry = new FileEntry;
        entry->name = name;
        insertFileEntry(entry);
        return entry;
    }
    // Settings as the print run leaves them after settling.
    void prescan(int verbosity) {
        writableSettings.verbosity = static_cast<int16_t>(verbosity);
        // The width in dots is derived here, so a test must set columnWidth before it calls
        // prescan. A width of 10 gives 130 dots.
        writableSettings.columnWidthDots = static_cast<int16_t>(settings.columnWidth * 13);
        prescanFiles();
    }
};

TEST_F(Prescan, CountsFullColumnsAndLeftoverLines) {
    std::string formFeedAt10 = linesOf(9) + "x\f" + linesOf(67);
    std::string formFeedAt70 = linesOf(69) + "x\f" + linesOf(5);
    struct Case {
        const char* name;
        std::string content;
        int fullColumns;
        int leftoverLines;
    } cases[] = {
        {"132 lines", linesOf(132), 1, 0},
        {"133 lines", linesOf(133), 1, 1},
        {"264 lines and an empty one", linesOf(264) + "\n", 2, 0},
        {"10 lines and an empty one", linesOf(10) + "\n", 0, 10},
        {"no final line feed", linesOf(9) + "x", 0, 10},
        {"an empty file", "", 0, 0},
        // The line after the form feed is line 67: 66 more fill the column.
        {"form feed ending line 10", formFeedAt10, 1, 1},
        {"form feed ending line 70 fills the column", formFeedAt70, 1, 5},
        // Line 66 is the last of the upper half, line 67 the first of the lower.
        {"form feed ending line 66", linesOf(65) + "x\f" + linesOf(1), 0, 67},
        {"form feed ending line 67", linesOf(66) + "x\f" + linesOf(1), 1, 1},
        {"form feed at the very end counts as the end", linesOf(5) + "x\f", 0, 6},
        {"300 lines", linesOf(300), 2, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before add: it empties the file list, so an entry added earlier would be lost,
        // and without it the previous case's file would be measured again.
        resetAllState();
        FileEntry* entry = add("a.txt", c.content);
        prescan(0);
        EXPECT_EQ(entry->fullColumns, c.fullColumns);
        EXPECT_EQ(entry->leftoverLines, c.leftoverLines);
        EXPECT_EQ(fakeConsole.errors, "");
        EXPECT_EQ(fakeConsole.direct, "");
    }
}

// The page loop ends a file by the counts, so they must be what composing
// the file from the top of a column gives: each column composed (suppressed:
// the same lines are read) until the input ends.
TEST_F(Prescan, CountsAreWhatTheComposerPlaces) {
    struct Case {
        const char* name;
        std::string content;
        int16_t linesPerColumn;
        const char* options; // w: wrap at 5 columns, e: form feeds drop their line, x: dump
    };
    // The form feeds fall in different places: before the text on multiples of 7, and after the
    // line feed on multiples of 11, where they open the next line. So 55 and 56 put two in a row,
    // and 13 and 14 put one right after an empty line.
    std::string mixed;
    for (int i = 1; i <= 60; ++i)
        mixed += (i % 7 == 0 ? "\f" : "") + linesOf(1, "m" + std::to_string(i)) +
                 (i % 11 == 0 ? "\f" : "") + (i % 13 == 0 ? "\n" : "");
    const Case cases[] = {
        {"form feeds and empty lines", mixed, 8, ""},
        {"the same in an odd column", mixed, 7, ""},
        {"the same in a column of one line", mixed, 1, ""},
        {"form feeds that drop their line", mixed + "\f", 6, "e"},
        {"wrapped lines", mixed + "\n", 5, "w"},
        {"form feeds only", "\f\f\f\n\f", 4, ""},
        {"full columns and an empty last line", linesOf(12) + "\n", 4, ""},
        {"a dump", mixed, 3, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetAllState();
        // Short columns make the 60 lines cross many column ends, so a miscount at a boundary
        // shows up in the totals.
        writableSettings.linesPerColumn = c.linesPerColumn;
        const std::string options = c.options;
        if (options.find('w') != std::string::npos) {
            writableSettings.columnWidth = 5;
            writableSettings.wrapMode = 1;
        }
        if (options.find('e') != std::string::npos) writableSettings.formFeedSkipsLine = true;
        if (options.find('x') != std::string::npos) {
            writableSettings.dumpMode = 'x';
            writableSettings.inputOpenMode = "rb";
        }
        FileEntry* entry = add("a.txt", c.content);
        prescan(0);
        // The prescan has already read the file to its end, so it is opened afresh and the end
        // flag, which steers the loop below, is cleared.
        ASSERT_TRUE(openInputStream(entry->name));
        reading.atEof = false;
        int fullColumns = 0;
        int leftoverLines = 0;
        // The upper bound only stops the test from hanging should the end of input never be
        // reached.
        for (int column = 1; !reading.atEof && column < 10000; ++column) {
            sheets.fileColumnNo = static_cast<int16_t>(column);
            const int16_t last = composeColumn(1, 1, 135, 0, true);
            // A column ended by a form feed in its lower half must also come back as the full line
            // count. Leftover lines are assigned, not summed, because only the last column may
            // fall short.
            if (last == c.linesPerColumn)
                ++fullColumns;
            else
                leftoverLines = last;
        }
        // Guards against a comparison of two zeros, which would pass without having measured
        // anything.
        EXPECT_GT(fullColumns, 0); // every case fills a column at least
        EXPECT_EQ(entry->fullColumns, fullColumns);
        EXPECT_EQ(entry->leftoverLines, leftoverLines);
    }
}

TEST_F(Prescan, WrappedPartsAreLinesOfTheirOwnAndNotCut) {
    writableSettings.columnWidth = 10;
    writableSettings.wrapMode = 1;
    writableSettings.linesPerColumn = 4;
    // At width 10 the 25 characters become parts of 10, 10 and 5, so three lines; with the two
    // short ones that makes five, which is one column of four and one line over. Wrapped text
    // loses nothing, hence no truncated lines.
    FileEntry* entry = add("a.txt", std::string(25, 'w') + "\n" + linesOf(2));
    prescan(2);
    EXPECT_EQ(entry->fullColumns, 1);
    EXPECT_EQ(entry->leftoverLines, 1);
    EXPECT_EQ(reading.truncatedLines, 0);
    EXPECT_EQ(fakeConsole.errors,
              "a.txt                  0\b\b\b  1 full columns +   1 lines.\n");
}

TEST_F(Prescan, LiveCountEndsAsOneConsoleLine) {
    add("a.txt", linesOf(300));
    prescan(2);
    // The count has a field of three characters. It starts at 0 and is rewritten in place after
    // each full column, by stepping back three and writing the new number; 300 lines fill two
    // columns of 132 and leave 36.
    EXPECT_EQ(fakeConsole.errors, "a.txt                  0\b\b\b  1\b\b\b  2"
                                  " full columns +  36 lines.\n");
    EXPECT_EQ(rendered(fakeConsole.errors), "a.txt                  2 full columns +  36 lines.\n");
}

TEST_F(Prescan, LiveCountBacksOverEveryDigitPastThreeDigits) {
    writableSettings.linesPerColumn = 1;
    add("a.txt", linesOf(1002));
    prescan(2);
    const std::string& errors = fakeConsole.errors;
    // The step back must match the width of the number last written: three after 999, four after
    // 1000. With only three after 1000 its leading 1 would stay on screen and the next count would
    // read 11001.
    EXPECT_NE(errors.find("\b\b\b999\b\b\b1000\b\b\b\b1001\b\b\b\b1002 full"),
              std::string::npos);
    EXPECT_EQ(rendered(errors), "a.txt                1002 full columns +   0 lines.\n");
}

TEST_F(Prescan, PrescanOnlyRunTellsWhatAutoReadEachInputAs) {
    writableSettings.charSet = CharSet::Auto;
    writableSettings.prescanOnly = true;
    // The byte e9 followed by a line feed is not valid UTF-8, so Auto settles on latin1 and says
    // so. The second file is plain ASCII and gets no such line.
    add("a.txt", "caf\xe9\n");
    add("b.txt", "plain\n");
    prescan(2);
    EXPECT_EQ(rendered(fakeConsole.errors), "a.txt                  0 full columns +   1 lines.\n"
                                            "a.txt: read as latin1\n"
                                            "b.txt                  0 full columns +   1 lines.\n"
                                            "total: 2 files, 2 columns\n");
    // Before a print run the print run tells it.
    fakeConsole.errors.clear();
    writableSettings.prescanOnly = false;
    // The list still holds both files, so the same input is measured again and only prescanOnly
    // differs.
    prescan(2);
    EXPECT_EQ(fakeConsole.errors.find("read as"), std::string::npos);
}

TEST_F(Prescan, CountIsWrittenOnceWhenMessagesGoToNoTerminal) {
    // Without a terminal the backspaces would end up as litter in a log, so no running count is
    // written, just the final one. The total counts a started column as a whole one: 2 + 1 for the
    // first file and 1 for the second make 4.
    fakeConsole.errorTerminal = false;
    add("a.txt", linesOf(300));
    add("b.txt", linesOf(3));
    prescan(2);
    EXPECT_EQ(fakeConsole.errors, "a.txt                  2 full columns +  36 lines.\n"
                                  "b.txt                  0 full columns +   3 lines.\n"
                                  "total: 2 files, 4 columns\n");
}

TEST_F(Prescan, CutLinesAreReportedByVerbosity) {
    const std::string oneCut = "short\n0123456789ABC\n";
    const std::string twoCuts = "0123456789ABC\nx\n0123456789ABCDEFG\n0123456789   \n";
    // At verbosity 2 a cut also sends 30 blanks through the direct console channel, which is why
    // the two outputs are compared separately.
    const std::string indent(30, ' ');
    struct Case {
        const char* name;
        int verbosity;
        std::string content;
        std::string errors;
        std::string direct;
    } cases[] = {
        {"one cut, verbosity 2", 2, oneCut,
         "a.txt                  0 full columns +   2 lines,\n"
         " line 2 (length: 13) will be truncated.\n",
         indent},
        {"several cuts, verbosity 2", 2, twoCuts,
         "a.txt                  0 full columns +   4 lines,   2 lines will be truncated,\n"
         "longest line: 3 with 17 characters.\n",
         indent},
        {"one cut, verbosity 1", 1, oneCut,
         "               a.txt: line 2 (length: 13) will be truncated.\n", ""},
        {"several cuts, verbosity 1", 1, twoCuts,
         "\r               a.txt: truncate 2 lines, longest line: 3 (length: 17).\n", ""},
        {"no cut, verbosity 1", 1, linesOf(3, "0123456789"), "", ""},
        {"cuts, verbosity 0", 0, twoCuts, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetAllState();
        fakeConsole.errors.clear();
        fakeConsole.direct.clear();
        writableSettings.columnWidth = 10;
        add("a.txt", c.content);
        prescan(c.verbosity);
        EXPECT_EQ(fakeConsole.errors, c.errors);
        EXPECT_EQ(fakeConsole.direct, c.direct);
    }
}

TEST_F(Prescan, TotalLineFollowsTwoOrMoreFilesAndStatisticsRestartPerFile) {
    writableSettings.columnWidth = 10;
    add("a.txt", "0123456789ABC\n" + linesOf(132));
    add("b.txt", linesOf(10));
    prescan(2);
    // The first file has 133 lines, so it takes two columns and the second takes one. The second
    // report mentions no cut, which shows that the statistics do not carry over from the file
    // before.
    EXPECT_EQ(fakeConsole.errors,
              "a.txt                  0\b\b\b  1 full columns +   1 lines,\n"
              " line 1 (length: 13) will be truncated.\n"
              "b.txt                  0 full columns +  10 lines.\n"
              "total: 2 files, 3 columns\n");
    EXPECT_EQ(inputFiles.current, nullptr);
    EXPECT_EQ(reading.inputStream, nullptr); // every file closed

    // A single file gets no total line, as its own report already says everything.
    resetAllState();
    fakeConsole.errors.clear();
    add("a.txt", linesOf(10));
    prescan(2);
    EXPECT_EQ(fakeConsole.errors, "a.txt                  0 full columns +  10 lines.\n");
}

TEST_F(Prescan, EmptyFileCountsWithNoColumns) {
    add("a.txt", "");
    add("b.txt", linesOf(1));
    prescan(2);
    // An empty file adds to the number of files but not to the columns.
    EXPECT_EQ(fakeConsole.errors,
              "a.txt                  0 full columns +   0 lines.\n"
              "b.txt                  0 full columns +   1 lines.\n"
              "total: 2 files, 1 columns\n");
}

TEST_F(Prescan, MissingFileIsReportedKeptAndMarked) {
    add("a.txt", linesOf(10));
    FileEntry* missing = addMissing("gone.txt");
    add("b.txt", linesOf(133));
    prescan(2);
    // The missing file is counted among the three files but adds no columns: one for the first
    // file and two for the last.
    EXPECT_EQ(fakeConsole.errors,
              "a.txt                  0 full columns +  10 lines.\n"
              "cannot open gone.txt: No such file or directory\n"
              "b.txt                  0\b\b\b  1 full columns +   1 lines.\n"
              "total: 3 files, 3 columns\n");
    // The entry stays on the list with its name, and the mark tells later steps that it cannot be
    // opened.
    EXPECT_TRUE(missing->unopenable);
    EXPECT_EQ(missing->name, "gone.txt");
    EXPECT_EQ(reading.inputFailed, 1);
    EXPECT_EQ(missing->fullColumns, 0);
    EXPECT_EQ(missing->leftoverLines, 0);
    EXPECT_FALSE(inputFiles.first->unopenable);
}

TEST_F(Prescan, MissingFileIsNotReportedWhenQuiet) {
    FileEntry* missing = addMissing("gone.txt");
    prescan(0);
    EXPECT_EQ(fakeConsole.errors, "");
    // Verbosity 0 silences the message only; the mark is set all the same.
    EXPECT_TRUE(missing->unopenable);
}

// Prescan-only runs of the built binary.
class PrescanE2E : public ::testing::Test {
protected:
    TempDir dir;
    RunResult run(std::vector<std::string> args, const std::string& input = "") {
        // The scratch directory is the working directory of the child, so names in arguments and
        // reports stay short. No shell expands the patterns; the program has to do it.
        return runSmalltxt({.args = std::move(args), .input = input, .cwd = dir.path()});
    }
};

TEST_F(PrescanE2E, ReportsEveryFileAndTheTotalAndPrintsNothing) {
    dir.write("long.txt", linesOf(300));
    dir.write("cut.txt", "0123456789ABC\nx\n");
    RunResult r = run({"-0", "-c10", "-Pjob.pcl", "long.txt", "cut.txt", "none*"});
    EXPECT_EQ(r.exitCode, 1); // none* named a file that is not there
    EXPECT_EQ(r.err, "No match for none*.\n"
                     "long.txt               2 full columns +  36 lines.\n"
                     "cut.txt                0 full columns +   2 lines,\n"
                     " line 1 (length: 13) will be truncated.\n"
                     "total: 2 files, 4 columns\n");
    EXPECT_EQ(r.out, std::string(30, ' ')); // the indent, by direct console output
    // The output named by -P must not even be created, since a prescan-only run has nothing to put
    // in it.
    EXPECT_FALSE(std::filesystem::exists(dir.file("job.pcl")));
}

// A read error is reported when its file is done: on a line of its own,
// never inside the file's report line.
TEST_F(PrescanE2E, ReadErrorDoesNotSplitTheReportLine) {
    dir.write("a.txt", linesOf(3));
    // On Linux this path opens normally, but reading from its start fails with an input/output
    // error, so the failure comes during the read and not at the opening. Naming a.txt on both
    // sides shows that the next file is still measured in full.
    RunResult r = run({"-0", "a.txt", "/proc/self/mem", "a.txt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "a.txt                  0 full columns +   3 lines.\n"
                     "read error: /proc/self/mem: Input/output error\n"
                     "/proc/self/mem         0 full columns +   0 lines.\n"
                     "a.txt                  0 full columns +   3 lines.\n"
                     "total: 3 files, 2 columns\n");
}

TEST_F(PrescanE2E, StandardInputIsMeasuredUnderItsName) {
    RunResult r = run({"-0"}, linesOf(133));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "stdin                  1 full columns +   1 lines.\n");
    EXPECT_EQ(r.out, "");
}

TEST_F(PrescanE2E, FileCalledStdinIsMeasuredAsAFile) {
    dir.write("stdin", linesOf(3));
    // The file has 3 lines and the standard input 7, so the count tells which of them was read.
    RunResult r = run({"-0", "stdin"}, linesOf(7));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "stdin                  0 full columns +   3 lines.\n");
}

TEST_F(PrescanE2E, NoMatchingFileEndsWithNoFiles) {
    // Input is waiting, yet it is not measured: a pattern that matches nothing does not fall back
    // to standard input.
    RunResult r = run({"-0", "none*"}, linesOf(3));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "No match for none*.\nno files\n");
    EXPECT_EQ(r.out, "");
}

} // namespace
