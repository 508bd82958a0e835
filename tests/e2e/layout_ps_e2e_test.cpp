// Whole PostScript jobs from the built binary: where columns, lines,
// numbers, rules, headers and footers land, which pages each pass prints,
// and where each following file starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/layout_jobs.h"

namespace {

using Strings = std::vector<std::string>;
using pstest::Page;

// Runs layout options through the built binary and compares the PostScript read back with exact
// dot positions. A test writes its input into the fixture's temporary directory with file, passes
// options and paths to print, then looks up text with where or inspects a page's texts and rules
// directly. Text line n stands at y = 24 (n + 1) and characters are 13 dots wide, so most expected
// numbers follow from a column's left edge and a line's position. The input labels its lines L1,
// L2 and so on, which makes a line's landing place show how columns and pages were filled.
class PsLayout : public ::testing::Test {
  protected:
    TempDir dir;
    // Prints and checks that the job ran cleanly and reads back as pages.
    PsJob print(std::vector<std::string> args, const std::string& input = "") {
        // The helper's checks are EXPECTs, so a failed job is still returned and the test goes on.
        // Tests that index pages by a fixed number should therefore assert the page count first.
        PsJob job = printPostScript(dir, std::move(args), input);
        EXPECT_EQ(job.run.exitCode, 0) << job.run.err;
        EXPECT_EQ(job.document.problems, Strings{});
        return job;
    }
    std::string file(const std::string& name, const std::string& content) {
        return dir.write(name, content);
    }
    // Page (0-based), x and y of the run that holds exactly text.
    static std::string where(const PsJob& job, const std::string& text) {
        // Pages are searched in document order and the first page with a match wins, so the text
        // looked up must be unique in the job. The index counts printed pages, not page numbers:
        // in an even pass, page 4 is index 1.
        for (std::size_t i = 0; i < job.document.pages.size(); ++i)
            if (const pstest::TextRun* run = job.document.pages[i].find(text))
                return std::to_string(i) + " " + std::to_string(run->x) + " " +
                       std::to_string(run->y);
        // A plain string instead of a failure lets tests use the same call to prove that a line is
        // absent.
        return "not drawn";
    }
};

TEST_F(PsLayout, DefaultGeometryOfColumnsLinesAndBoxes) {
    PsJob job = print({file("a.txt", numberedLines(300))});
    ASSERT_EQ(job.document.pages.size(), 2u);
    EXPECT_EQ(where(job, "L1"), "0 148 48");
    EXPECT_EQ(where(job, "L132"), "0 148 3192");
    EXPECT_EQ(where(job, "L133"), "0 1227 48");
    EXPECT_EQ(where(job, "L265"), "1 148 48");
    // Entries read direction, x, y, length. The frame is 1066 dots wide, 80 characters and one
    // more on either side (82 * 13), so column 1 ends at 135 + 1066 = 1201 and column 2 starts 13
    // dots later at 1214.
    EXPECT_EQ(ruleList(job.document.pages[0]),
              (Strings{"h 135 0 1066", "h 135 3192 1066", "v 135 0 3192", "v 1201 0 3192",
                       "h 1214 0 1066", "h 1214 3192 1066", "v 1214 0 3192", "v 2280 0 3192"}));
    EXPECT_EQ(job.document.trailerPages, "2");
}

TEST_F(PsLayout, LineNumbersWidenTheColumnSlot) {
    PsJob job = print({"-n5", file("a.txt", numberedLines(300))});
    // Column 2 moves right by 52 dots, four characters, to make room for its numbers: its frame
    // goes from 1214 to 1266 and its text from 1227 to 1279.
    EXPECT_EQ(where(job, "L133"), "0 1279 48");
    // Numbers are right-aligned and end 2 dots before the frame. One digit starts at 135 - 13 - 2
    // = 120, two digits at 135 - 26 - 2 = 107.
    EXPECT_EQ(job.document.pages[0].textsAt(120, 5 * 24 + 24), Strings{"5"});
    EXPECT_EQ(job.document.pages[0].textsAt(107, 11 * 24), Strings{"10"});
    // 135 is line 135 of the file, the 3rd line of column 2 (x 1266).
    EXPECT_EQ(job.document.pages[0].textsAt(1266 - 3 * 13 - 2, 4 * 24), Strings{"135"});
}

TEST_F(PsLayout, ShortFileEndsItsBoxUnderTheLastLine) {
    std::string name = file("ten.txt", numberedLines(10));
    PsJob job = print({name});
    ASSERT_EQ(job.document.pages.size(), 1u);
    const Page& page = job.document.pages[0];
    // The box closes at the last line's own y, 24 * 11 = 264, and the unused second column gets no
    // rules at all.
    EXPECT_EQ(ruleList(page),
              (Strings{"h 135 0 1066", "h 135 264 1066", "v 135 0 264", "v 1201 0 264"}));
    EXPECT_EQ(where(job, "L10"), "0 148 264");
    // Header and footer, each struck twice one dot apart.
    const pstest::TextRun* header = page.find(name);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->y, 4);
    EXPECT_TRUE(header->proportional);
    EXPECT_EQ(page.textsAt(header->x + 1, 5), Strings{name});
    const pstest::TextRun* footer = page.find("1");
    ASSERT_NE(footer, nullptr);
    // The footer follows the box instead of the page's bottom: 264 + 24 + 12 = 300.
    EXPECT_EQ(footer->y, 300);
    EXPECT_EQ(page.textsAt(footer->x + 1, 301), Strings{"1"});
}

