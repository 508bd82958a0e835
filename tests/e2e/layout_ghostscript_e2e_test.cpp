// Whole PostScript jobs from the built binary, interpreted by Ghostscript:
// they run without error, have the pages the trailer counts, and the box
// rules and the first lines put their ink where the layout says. Skipped
// when Ghostscript (Debian package ghostscript) is not installed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ghostscript_pages.h"
#include "support/layout_jobs.h"

namespace {

class GhostscriptLayout : public GhostscriptPagesTest {
  protected:
    TempDir dir;
    GhostscriptRun render(std::vector<std::string> args, std::size_t pages) {
        PsJob job = printPostScript(dir, std::move(args));
        EXPECT_EQ(job.run.exitCode, 0) << job.run.err;
        EXPECT_EQ(job.document.trailerPages, std::to_string(pages));
        GhostscriptRun rendered = renderWithGhostscript(job.bytes, dir);
        EXPECT_EQ(rendered.run.exitCode, 0) << rendered.run.err << rendered.run.out;
        EXPECT_EQ(rendered.run.err, "");
        EXPECT_EQ(rendered.pages.size(), pages);
        return rendered;
    }
};

TEST_F(GhostscriptLayout, BoxRulesAndLinesLandWhereTheLayoutPutsThem) {
    GhostscriptRun rendered = render({dir.write("a.txt", numberedLines(300))}, 2);
    ASSERT_EQ(rendered.pages.size(), 2u);
    const GhostscriptPage& page = rendered.pages[0];
    // The document's y counts up from 3368 dots above the foot of the page;
    // a rule strokes 12 dots below the y it was given.
    auto row = [&](int y) { return page.height - (3368 - y); };
    for (int y : {0, 3192}) {
        SCOPED_TRACE(y);
        EXPECT_GT(page.inkIn(140, row(y + 12) - 1, 1195, row(y + 12) + 1), 1000);
        EXPECT_GT(page.inkIn(1220, row(y + 12) - 1, 2275, row(y + 12) + 1), 1000);
    }
    for (int x : {135, 1201, 1214, 2280}) {
        SCOPED_TRACE(x);
        EXPECT_GT(page.inkIn(x - 1, row(12 + 10), x + 1, row(12 + 3182)), 3100);
    }
    // Nothing strays outside the two boxes except the header names above
    // and the footer numbers below them.
    EXPECT_EQ(page.inkIn(0, row(12) + 3, 130, row(3204) - 3), 0);
    EXPECT_EQ(page.inkIn(1205, row(12) + 3, 1210, row(3204) - 3), 0);
    // The first line's text sits on its baseline at y 48, from x 148.
    int baseline = row(48);
    EXPECT_GT(page.inkIn(148, baseline - 25, 190, baseline), 50);
    EXPECT_EQ(page.inkIn(148, baseline + 1, 190, baseline + 5), 0);
    EXPECT_EQ(page.inkIn(137, baseline - 25, 145, baseline), 0);
}

TEST_F(GhostscriptLayout, LandscapeAndTwoSidedJobsInterpretCleanly) {
    std::string source = readFile(std::string(SMALLTXT_SOURCE_DIR) + "/examples/listing.c");
    std::string file = dir.write("listing.c", source);
    render({"-Ol", "-l60", "-n5", "-g2", "-h3", file}, 2);
    render({"-2e", "-l40", file}, 1);
}

} // namespace
