// Jobs on Letter and Legal through the real interpreters: Ghostscript on
// that paper (named to it, or by the document's own request) and the
// test-side PCL decoder must find every mark, header to last line, on the
// sheet; and the paper's sources, errors and notices as a user meets them.
// The Ghostscript tests are skipped when it is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/paper_sizes.h"
#include "support/ghostscript_pages.h"
#include "support/layout_jobs.h"

namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

// Running in the temporary directory lets a test give a relative name such as -Pjob.pcl and read
// the job back with dir.file("job.pcl"). Variables in env go to that one run, which is how the
// tests set PAPERSIZE and SMALLTXT.
RunResult runIn(const TempDir& dir, std::vector<std::string> args, Env env = {}) {
    RunOptions options;
    options.args = std::move(args);
    options.env = std::move(env);
    options.cwd = dir.path();
    return runSmalltxt(options);
}

class PaperJobs : public ::testing::Test {
  protected:
    // Has to stay declared before input: members are initialized in declaration order, and input's
    // initializer already writes into this directory.
    TempDir dir;
    // 600 lines fill three pages on either paper. Two columns of 126 lines take 252 a page on
    // Letter, two of 132 take 264 on Legal, and both leave a remainder for page three.
    std::string input = dir.write("a.txt", numberedLines(600));
};

TEST_F(PaperJobs, GhostscriptPrintsHeaderAndLastLineOnLetterAndLegal) {
    if (ghostscriptPath().empty())
        GTEST_SKIP() << "Ghostscript (gs) is not installed: install the Debian package "
                        "ghostscript to run this test";
    struct Case {
        const char* paper;
        int lines; // the default that fits
    };
    for (Case c : {Case{"letter", 126}, Case{"legal", 132}}) {
        // The result is dereferenced without a null check, so a paper added to the list must be
        // one that findPaper knows.
        const Paper& paper = *findPaper(c.paper);
        PsJob job = printPostScript(dir, {"-p" + std::string(c.paper), input});
        ASSERT_EQ(job.run.exitCode, 0) << job.run.err;
        EXPECT_EQ(job.run.err, "");
        // The mark of the line that ends column 1, "L126" on Letter. Finding it on the first page
        // shows that the default line count reaches that far.
        const pstest::TextRun* last = job.document.pages.at(0).find("L" + std::to_string(c.lines));
        const pstest::TextRun* header = job.document.pages.at(0).find(input);
        // Both pointers are dereferenced below, so a missing mark has to end the test here instead
        // of merely being recorded.
        ASSERT_NE(last, nullptr);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(last->y, (c.lines + 1) * 24);
        EXPECT_EQ(header->y, 4);
        // Named to Ghostscript as its paper, and only by the document.
        for (const char* gsPaper : {c.paper, "a4"}) {
            SCOPED_TRACE(std::string(c.paper) + ", gs paper " + gsPaper);
            // With "a4" named to Ghostscript, the page can come out as Letter or Legal only if the
            // document's own request is obeyed.
            GhostscriptRun rendered = renderWithGhostscript(job.bytes, dir, gsPaper);
            EXPECT_EQ(rendered.run.err, "");
            ASSERT_EQ(rendered.pages.size(), 3u);
            const GhostscriptPage& page = rendered.pages[0];
            EXPECT_EQ(page.width, paper.widthDots);
            EXPECT_EQ(page.height, paper.heightDots);
            // Each mark stands as far below the sheet's top as on A4: the
            // baseline of y 0 is 140 dots down.
            for (const pstest::TextRun* run : {header, last}) {
                SCOPED_TRACE(run->text);
                EXPECT_GT(page.inkIn(run->x, 140 + run->y - 16, run->x + 50, 140 + run->y), 50);
            }
            // The whole sheet's ink must equal the ink found 50 dots in from each edge, which
            // proves the outer margin blank without looking at the four strips one by one.
            int all = page.inkIn(0, 0, page.width - 1, page.height - 1);
            EXPECT_EQ(page.inkIn(50, 50, page.width - 51, page.height - 51), all);
        }
    }
}