TEST_F(PsLayout, FormFeedsJumpToHalfColumnOrToTheNextColumn) {
    // L10 has no newline of its own; the form feed ends it. Half of a 132-line column is 66 lines,
    // so a form feed in the upper half continues at position 67, y = 68 * 24 = 1632.
    std::string upper = numberedLines(9) + "L10\f" + numberedLines(5, "M");
    PsJob job = print({file("upper.txt", upper)});
    EXPECT_EQ(where(job, "L10"), "0 148 264");
    EXPECT_EQ(where(job, "M1"), "0 148 1632"); // position 67
    std::string lower = numberedLines(69) + "L70\f" + numberedLines(5, "M");
    job = print({file("lower.txt", lower)});
    EXPECT_EQ(where(job, "M1"), "0 1227 48");
}

TEST_F(PsLayout, EmptyInputStillGetsItsHeaderFooterAndOneLineBox) {
    PsJob job = print({});
    ASSERT_EQ(job.document.pages.size(), 1u);
    const Page& page = job.document.pages[0];
    // With no lines the box still closes at y = 24, and the footer keeps its distance of 36 dots
    // below it, at 60.
    EXPECT_EQ(ruleList(page),
              (Strings{"h 135 0 1066", "h 135 24 1066", "v 135 0 24", "v 1201 0 24"}));
    EXPECT_NE(page.find("(standard input)"), nullptr);
    EXPECT_EQ(page.find("1")->y, 60);
    EXPECT_EQ(page.comment, "%%Page: 1 1");
}

TEST_F(PsLayout, EmptyEndOfALaterColumnLeavesItsPageBlankButPrinted) {
    PsJob job = print({file("a.txt", numberedLines(264) + "\n")});
    ASSERT_EQ(job.document.pages.size(), 2u);
    EXPECT_EQ(job.document.pages[1].comment, "%%Page: 2 2");
    EXPECT_TRUE(job.document.pages[1].texts.empty());
    EXPECT_TRUE(job.document.pages[1].rules.empty());
    EXPECT_EQ(job.document.trailerPages, "2");
}

TEST_F(PsLayout, NegativeIntervalIsARulerOfTheOuterColumn) {
    PsJob job = print({"-n-10", file("a.txt", numberedLines(300))});
    const Page& page = job.document.pages[0];
    // The numbers count positions in the column, not lines of the file. The x moves left with the
    // digits: 107 for 10 to 90, and 94 from 100 on.
    for (int position = 10; position <= 130; position += 10) {
        SCOPED_TRACE(position);
        std::string number = std::to_string(position);
        int x = 135 - 13 * static_cast<int>(number.size()) - 2;
        EXPECT_EQ(page.textsAt(x, (position + 1) * 24), Strings{number});
    }
    // Column 2 (at 1214 with a negative interval) has no ruler.
    EXPECT_EQ(page.textsAt(1214 - 2 * 13 - 2, 11 * 24), Strings{});
}

TEST_F(PsLayout, DumpLinesAreNumberedByTheirFirstByte) {
    PsJob job = print({"-Bx", "-n2", file("bytes.bin", std::string(19 * 4, 'A'))});
    const Page& page = job.document.pages[0];
    EXPECT_EQ(page.textsAt(135 - 2 * 13 - 2, 3 * 24), Strings{"20"});
    EXPECT_EQ(page.textsAt(135 - 2 * 13 - 2, 5 * 24), Strings{"58"});
}

