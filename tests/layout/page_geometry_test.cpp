// The page geometry against the sheet: the PostScript page top of each
// paper, the lines that fit, and the notice of a layout that runs off the
// printable area, on each paper, orientation and device.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "layout/page_geometry.h"
#include "output/pcl_device.h"
#include "output/ps_device.h"
#include "output/ps_geometry.h"

namespace {

const Device& kPcl = pclDevice;
const Device& kPs = postScriptDevice;

const Paper& paper(const char* name) {
    return *findPaper(name);
}

TEST(PageGeometry, PostScriptPageTopKeepsItsDistanceFromTheSheetTop) {
    EXPECT_EQ(psPageTop(paper("a4"), false), 3368);
    EXPECT_EQ(psPageTop(paper("letter"), false), 3160);
    EXPECT_EQ(psPageTop(paper("legal"), false), 4060);
    for (const Paper& p : kPapers) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.heightDots - psPageTop(p, false), 140);
        // The turned page's top is the sheet's left edge, on every paper.
        EXPECT_EQ(psPageTop(p, true), 2340);
        EXPECT_EQ(psLandscapeShift(p), 2400);
    }
}

// Today's default layout on A4, as measured through Ghostscript and the
// PCL decoder (tests/e2e/page_geometry_e2e_test.cpp checks the ink).
TEST(PageGeometry, DefaultLayoutLiesInsideA4sPrintableArea) {
    for (const Device* device : {&kPcl, &kPs}) {
        const Device& backend = *device;
        SCOPED_TRACE(backend.name);
        SheetBox area = printableArea(a4Paper(), false);
        SheetBox box = layoutBounds(layoutExtents(LayoutValues{}, a4Paper(), backend));
        EXPECT_GE(box.x0, area.x0);
        EXPECT_GE(box.y0, area.y0);
        EXPECT_LE(box.x1, area.x1);
        EXPECT_LE(box.y1, area.y1);
        EXPECT_EQ(fitNotice(LayoutValues{}, a4Paper(), backend), "");
    }
}

TEST(PageGeometry, DefaultLinesFitThePaperInBothBackEndsAndA4Keeps132) {
    struct Case {
        const char* paper;
        char orientation;
        int pcl, postScript; // the most that fit each device
        int lines;           // the default: the smaller, 132 on A4
    };
    const Case cases[] = {
        {"a4", 'p', 132, 132, 132},  {"a4", 'l', 92, 96, 132},      {"letter", 'p', 127, 126, 126},
        {"letter", 'l', 95, 98, 95}, {"legal", 'p', 132, 132, 132}, {"legal", 'l', 95, 98, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paper) + " " + c.orientation);
        LayoutValues v;
        v.orientation = c.orientation;
        EXPECT_EQ(mostLinesThatFit(v, paper(c.paper), kPcl), c.pcl);
        EXPECT_EQ(mostLinesThatFit(v, paper(c.paper), kPs), c.postScript);
        EXPECT_EQ(defaultLinesPerColumn(v, paper(c.paper)), c.lines);
        // The most that fit: one more line passes the bottom.
        SheetBox area = printableArea(paper(c.paper), c.orientation == 'l');
        for (auto [device, most] : {std::pair{&kPcl, c.pcl}, std::pair{&kPs, c.postScript}}) {
            const Device& backend = *device;
            v.linesPerColumn = static_cast<int16_t>(most);
            EXPECT_LE(layoutBounds(layoutExtents(v, paper(c.paper), backend)).y1, area.y1);
            if (most == 132) continue;
            ++v.linesPerColumn;
            EXPECT_GT(layoutBounds(layoutExtents(v, paper(c.paper), backend)).y1, area.y1);
        }
    }
}

struct NoticeCase {
    const char* what;
    const char* paper;
    const Device& backend;
    LayoutValues values;
    const char* notice; // "" when the layout fits
};

LayoutValues with(void (*change)(LayoutValues&)) {
    LayoutValues v;
    change(v);
    return v;
}

