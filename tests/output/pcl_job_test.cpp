// Whole PCL jobs with the stored font sets, decoded and rendered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "output/device.h"
#include "fonts/prop_widths.h"
#include "output/output_channel.h"
#include "output/pcl_device.h"
#include "support/captured_job.h"
#include "support/fakes.h"
#include "support/pcl_decoder.h"

namespace {

// Runs short print jobs against an in-memory capture and checks the decoded result: the order of
// events, glyph positions and the rendered dots. The fixture starts the capture in SetUp, and a
// test then calls beginIn, prints, and calls finish, which ejects the page, ends the job and
// decodes what the sink holds. Orientation and spacing travel through the global settings, so
// beginIn writes them before it starts the job. A test that runs several jobs clears the sink and
// resets the assumed font between them, since the fixture is set up once per test.
class PclJob : public ProgramTest {
  protected:
    CapturedJob sink;
    void SetUp() override {
        ProgramTest::SetUp();
        sink.start();
    }
    void beginIn(char orientation, int16_t proportional = 0) {
        writableSettings.orientation = orientation;
        writableSettings.proportional = proportional;
        // ASSERT_EQ returns from the function it stands in, so beginIn has to stay void. A failure
        // here ends beginIn and not the test that called it.
        ASSERT_EQ(pcl::beginJob({&a4Paper(), false}), 0);
    }
    // One line of text through putGlyph, as the line renderer prints it.
    void printText(int16_t x, int16_t y, const std::vector<int>& codes, int16_t proportional) {
        pcl::moveTo(x, y);
        for (int code : codes)
            pcl::putGlyph(code, proportional);
        // The glyphs have moved the pen along the line, so the next line starts from a full moveTo
        // and not from a remembered position.
        pcl::forgetCursor(pcl::CursorAxes::both);
    }
    pcltest::PclJob finish() {
        pcl::ejectPage();
        pcl::endJob();
        return pcltest::decodePcl(sink);
    }
};

TEST_F(PclJob, JobLoadsFourPermanentFontsBeforeTheFirstSelection) {
    for (char orientation : {'p', 'l'}) {
        SCOPED_TRACE(std::string("orientation ") + orientation);
        sink.clear();
        // The second pass also expects a "select 147" event, so the assumed font is reset together
        // with the captured bytes.
        pcl::assumeFont(0);
        beginIn(orientation);
        pcltest::PclJob job = finish();
        EXPECT_TRUE(job.problems.empty()) << ::testing::PrintToString(job.problems);
        std::vector<std::string> expected = {"reset"};
        // The whole event list is compared, so this is the load order and not a sorted one: 148
        // comes last.
        for (int id : {147, 149, 150, 148}) {
            expected.push_back("font " + std::to_string(id));
            expected.push_back("descriptor " + std::to_string(id));
            expected.push_back("permanent " + std::to_string(id));
        }
        // Portrait expects no orientation event at all. In landscape it stands after the font
        // loads and before the selection.
        if (orientation == 'l') expected.push_back("orientation 1");
        expected.insert(expected.end(), {"select 147", "form feed", "reset"});
        EXPECT_EQ(job.events, expected);
        ASSERT_EQ(job.fonts.size(), 4u);
        for (const pcltest::Font& font : job.fonts)
            EXPECT_EQ(font.descriptor.orientation, orientation == 'l' ? 1 : 0) << font.id;
        ASSERT_EQ(job.pages.size(), 1u);
        EXPECT_EQ(job.pages[0].landscape, orientation == 'l');
    }
}

// Every printable code on its baseline, in the band from 35 to 10 dots above
// it, advanced by the font's own widths.
TEST_F(PclJob, TextStandsOnItsBaselineAndAdvancesByTheFontWidths) {
    for (int16_t proportional : {0, 1}) {
        SCOPED_TRACE("proportional " + std::to_string(proportional));
        sink.clear();
        pcl::assumeFont(0);
        beginIn('p', proportional);
        std::vector<int> codes;
        for (int code = 33; code <= 126; ++code)
            codes.push_back(code);
        printText(100, 200, codes, proportional);
        pcltest::PclJob job = finish();
        EXPECT_TRUE(job.problems.empty()) << ::testing::PrintToString(job.problems);
        ASSERT_EQ(job.pages.size(), 1u);
        const pcltest::Page& page = job.pages[0];
        ASSERT_EQ(page.glyphs.size(), codes.size());
        // Follows the pen in dots. In fixed spacing code 33 stands at 100, code 34 at 113 and code
        // 126, the 94th, at 100 + 93 * 13 = 1309. After the loop x is the pen position behind the
        // last glyph, which bounds the ink below.
        int x = 100;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            EXPECT_EQ(page.glyphs[i].x, x) << "code " << codes[i];
            EXPECT_EQ(page.glyphs[i].character, codes[i]);
            x += proportional != 0 ? propWidths(codes[i]) : 13;
        }
        pcltest::PageBitmap::Box ink = page.bitmap.inkBounds();
        EXPECT_GE(ink.y0, 200 - 35);
        EXPECT_LE(ink.y1, 200 - 10 + 1);
        EXPECT_GE(ink.x0, 100);
        EXPECT_LE(ink.x1, x + 1);
        EXPECT_EQ(page.bitmap.inkOutside(), 0);
    }
}