TEST_F(PaperJobs, PclJobAsksForTheLetterSheetAndInksInsideItsPrintableArea) {
    PclJobRun run = printPcl(dir, {"-pletter", "-n5", "-h4", input});
    ASSERT_EQ(run.run.exitCode, 0) << run.run.err;
    EXPECT_EQ(run.run.err, "");
    pcltest::PclJob job = pcltest::decodePcl(run.bytes);
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // decoder's problems.
    EXPECT_EQ(job.problems, std::vector<std::string>{});
    ASSERT_GE(job.events.size(), 2u);
    // The order matters as much as the presence: the page size has to follow the reset directly,
    // before anything is placed on the page.
    EXPECT_EQ(job.events[0], "reset");
    EXPECT_EQ(job.events[1], "page size 2");
    ASSERT_EQ(job.pages.size(), 3u);
    for (const pcltest::Page& page : job.pages)
        expectPclInkInsidePrintableArea(page, *findPaper("letter"));
    // The last line and the footer of the first column made it.
    EXPECT_NE(job.pages[0].textOnBaseline(127 * 24).find("126"), std::string::npos);
}

TEST_F(PaperJobs, PageSizeIsRequestedUnlessA4ComesFromElsewhere) {
    struct Case {
        std::vector<std::string> args;
        Env env;
        const char* pcl;     // after the reset, "" for none
        const char* feature; // the PostScript request, "" for none
        const char* media;   // %%DocumentMedia:
    };
    // A4 is requested only when -p names it; as the default or from PAPERSIZE it leaves the job
    // without a request. Letter and Legal are requested from either source, the last row shows -p
    // winning over PAPERSIZE, and names match in any case.
    const Case cases[] = {
        {{}, {}, "", "", "A4 595 842"},
        {{}, {{"PAPERSIZE", "A4"}}, "", "", "A4 595 842"},
        {{"-pa4"}, {}, "\x1b&l26A", "A4", "A4 595 842"},
        {{"-pLetter"}, {}, "\x1b&l2A", "Letter", "Letter 612 792"},
        {{}, {{"PAPERSIZE", "legal"}}, "\x1b&l3A", "Legal", "Legal 612 1008"},
        {{"-plegal"}, {{"PAPERSIZE", "letter"}}, "\x1b&l3A", "Legal", "Legal 612 1008"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(input);
        SCOPED_TRACE(c.media + std::string(c.args.empty() ? "" : " " + c.args[0]));
        std::vector<std::string> pclArgs = args;
        pclArgs.insert(pclArgs.begin(), "-Pjob.pcl");
        ASSERT_EQ(runIn(dir, pclArgs, c.env).exitCode, 0);
        std::string pcl = readFile(dir.file("job.pcl"));
        // Skips the two bytes of the reset, then compares the request and the three bytes after
        // it. With no request, substr(2, 3) must already be the \x1b*c that follows, so an
        // unexpected page size command would show.
        EXPECT_EQ(pcl.substr(2, std::string(c.pcl).size() + 3), std::string(c.pcl) + "\x1b*c");
        std::vector<std::string> psArgs = args;
        psArgs.insert(psArgs.begin(), {"-Mps", "-Pjob.ps"});
        ASSERT_EQ(runIn(dir, psArgs, c.env).exitCode, 0);
        std::string ps = readFile(dir.file("job.ps"));
        // The media comment is expected in every case, also where no page size is requested.
        EXPECT_NE(ps.find("%%DocumentMedia: " + std::string(c.media) + " 0 () ()\r\n"),
                  std::string::npos);
        std::string feature = std::string("%%BeginFeature: *PageSize ") + c.feature + "\r\n";
        EXPECT_EQ(ps.find(feature) != std::string::npos, c.feature[0] != '\0');
        // Covers the rows without a request more widely than the check above, which looks for one
        // exact feature line: here no feature of any name may appear.
        EXPECT_EQ(ps.find("%%BeginFeature") != std::string::npos, c.feature[0] != '\0');
    }
}

TEST_F(PaperJobs, UnknownPaperInTheOptionIsAnErrorElsewhereANotice) {
    RunResult bad = runIn(dir, {"-pB5", input});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "*** unknown paper: B5 (known papers: a4, letter, legal)\n"
                       "type 'smalltxt -h'  for a list of options\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("job.pcl")));
    RunResult fromEnvironment = runIn(dir, {"-Pjob.pcl", input}, {{"PAPERSIZE", "b5"}});
    EXPECT_EQ(fromEnvironment.exitCode, 0);
    EXPECT_EQ(fromEnvironment.err, "unknown paper \"b5\" in PAPERSIZE, printing on a4\n");
    // The escape is written in octal because in "\x1bE" the E would be read as another hex digit.
    // ESC * straight after the reset means that the fallback to a4 makes no page size request.
    EXPECT_EQ(readFile(dir.file("job.pcl")).substr(0, 4), "\033E\033*");
    // From the environment variable SMALLTXT, -p is an option like any other.
    RunResult fromOptions = runIn(dir, {"-Pjob.pcl", input}, {{"SMALLTXT", "-pLEGAL"}});
    EXPECT_EQ(fromOptions.exitCode, 0) << fromOptions.err;
    EXPECT_EQ(readFile(dir.file("job.pcl")).substr(0, 7), "\033E\033&l3A");
}

TEST_F(PaperJobs, LayoutThatRunsOffIsReportedOnceAndPrintedAsAsked) {
    struct Case {
        std::vector<std::string> args;
        const char* notice; // "" when the layout fits
    };
    // The suggested value is the largest that fits. In PostScript on Letter, 132 lines are 124
    // dots too many; at 24 dots a line six must go, which leaves 126. For 5000 lines on A4, 116748
    // / 24 rounds up to 4865, which leaves 135.
    const Case cases[] = {
        {{"-pletter"}, ""},
        {{"-pletter", "-l132"},
         "132 lines need 120 dots more than the printable area of letter holds; -l126 fits\n"},
        {{"-pletter", "-Mps", "-l132"},
         "132 lines need 124 dots more than the printable area of letter holds; -l126 fits\n"},
        {{"-pletter", "-Ol"}, ""},
        {{"-plegal", "-Ol", "-Mps"}, ""},
        {{"-plegal", "-Ol", "-Mps", "-u0"},
         "the header of column 1 runs 5 dots above the printable area of legal in landscape; -u5 "
         "fits\n"},
        {{"-pa4", "-Ol", "-l90"}, ""},
        {{"-Ol"}, ""},
        {{"-Ol", "-l132"},
         "132 lines need 945 dots more than the printable area of a4 in landscape holds; "
         "-l92 fits\n"},
        {{"-Ol", "-s4"},
         "column 4 passes the right edge of the printable area of a4 in landscape by 1040 dots; "
         "-s3 or -c60 fits\n"},
        {{"-s3", "-c80"},
         "column 3 passes the right edge of the printable area of a4 by 1001 dots; -s2 or -c54 "
         "fits\n"},
        {{"-plegal", "-s3", "-c50"}, ""},
        {{"-l5000", "-Mps"},
         "5000 lines need 116748 dots more than the printable area of a4 holds; -l135 fits\n"},
        {{"-plegal", "-l200"},
         "200 lines need 852 dots more than the printable area of legal holds; -l164 fits\n"},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const std::string& arg : c.args)
            what += arg + " ";
        SCOPED_TRACE(what);
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "-Pjob");
        args.push_back(input);
        RunResult printed = runIn(dir, args);
        EXPECT_EQ(printed.exitCode, 0);
        EXPECT_EQ(printed.err, c.notice);
        // A notice does not stop the job: it is still written in full, with exit code 0.
        EXPECT_GT(readFile(dir.file("job")).size(), 10000u);
        // The prescan-only run says the same before its report; quiet, nothing.
        args.insert(args.begin(), "-0");
        RunResult prescanned = runIn(dir, args);
        EXPECT_EQ(prescanned.exitCode, 0);
        // Only the start is compared, because the prescan's report follows the notice on the same
        // stream.
        EXPECT_EQ(prescanned.err.substr(0, std::string(c.notice).size()), c.notice);
        // Put in front, -v0 pushes -0 to the second place, which is the element erased next. The
        // arguments end up as -v0 -Pjob and the case's own, a printing run that must keep even the
        // notice to itself.
        args.insert(args.begin(), "-v0");
        args.erase(args.begin() + 1); // the -0 again prints
        EXPECT_EQ(runIn(dir, args).err, "");
    }
}

} // namespace