TEST_F(PsLayout, HeaderLevelsShowNameDateAndFooter) {
    struct Case {
        const char* level;
        bool name, date, footer;
    };
    // The levels are not cumulative: -h2 has the footer but drops the name that -h1 shows.
    for (Case c : {Case{"-h0", false, false, false}, Case{"-h1", true, false, false},
                   Case{"-h2", false, false, true}, Case{"-h3", true, false, true},
                   Case{"-h4", true, true, true}}) {
        SCOPED_TRACE(c.level);
        // The input must not contain a line "1", because the footer is recognised by a text run
        // that is exactly the page number.
        PsJob job = print({c.level}, "a\nb\n");
        const Page& page = job.document.pages[0];
        EXPECT_EQ(page.find("(standard input)") != nullptr, c.name);
        EXPECT_EQ(page.find("(printed:  Tue Jan 01 09:30 1991)") != nullptr, c.date);
        EXPECT_EQ(page.find("1") != nullptr, c.footer);
    }
}

TEST_F(PsLayout, DateEndsBeforeTheNameAndTheColumnCountBeforeTheNumber) {
    // 300 lines take two columns on page 1 and a third on page 2, hence the "(3 columns)" looked
    // for below.
    std::string name = file("dated.txt", numberedLines(300));
    PsJob job = print({"-h4", name});
    ASSERT_EQ(job.run.err, "");
    const Page& page = job.document.pages[0];
    const pstest::TextRun* header = page.find(name);
    ASSERT_NE(header, nullptr);
    // The flags prove that both texts were met; without them the loop would pass on a page that
    // has neither.
    bool dated = false;
    bool counted = false;
    for (const pstest::TextRun& run : page.texts) {
        if (run.x >= 1214) continue; // column 1 only
        if (run.text.rfind("(last modified:  ", 0) == 0 && run.y == 4) {
            dated = true;
            EXPECT_LT(run.x, header->x);
        }
        // The footer of a full column stands at the box end 3192 plus 24 + 12.
        if (run.text == "(3 columns)" && run.y == 3192 + 24 + 12) {
            counted = true;
            EXPECT_LT(run.x, page.find("1")->x);
        }
    }
    EXPECT_TRUE(dated);
    EXPECT_TRUE(counted);
}

TEST_F(PsLayout, EvenLayoutMirrorsNumbersAndTexts) {
    std::string name = file("a.txt", numberedLines(10));
    PsJob job = print({"-1e", "-n5", name});
    const Page& page = job.document.pages[0];
    // The even offset: column x 50.
    EXPECT_EQ(where(job, "L1"), "0 63 48");
    // Numbers move to the right of the column: the frame ends at 50 + 1066 = 1116 and the number
    // starts 6 dots after it, at 1122. Name and page number start at the frame's left edge.
    EXPECT_EQ(page.textsAt(50 + 1040 + 32, 6 * 24), Strings{"5"});
    EXPECT_EQ(page.find(name)->x, 50);
    EXPECT_EQ(page.find("1")->x, 50);
}