// The landscape set turned back gives the portrait glyphs, so the same
// operations render the same page in the logical coordinates.
TEST_F(PclJob, LandscapePageRendersLikeThePortraitPage) {
    std::vector<std::string> drawings;
    for (char orientation : {'p', 'l'}) {
        sink.clear();
        pcl::assumeFont(0);
        beginIn(orientation);
        // Sixteen rows of sixteen codes cover 0 to 255, from y = 48 to 48 + 24 * 15 = 408. The
        // fixed block ends at 148 + 16 * 13 = 356, clear of the proportional one at 600.
        for (int row = 0; row < 16; ++row) {
            std::vector<int> codes;
            for (int code = row * 16; code < row * 16 + 16; ++code)
                codes.push_back(code);
            printText(148, static_cast<int16_t>(48 + 24 * row), codes, 0);
            printText(600, static_cast<int16_t>(48 + 24 * row), codes, 1);
        }
        pcl::horizontalRule(135, 0, 700);
        pcltest::PclJob job = finish();
        EXPECT_TRUE(job.problems.empty()) << ::testing::PrintToString(job.problems);
        ASSERT_EQ(job.pages.size(), 1u);
        // Two blank pages would compare equal, so each page must first show a good amount of ink.
        EXPECT_GT(job.pages[0].bitmap.inkTotal(), 10000);
        drawings.push_back(job.pages[0].bitmap.drawing(130, 0, 900, 440));
    }
    EXPECT_TRUE(drawings[0] == drawings[1]) << "portrait:\n"
                                            << drawings[0] << "landscape:\n"
                                            << drawings[1];
}

// The capitals' telling rows: "A" reaches 32 dots above the baseline in the
// fixed font, 33 in the proportional one, and rests 16 above it in both.
TEST_F(PclJob, CapitalsRestSixteenDotsAboveTheBaseline) {
    beginIn('p');
    printText(148, 100, {'A'}, 0);
    printText(300, 100, {'A'}, 1);
    pcltest::PclJob job = finish();
    ASSERT_EQ(job.pages.size(), 1u);
    const pcltest::PageBitmap& page = job.pages[0].bitmap;
    // The row that must hold ink is 100 - 32 = 68, and the box of the next check ends where this
    // one begins, so nothing may stand higher. The pair below does the same for the lowest row,
    // 84.
    EXPECT_GT(page.inkIn(148, 100 - 32, 148 + 16, 100 - 31), 0);
    EXPECT_EQ(page.inkIn(148, 0, 300, 100 - 32), 0);
    EXPECT_GT(page.inkIn(148, 100 - 16, 148 + 16, 100 - 15), 0);
    EXPECT_EQ(page.inkIn(148, 100 - 15, 300, 200), 0);
    EXPECT_GT(page.inkIn(300, 100 - 33, 300 + 16, 100 - 32), 0);
    EXPECT_EQ(page.inkIn(300, 0, 400, 100 - 33), 0);
    EXPECT_GT(page.inkIn(300, 100 - 16, 300 + 16, 100 - 15), 0);
    EXPECT_EQ(page.inkIn(300, 100 - 15, 400, 200), 0);
}

} // namespace
