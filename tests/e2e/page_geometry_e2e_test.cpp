// The page geometry against real renders: jobs of the built binary on A4,
// their PostScript through Ghostscript and their PCL through the test-side
// decoder, must ink only inside the computed bounds of their layout, and
// come close to every edge of it, so that a notice neither cries wolf nor
// misses a mark. Skipped for PostScript when Ghostscript is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layout/page_geometry.h"
#include "output/pcl_device.h"
#include "output/ps_device.h"
#include "support/ghostscript_pages.h"
#include "support/pcl_decoder.h"
#include "support/run_binary.h"

namespace {

// Full columns of long lines with capitals, descenders, PC letters whose
// accents stand high and box drawing, which fills its cell in PCL.
std::string sampleText() {
    const std::string pieces[] = {"Typography |gjpqy| ", "\x8e\x8f\x90 ", "\xc5\xc4\xb3 ",
                                  "{[(brackets)]} ", "underscore_ "};
    std::string text;
    for (int line = 0; line < 700; ++line) {
        std::string row;
        for (int i = line; row.size() < 120; ++i)
            row += pieces[i % 5];
        text += row + "\n";
    }
    return text;
}

struct Case {
    const char* what;
    std::vector<std::string> args;
    LayoutValues values;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    all.push_back({"default", {}, {}});
    LayoutValues numbered;
    numbered.lineNumbering = 5;
    numbered.columnWidth = 70;
    numbered.lineNumberDigits = 3; // page 1 holds lines 1 to 264
    all.push_back({"line numbers", {"-n5", "-c70"}, numbered});
    LayoutValues three;
    three.columnsPerPage = 3;
    three.columnWidth = 50;
    three.headerLevel = 4;
    all.push_back({"three columns, dated", {"-s3", "-c50", "-h4"}, three});
    // Landscape takes three columns and a top offset of 5 without -s and -u.
    LayoutValues turned;
    turned.orientation = 'l';
    turned.linesPerColumn = 90;
    turned.columnsPerPage = 3;
    turned.topOffset = 5;
    all.push_back({"landscape", {"-Ol", "-l90"}, turned});
    LayoutValues separators;
    separators.frameStyle = 1;
    separators.evenLayoutAlways = 1;
    all.push_back({"separators, even layout", {"-f1", "-1e"}, separators});
    return all;
}

struct InkBox {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1; // half-open
    void add(int x, int y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y);
        x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
    }
};

// The ink of a Ghostscript page on the sheet (turned back in landscape:
// the turned sheet's left edge is the page's bottom edge).
InkBox inkOnSheet(const GhostscriptPage& page, bool turned) {
    InkBox box;
    for (int row = 0; row < page.height; ++row)
        for (int column = 0; column < page.width; ++column)
            if (page.ink(column, row)) {
                if (turned)
                    box.add(page.height - 1 - row, column);
                else
                    box.add(column, row);
            }
    return box;
}

std::string describe(const SheetBox& bounds, const InkBox& ink) {
    return "computed x " + std::to_string(bounds.x0) + ".." + std::to_string(bounds.x1) + " y " +
           std::to_string(bounds.y0) + ".." + std::to_string(bounds.y1) + ", ink x " +
           std::to_string(ink.x0) + ".." + std::to_string(ink.x1) + " y " + std::to_string(ink.y0) +
           ".." + std::to_string(ink.y1);
}

// Inside, and no edge more than a few dots beyond the ink.
void expectBoundsHold(const SheetBox& bounds, const InkBox& ink) {
    SCOPED_TRACE(describe(bounds, ink));
    // Header and footer texts may be as wide as the frame, however long the
    // sample's name is, so their side of the bounds is the frame's edge.
    constexpr int kSlack = 16; // [dots]
    EXPECT_LE(bounds.x0, ink.x0);
    EXPECT_LE(bounds.y0, ink.y0);
    EXPECT_GE(bounds.x1, ink.x1);
    EXPECT_GE(bounds.y1, ink.y1);
    EXPECT_LE(ink.x0 - bounds.x0, kSlack);
    EXPECT_LE(ink.y0 - bounds.y0, kSlack);
    EXPECT_LE(bounds.x1 - ink.x1, kSlack);
    EXPECT_LE(bounds.y1 - ink.y1, kSlack);
}

std::string runJob(const TempDir& dir, std::vector<std::string> args, const char* output) {
    RunOptions options;
    options.cwd = dir.path();
    options.args = std::move(args);
    options.args.push_back(std::string("-P") + output);
    options.args.push_back("sample.txt");
    RunResult result = runSmalltxt(options);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return readFile(dir.file(output));
}

TEST(PageGeometryRender, PclInkLiesWithinTheComputedBoundsOnA4) {
    TempDir dir;
    dir.write("sample.txt", sampleText());
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        pcltest::PclJob job = pcltest::decodePcl(runJob(dir, c.args, "job.pcl"));
        EXPECT_EQ(job.problems, std::vector<std::string>{});
        ASSERT_FALSE(job.pages.empty());
        pcltest::PageBitmap::Box logical = job.pages[0].bitmap.inkBounds();
        // The printer's logical page stands this far into the sheet.
        bool turned = c.values.orientation == 'l';
        int dx = turned ? a4Paper().pclLeftLandscape : a4Paper().pclLeftPortrait, dy = 150;
        InkBox ink{logical.x0 + dx, logical.y0 + dy, logical.x1 + dx, logical.y1 + dy};
        expectBoundsHold(layoutBounds(layoutExtents(c.values, a4Paper(), pclDevice)), ink);
    }
}

TEST(PageGeometryRender, PostScriptInkLiesWithinTheComputedBoundsOnA4) {
    if (ghostscriptPath().empty())
        GTEST_SKIP() << "Ghostscript (gs) is not installed: install the Debian package "
                        "ghostscript to run this test";
    TempDir dir;
    dir.write("sample.txt", sampleText());
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        args.push_back("-Mps");
        GhostscriptRun render = renderWithGhostscript(runJob(dir, args, "job.ps"), dir);
        EXPECT_EQ(render.run.exitCode, 0) << render.run.err;
        ASSERT_FALSE(render.pages.empty());
        InkBox ink = inkOnSheet(render.pages[0], c.values.orientation == 'l');
        expectBoundsHold(layoutBounds(layoutExtents(c.values, a4Paper(), postScriptDevice)),
                         ink);
    }
}

} // namespace