TEST_F(PsLayout, FrameStylesChooseTheRules) {
    struct Case {
        const char* style;
        Strings rules;
    };
    // Style 1 draws a single separator in the middle of the 13-dot gap between the columns, 1201 +
    // 6 = 1207. Style 2 draws the horizontal rules and style 3 the closed boxes.
    std::vector<Case> cases = {
        {"-f0", {}},
        {"-f1", {"v 1207 0 264"}},
        {"-f2", {"h 135 0 1066", "h 135 264 1066", "h 1214 0 1066", "h 1214 264 1066"}},
        {"-f3",
         {"h 135 0 1066", "h 135 264 1066", "v 135 0 264", "v 1201 0 264", "h 1214 0 1066",
          "h 1214 264 1066", "v 1214 0 264", "v 2280 0 264"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // Ten lines per column and 20 lines of input fill both columns, so all rules end at 24 *
        // 11 = 264.
        PsJob job = print({c.style, "-l10", file("a.txt", numberedLines(20))});
        ASSERT_EQ(job.document.pages.size(), 1u);
        EXPECT_EQ(ruleList(job.document.pages[0]), c.rules);
    }
}

// ---- passes

// 5 pages of 2 columns of 132 lines; page n begins with line 264 (n - 1) + 1.
std::string fivePages() {
    return numberedLines(1300);
}

TEST_F(PsLayout, OneSidedJobPrintsEveryPage) {
    PsJob job = print({file("a.txt", fivePages())});
    ASSERT_EQ(job.document.pages.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(job.document.pages[i].comment,
                  "%%Page: " + std::to_string(i + 1) + " " + std::to_string(i + 1));
        EXPECT_EQ(where(job, "L" + std::to_string(264 * i + 1)), std::to_string(i) + " 148 48");
    }
    EXPECT_EQ(job.document.trailerPages, "5");
}

TEST_F(PsLayout, TwoSidedIntoAFilePrintsTheOddSidesOnly) {
    // The notice quotes the output path, so this name must match the one the print helper gives
    // its job file.
    std::string output = dir.file("job.ps");
    PsJob job = print({"-2", file("a.txt", fivePages())});
    EXPECT_EQ(job.run.err,
              "Printing odd sides only to '" + output +
                  "'\nuse -2e to print even sides, or -2d for a printer that prints both sides.\n");
    ASSERT_EQ(job.document.pages.size(), 3u);
    EXPECT_EQ(where(job, "L1"), "0 148 48");
    EXPECT_EQ(where(job, "L529"), "1 148 48");
    EXPECT_EQ(where(job, "L1057"), "2 148 48");
    EXPECT_EQ(job.document.pages[2].comment, "%%Page: 5 3");
    EXPECT_EQ(job.document.trailerPages, "3");
}

TEST_F(PsLayout, EvenSidesOnlyPrintsEvenPagesAtTheEvenOffset) {
    PsJob job = print({"-2e", file("a.txt", fivePages())});
    // The even sides' frame stands on the sheet's unprintable edge: its
    // 1-dot stroke centred 50 dots in may ink the 49th.
    EXPECT_EQ(job.run.err,
              "column 1 passes the left edge of the printable area of a4 by 1 dot; -e51 fits\n");
    ASSERT_EQ(job.document.pages.size(), 2u);
    EXPECT_EQ(where(job, "L265"), "0 63 48");
    EXPECT_EQ(where(job, "L793"), "1 63 48");
    EXPECT_EQ(job.document.pages[1].comment, "%%Page: 4 2");
}

TEST_F(PsLayout, EvenLayoutAlwaysPrintsEveryPageAsAnEvenSide) {
    PsJob job = print({"-1e", file("a.txt", numberedLines(300))});
    ASSERT_EQ(job.document.pages.size(), 2u);
    // Unlike -2e, this option skips no page: page 1 is printed too, at the even offset 50 + 13 =
    // 63.
    EXPECT_EQ(where(job, "L1"), "0 63 48");
    EXPECT_EQ(where(job, "L265"), "1 63 48");
}

TEST_F(PsLayout, PageRangePrintsOnlyItsPages) {
    PsJob job = print({"-a3", "-z4", file("a.txt", fivePages())});
    ASSERT_EQ(job.document.pages.size(), 2u);
    EXPECT_EQ(where(job, "L529"), "0 148 48");
    EXPECT_EQ(where(job, "L793"), "1 148 48");
    EXPECT_EQ(where(job, "L1"), "not drawn");
    EXPECT_EQ(where(job, "L1057"), "not drawn");
    // Labelled by their own numbers, counted from 1 in the document.
    EXPECT_EQ(job.document.pages[0].comment, "%%Page: 3 1");
    EXPECT_EQ(job.document.pages[1].comment, "%%Page: 4 2");
    EXPECT_EQ(job.document.trailerPages, "2");
}

// Page numbers run past the largest -z value; only a -z ends the range.
TEST_F(PsLayout, PagesPastTheLargestOptionValueArePrinted) {
    const std::string lines = file("a.txt", numberedLines(33000));
    // One line per column and one column per page turn 33000 lines into as many pages. Line n is
    // on page n, at index n - 1.
    PsJob job = print({"-l1", "-s1", "-h0", "-f0", lines});
    ASSERT_EQ(job.document.pages.size(), 33000u);
    EXPECT_EQ(job.document.trailerPages, "33000");
    EXPECT_EQ(where(job, "L32768"), "32767 148 48");
    EXPECT_EQ(where(job, "L33000"), "32999 148 48");
    EXPECT_EQ(job.document.pages.back().comment, "%%Page: 33000 33000");
    PsJob limited = print({"-l1", "-s1", "-h0", "-f0", "-z32767", lines});
    EXPECT_EQ(limited.document.trailerPages, "32767");
    EXPECT_EQ(where(limited, "L32768"), "not drawn");
}

TEST_F(PsLayout, LandscapeJobsPlaceLinesLikePortraitOnes) {
    const std::string input = file("a.txt", numberedLines(100));
    PsJob job = print({"-Ol", "-l80", "-u0", input});
    EXPECT_NE(job.bytes.find("2400 0 translate 90 rotate\n"), std::string::npos);
    EXPECT_EQ(where(job, "L1"), "0 148 48");
    EXPECT_EQ(where(job, "L81"), "0 1227 48");
    // Without -u the page starts 5 dots lower, where its header is on the sheet.
    EXPECT_EQ(where(print({"-Ol", "-l80", input}), "L1"), "0 148 53");
}

// ---- files

TEST_F(PsLayout, FollowingFilesArePlacedByTheNewFileMode) {
    struct Case {
        const char* mode;
        int firstLines;
        const char* b1; // where the second file's first line lands
    };
    // The -Nl cases leave five positions free: after 40 lines the next file starts at position 46,
    // y = 47 * 24 = 1128, and after 128 lines that no longer fits the column. After 62 lines the
    // half-column start at 67 is too close, so -Nh goes to the next column. 578 lines end on page
    // 3.
    for (Case c :
         {Case{"-Nc", 50, "0 1227 48"}, Case{"-Nh", 50, "0 148 1632"}, Case{"-Nh", 62, "0 1227 48"},
          Case{"-Nl", 40, "0 148 1128"}, Case{"-Nl", 128, "0 1227 48"}, Case{"-Np", 50, "1 148 48"},
          Case{"-Ns", 578, "3 148 48"}}) {
        SCOPED_TRACE(std::string(c.mode) + " after " + std::to_string(c.firstLines));
        PsJob job = print({c.mode, file("a.txt", numberedLines(c.firstLines, "A")),
                           file("b.txt", numberedLines(20, "B"))});
        EXPECT_EQ(where(job, "B1"), c.b1);
        EXPECT_EQ(where(job, "A1"), "0 148 48");
    }
}

TEST_F(PsLayout, NextSheetInTheEvenPassEjectsTheSkippedPage) {
    PsJob job = print({"-Ns", "-2e", file("a.txt", numberedLines(578, "A")),
                       file("b.txt", numberedLines(300, "B"))});
    ASSERT_EQ(job.document.pages.size(), 3u);
    EXPECT_EQ(job.document.pages[0].comment, "%%Page: 2 1");
    // The empty back of page 3 is a page of its own.
    EXPECT_EQ(job.document.pages[1].comment, "%%Page: 4 2");
    EXPECT_TRUE(job.document.pages[1].texts.empty());
    EXPECT_EQ(job.document.pages[2].comment, "%%Page: 6 3");
    EXPECT_EQ(where(job, "B265"), "2 63 48");
    EXPECT_EQ(job.document.trailerPages, "3");
}

TEST_F(PsLayout, BySizePlacementUsesThePrescan) {
    struct Case {
        int lines;
        const char* b1;
        std::size_t pages;
    };
    // The first file leaves 82 positions in column 1. 30 lines fit below it, from position 56 (57
    // * 24 = 1368); 100 fit the free second column; 200 need two columns and 300 need three, so
    // both start on page 2.
    for (Case c : {Case{30, "0 148 1368", 1u}, Case{100, "0 1227 48", 1u},
                   Case{200, "1 148 48", 2u}, Case{300, "1 148 48", 3u}}) {
        SCOPED_TRACE(c.lines);
        PsJob job = print({"-Nx", "-v0", file("a.txt", numberedLines(50, "A")),
                           file("b.txt", numberedLines(c.lines, "B"))});
        EXPECT_EQ(where(job, "B1"), c.b1);
        EXPECT_EQ(job.document.pages.size(), c.pages);
    }
}

TEST_F(PsLayout, PrescanCountsEndAFileAfterItsLastFullColumn) {
    // 264 lines and an empty last line: the next file begins at the top of
    // page 2, not in its second column.
    PsJob job = print({"-Jon", "-v0", file("a.txt", numberedLines(264, "A") + "\n"),
                       file("b.txt", numberedLines(10, "B"))});
    EXPECT_EQ(where(job, "B1"), "1 148 48");
    job = print(
        {file("a.txt", numberedLines(264, "A") + "\n"), file("b.txt", numberedLines(10, "B"))});
    EXPECT_EQ(where(job, "B1"), "1 1227 48");
}

} // namespace
