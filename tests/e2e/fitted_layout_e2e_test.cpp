// The layout that a job without -l, -u and -s takes on each paper in
// landscape, through the real interpreters: the PCL job decoded and drawn by
// the test decoder, the PostScript document rendered by Ghostscript. Every
// mark lies inside the printable area, the columns fill the width, and each
// column holds the lines that fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/paper_sizes.h"
#include "support/ghostscript_pages.h"
#include "support/layout_jobs.h"

namespace {

struct PaperCase {
    const char* paper;
    int columns; // across a landscape sheet at 80 characters
    int lines;   // per column
};

constexpr PaperCase kPapers[] = {{"a4", 3, 92}, {"letter", 2, 95}, {"legal", 3, 95}};

// Full-width lines, each named "L<n>" by its first word so that a column's
// first and last lines can be found.
std::string wideLines(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) {
        std::string line = "L" + std::to_string(n);
        while (line.size() < 80)
            line += " Typography|gjpqy";
        text += line.substr(0, 80) + "\n";
    }
    return text;
}

TEST(FittedLayout, PclLandscapeInksOnlyInsideThePrintableAreaOnEveryPaper) {
    TempDir dir;
    const std::string input = dir.write("wide.txt", wideLines(700));
    for (const PaperCase& c : kPapers) {
        SCOPED_TRACE(c.paper);
        PclJobRun run = printPcl(dir, {"-p" + std::string(c.paper), "-Ol", input});
        ASSERT_EQ(run.run.exitCode, 0) << run.run.err;
        EXPECT_EQ(run.run.err, ""); // nothing runs off: no notice
        pcltest::PclJob job = pcltest::decodePcl(run.bytes);
        EXPECT_EQ(job.problems, std::vector<std::string>{});
        ASSERT_FALSE(job.pages.empty());
        for (const pcltest::Page& page : job.pages) {
            EXPECT_TRUE(page.landscape);
            expectPclInkInsidePrintableArea(page, *findPaper(c.paper));
        }
        // Page 1: the columns' first lines on the first baseline (the top
        // offset of 5 below the page's y 0 and two line pitches), their
        // last lines on the column's last baseline, and no column more.
        const pcltest::Page& first = job.pages[0];
        const std::string top = first.textOnBaseline(5 + 2 * 24);
        const std::string bottom = first.textOnBaseline(5 + (c.lines + 1) * 24);
        for (int column = 0; column < c.columns; ++column) {
            SCOPED_TRACE(column + 1);
            const std::string firstName = "L" + std::to_string(column * c.lines + 1) + "T";
            const std::string lastName = "L" + std::to_string((column + 1) * c.lines) + "T";
            EXPECT_NE(top.find(firstName), std::string::npos) << top;
            EXPECT_NE(bottom.find(lastName), std::string::npos) << bottom;
        }
        EXPECT_EQ(top.find("L" + std::to_string(c.columns * c.lines + 1) + "T"), std::string::npos);
    }
}

class FittedLayoutOnGhostscript : public GhostscriptPagesTest {};

TEST_F(FittedLayoutOnGhostscript, PostScriptLandscapeInksOnlyInsideThePrintableArea) {
    TempDir dir;
    const std::string input = dir.write("wide.txt", wideLines(400));
    for (const PaperCase& c : kPapers) {
        SCOPED_TRACE(c.paper);
        PsJob job = printPostScript(dir, {"-p" + std::string(c.paper), "-Ol", input});
        ASSERT_EQ(job.run.exitCode, 0) << job.run.err;
        EXPECT_EQ(job.run.err, "");
        ASSERT_FALSE(job.document.pages.empty());
        // Page 1 holds the columns that fit, each with the lines that fit.
        const pstest::Page& page1 = job.document.pages[0];
        for (int column = 0; column < c.columns; ++column) {
            SCOPED_TRACE(column + 1);
            const pstest::TextRun* first = nullptr;
            const pstest::TextRun* last = nullptr;
            for (const pstest::TextRun& run : page1.texts) {
                if (run.text.starts_with("L" + std::to_string(column * c.lines + 1) + " "))
                    first = &run;
                if (run.text.starts_with("L" + std::to_string((column + 1) * c.lines) + " "))
                    last = &run;
            }
            ASSERT_NE(first, nullptr);
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(first->y, 5 + 2 * 24);
            EXPECT_EQ(last->y, 5 + (c.lines + 1) * 24);
        }
        const std::string next = "L" + std::to_string(c.columns * c.lines + 1) + " ";
        for (const pstest::TextRun& run : page1.texts)
            EXPECT_FALSE(run.text.starts_with(next)) << run.text;
        // Rendered on its paper, every dot of every page lies inside the
        // printable area (the portrait sheet less 50 dots at each edge).
        GhostscriptRun rendered = renderWithGhostscript(job.bytes, dir, c.paper);
        EXPECT_EQ(rendered.run.exitCode, 0) << rendered.run.err;
        ASSERT_EQ(rendered.pages.size(), job.document.pages.size());
        const Paper& paper = *findPaper(c.paper);
        for (const GhostscriptPage& page : rendered.pages) {
            // A4's 595 by 842 points are a fraction of a dot short of it.
            EXPECT_NEAR(page.width, paper.widthDots, 1);
            EXPECT_NEAR(page.height, paper.heightDots, 1);
            const int all = page.inkIn(0, 0, page.width - 1, page.height - 1);
            EXPECT_GT(all, 10000);
            EXPECT_EQ(page.inkIn(50, 50, page.width - 51, page.height - 51), all);
        }
    }
}

} // namespace