TEST(PageGeometry, SaysWhatRunsOffByHowMuchAndWhichOptionFits) {
    const NoticeCase cases[] = {
        {"default", "legal", kPs, {}, ""},
        {"default", "legal", kPcl, {}, ""},
        {"default",
         "letter",
         kPs,
         {},
         "132 lines need 124 dots more than the printable area of letter holds; -l126 fits\n"},
        {"default",
         "letter",
         kPcl,
         {},
         // The lines that fit both drivers, as the default.
         "132 lines need 120 dots more than the printable area of letter holds; -l126 fits\n"},
        {"126 lines", "letter", kPs, with([](LayoutValues& v) { v.linesPerColumn = 126; }), ""},
        {"5000 lines", "a4", kPcl, with([](LayoutValues& v) { v.linesPerColumn = 5000; }),
         "5000 lines need 116744 dots more than the printable area of a4 holds; -l135 fits\n"},
        {"three columns of 80", "a4", kPs, with([](LayoutValues& v) { v.columnsPerPage = 3; }),
         "column 3 passes the right edge of the printable area of a4 by 931 dots; -s2 or -c56 "
         "fits\n"},
        {"three columns of 50", "a4", kPs, with([](LayoutValues& v) {
             v.columnsPerPage = 3;
             v.columnWidth = 50;
         }),
         ""},
        {"line numbers, width 100", "a4", kPcl, with([](LayoutValues& v) {
             v.lineNumbering = 5;
             v.columnWidth = 100;
         }),
         "column 2 passes the right edge of the printable area of a4 by 494 dots; -s1 or -c81 "
         "fits\n"},
        {"one column of 511", "letter", kPcl, with([](LayoutValues& v) {
             v.columnsPerPage = 1;
             v.columnWidth = 511;
             v.linesPerColumn = 100;
         }),
         "column 1 passes the right edge of the printable area of letter by 4380 dots; -c174 "
         "fits\n"},
        {"line numbers at offset 40", "a4", kPs, with([](LayoutValues& v) {
             v.lineNumbering = 1;
             v.oddOffset = 40;
             v.columnWidth = 60;
         }),
         "the line numbers of column 1 pass the left edge of the printable area of a4 by 78 "
         "dots; -o118 fits\n"},
        {"landscape", "a4", kPs, with([](LayoutValues& v) { v.orientation = 'l'; }),
         "the header of column 1 runs 5 dots above the printable area of a4 in landscape; -u5 "
         "fits\n"
         "132 lines need 864 dots more than the printable area of a4 in landscape holds; -l92 "
         "fits\n"},
        {"landscape", "letter", kPcl, with([](LayoutValues& v) { v.orientation = 'l'; }),
         "132 lines need 870 dots more than the printable area of letter in landscape holds; "
         "-l95 fits\n"},
        {"landscape, 90 lines, 3 columns", "legal", kPcl, with([](LayoutValues& v) {
             v.orientation = 'l';
             v.linesPerColumn = 90;
             v.columnsPerPage = 3;
         }),
         ""},
        {"landscape two-sided, even top -20", "letter", kPs, with([](LayoutValues& v) {
             v.orientation = 'l';
             v.linesPerColumn = 90;
             v.twoSided = 1;
             v.evenOffset = -20;
         }),
         "the header of column 1 runs 25 dots above the printable area of letter in landscape; "
         "-e5 fits\n"},
        {"two-sided, even offset -40", "a4", kPcl, with([](LayoutValues& v) {
             v.twoSided = 1;
             v.evenOffset = -40;
         }),
         "column 1 passes the left edge of the printable area of a4 by 19 dots; -e-21 fits\n"},
        // Thousands of columns wrap their x past 16 bits: no offset can fit
        // them, and the notice is still found at once.
        {"32042 columns of 2042 lines", "a4", kPcl, with([](LayoutValues& v) {
             v.columnsPerPage = 32042;
             v.linesPerColumn = 2042;
         }),
         "2042 lines need 45752 dots more than the printable area of a4 holds; -l135 fits\n"
         "column 8656 passes the left edge of the printable area of a4 by 32747 dots\n"
         "column 3 passes the right edge of the printable area of a4 by 1001 dots; -s2 fits\n"},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " on " + c.paper + ", " + c.backend.name);
        EXPECT_EQ(fitNotice(c.values, paper(c.paper), c.backend), c.notice);
    }
}

// Every option a notice names makes the layout fit that edge.
TEST(PageGeometry, TheSuggestedColumnsOrWidthFit) {
    LayoutValues v;
    v.columnsPerPage = 3;
    SheetBox area = printableArea(a4Paper(), false);
    LayoutValues fewer = v, narrower = v;
    fewer.columnsPerPage = 2;
    narrower.columnWidth = 56;
    EXPECT_LE(layoutBounds(layoutExtents(fewer, a4Paper(), kPs)).x1, area.x1);
    EXPECT_LE(layoutBounds(layoutExtents(narrower, a4Paper(), kPs)).x1, area.x1);
    ++narrower.columnWidth;
    EXPECT_GT(layoutBounds(layoutExtents(narrower, a4Paper(), kPs)).x1, area.x1);
}

TEST(PageGeometry, MarksEveryColumnOfEverySideThatIsPrinted) {
    struct Case {
        const char* what;
        LayoutValues values;
        int marks;
    };
    const Case cases[] = {
        // Text, frame, header and footer of two columns.
        {"default", {}, 8},
        {"no frame, no labels", with([](LayoutValues& v) {
             v.frameStyle = 0;
             v.headerLevel = 0;
         }),
         2},
        // Separators only left of the later columns.
        {"frame style 1, three columns", with([](LayoutValues& v) {
             v.frameStyle = 1;
             v.headerLevel = 0;
             v.columnsPerPage = 3;
         }),
         5},
        {"line numbers", with([](LayoutValues& v) { v.lineNumbering = 5; }), 10},
        // A ruler only in the outer column.
        {"ruler", with([](LayoutValues& v) { v.lineNumbering = -10; }), 9},
        {"two-sided", with([](LayoutValues& v) { v.twoSided = 1; }), 16},
        {"odd sides only", with([](LayoutValues& v) {
             v.twoSided = 1;
             v.oddSidesOnly = 1;
         }),
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(layoutExtents(c.values, a4Paper(), kPcl).size(),
                  static_cast<std::size_t>(c.marks));
    }
}

// Even sides mirror the line numbers to the right of the column.
TEST(PageGeometry, EvenSidesPutLineNumbersRightOfTheColumn) {
    LayoutValues v;
    v.lineNumbering = 1;
    v.twoSided = 1;
    v.evenOffset = 135;
    for (const MarkExtent& m : layoutExtents(v, a4Paper(), kPcl)) {
        if (m.kind != MarkKind::LineNumbers || m.column != 1) continue;
        SCOPED_TRACE(m.evenSide ? "even" : "odd");
        // The column's frame spans 135 to 1201; 71 dots of logical page offset.
        if (m.evenSide) {
            EXPECT_EQ(m.box.x0, 135 + 80 * 13 + 32 + 71);
        } else {
            EXPECT_EQ(m.box.x1, 135 - 2 + 71);
        }
    }
}

} // namespace
