// A real PostScript interpreter reads documents made through the driver
// and the line renderer: they must interpret without error, with as many
// pages as the trailer says, and the ink must land where the moves put it.
// Skipped when Ghostscript (Debian package ghostscript) is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/settings.h"
#include "layout/line_renderer.h"
#include "output/device.h"
#include "output/output_channel.h"
#include "output/ps_device.h"
#include "support/captured_job.h"
#include "support/fakes.h"
#include "support/ghostscript_pages.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"
#include "support/text_lines.h"

namespace {

class GhostscriptTest : public ProgramTest {
protected:
    CapturedJob sink;
    ScopedEnvironment host{"HOST", "lab7"};
    ScopedEnvironment user{"USER", "ann"};

    void SetUp() override {
        ProgramTest::SetUp();
        if (ghostscriptPath().empty())
            GTEST_SKIP() << "Ghostscript (gs) is not installed: install the Debian package "
                            "ghostscript to run this test";
        writableSettings.gridMode = 2;
        writableSettings.columnWidth = 40;
        writableSettings.columnWidthDots = 520;
        useDevice(postScriptDevice);
        sink.start();
    }

    // Two pages: rules, fixed and proportional text, marks, an overstrike,
    // escaped and PC characters.
    std::string twoPageDocument() {
        const OverstrikeList underline = overstrikesOf({{'_', 4}, {'_', 5}, {'_', 6}, {'_', 7}});
        const Device& to = device();
        EXPECT_EQ(to.beginJob({&a4Paper(), false}), 0);
        to.beginPage(1);
        to.horizontalRule(300, 1000, 600);
        to.verticalRule(300, 1000, 400);
        drawLine(400, 1200, 0, "HHHH");
        drawLine(300, 1300, 0, textLineOf("   int x = 1; /* (a) \\ 50% */"), underline);
        drawLine(300, 1400, 1, "notes.txt");
        drawLine(300, 1500, 0, textLineOf("\x82\x81\xe1 \x9e\xa9\x7f"), overstrikesOf({}));
        to.endPage();
        to.beginPage(2);
        drawLine(500, 600, 0, "page two");
        to.endPage();
        to.endJob();
        return sink;
    }
};

TEST_F(GhostscriptTest, DocumentInterpretsWithTheTrailersPageCount) {
    for (char orientation : {'p', 'l'}) {
        SCOPED_TRACE(orientation == 'l' ? "landscape" : "portrait");
        writableSettings.orientation = orientation;
        ps::assumeFont(0);
        sink.clear();
        std::string document = twoPageDocument();
        ASSERT_NE(document.find("\n%%Pages: 2\n"), std::string::npos);
        TempDir dir;
        GhostscriptRun rendered = renderWithGhostscript(document, dir);
        EXPECT_EQ(rendered.run.exitCode, 0) << rendered.run.err << rendered.run.out;
        EXPECT_EQ(rendered.run.err, "");
        EXPECT_EQ(rendered.run.out, "");
        EXPECT_EQ(rendered.pages.size(), 2u);
    }
}

// The ink bounds within a window of the page; bottom < 0 when it is empty.
struct InkBox {
    int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
};

InkBox inkBox(const GhostscriptPage& page, int left, int top, int right, int bottom) {
    InkBox box;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            if (page.ink(c, r)) {
                box.top = std::min(box.top, r), box.bottom = std::max(box.bottom, r);
                box.left = std::min(box.left, c), box.right = std::max(box.right, c);
            }
    return box;
}

TEST_F(GhostscriptTest, InkLandsWhereTheMovesPutIt) {
    TempDir dir;
    GhostscriptRun rendered = renderWithGhostscript(twoPageDocument(), dir);
    ASSERT_EQ(rendered.pages.size(), 2u) << rendered.run.err;
    const GhostscriptPage& page = rendered.pages[0];
    // One unit is one dot; the document's y = 3368 - y counts from the foot
    // of the page, the bitmap's rows from its head.
    auto row = [&](int y) { return page.height - (3368 - y); };

    // The horizontal rule: 600 dots long, one dot high, 12 dots below y.
    int ruleRow = row(1000 + 12);
    EXPECT_GT(page.inkIn(310, ruleRow - 1, 890, ruleRow + 1), 570);
    EXPECT_EQ(page.inkIn(310, ruleRow - 6, 890, ruleRow - 3), 0);
    EXPECT_EQ(page.inkIn(310, ruleRow + 3, 890, ruleRow + 6), 0);
    // The vertical rule hangs 400 dots down from the same point.
    EXPECT_GT(page.inkIn(299, ruleRow + 10, 301, ruleRow + 390), 370);
    EXPECT_EQ(page.inkIn(299, ruleRow + 410, 301, ruleRow + 430), 0);

    // "HHHH" in the fixed font: on the baseline at y, from x, four 13-dot
    // cells wide, a capital's height tall.
    int baseline = row(1200);
    InkBox text = inkBox(page, 380, baseline - 40, 480, baseline + 10);
    ASSERT_GE(text.bottom, 0) << "no ink near the first text line";
    EXPECT_NEAR(text.bottom, baseline - 1, 2);
    EXPECT_GE(text.left, 400);
    EXPECT_LE(text.left, 405);
    EXPECT_LE(text.right, 400 + 4 * 13);
    EXPECT_GE(text.right, 400 + 4 * 13 - 6);
    EXPECT_GE(baseline - text.top, 12);
    EXPECT_LE(baseline - text.top, 22);

    // The first mark of the next line: a 1-dot tick in the middle of cell 1,
    // rising from 5 dots above y.
    InkBox tick = inkBox(page, 303, row(1300 - 5) - 8, 309, row(1300 - 5) + 3);
    ASSERT_GE(tick.bottom, 0) << "no indentation mark";
    EXPECT_NEAR(tick.left, 300 + 13 - 7, 1);
    EXPECT_LE(tick.right - tick.left, 1);
    EXPECT_NEAR(tick.bottom, row(1300 - 5) - 1, 1);
    EXPECT_LE(tick.bottom - tick.top, 2);

    // Page two holds one line at (500, 600) and nothing near the rule.
    const GhostscriptPage& second = rendered.pages[1];
    EXPECT_GT(second.inkIn(500, row(600) - 20, 600, row(600)), 50);
    EXPECT_EQ(second.inkIn(310, ruleRow - 1, 890, ruleRow + 1), 0);
}

TEST_F(GhostscriptTest, LandscapeTurnsThePageAQuarter) {
    writableSettings.orientation = 'l';
    TempDir dir;
    GhostscriptRun rendered = renderWithGhostscript(twoPageDocument(), dir);
    ASSERT_EQ(rendered.pages.size(), 2u) << rendered.run.err;
    const GhostscriptPage& page = rendered.pages[0];
    // The page's x runs up the sheet from its foot, its y across from 60
    // dots in: the horizontal rule (300, 1000, 600) becomes a column.
    int column = 60 + 1000 + 12;
    int foot = page.height - 300;
    EXPECT_GT(page.inkIn(column - 1, foot - 590, column + 1, foot - 10), 570);
    EXPECT_EQ(page.inkIn(column - 6, foot - 590, column - 3, foot - 10), 0);
    EXPECT_EQ(page.inkIn(column + 3, foot - 590, column + 6, foot - 10), 0);
}

} // namespace
