// The page geometry against the sheet: the PostScript page top of each
// paper, the lines that fit, and the notice of a layout that runs off the
// printable area, on each paper, orientation and device.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "layout/page_geometry.h"
#include "output/pcl_device.h"
#include "output/ps_device.h"
#include "output/ps_geometry.h"

namespace {

const Device& kPcl = pclDevice;
const Device& kPs = postScriptDevice;

// The lookup result is dereferenced unchecked, so a case may only name a paper that findPaper
// knows.
const Paper& paper(const char* name) {
    return *findPaper(name);
}

TEST(PageGeometry, PostScriptPageTopKeepsItsDistanceFromTheSheetTop) {
    EXPECT_EQ(psPageTop(paper("a4"), false), 3368);
    EXPECT_EQ(psPageTop(paper("letter"), false), 3160);
    EXPECT_EQ(psPageTop(paper("legal"), false), 4060);
    // The loop takes in the whole paper table, so a paper added there is held to the same 140,
    // 2340 and 2400 dots without a new case here. For A4 the sheet is 3368 + 140 = 3508 dots high.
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

TEST(PageGeometry, DefaultLinesFitThePaperInBothBackEndsInEitherOrientation) {
    struct Case {
        const char* paper;
        char orientation;
        int pcl, postScript; // the most that fit each device
        int lines;           // the default: the smaller, at most 132
    };
    const Case cases[] = {
        {"a4", 'p', 132, 132, 132},  {"a4", 'l', 92, 96, 92},       {"letter", 'p', 127, 126, 126},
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

TEST(PageGeometry, DefaultTopOffsetKeepsTheHeaderOnTheSheetInBothBackEnds) {
    // The PostScript header of a landscape page stands 5 dots above the
    // printable area at -u0; portrait and headerless pages need nothing.
    struct Case {
        const char* paper;
        char orientation;
        int16_t headerLevel;
        int16_t twoSided;
        int top;
    };
    const Case cases[] = {
        {"a4", 'p', 3, 0, 0},     {"letter", 'p', 4, 0, 0}, {"a4", 'l', 3, 0, 5},
        {"letter", 'l', 1, 0, 5}, {"legal", 'l', 3, 1, 5},  {"a4", 'l', 2, 0, 0},
        {"a4", 'l', 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paper) + " " + c.orientation + " -h" +
                     std::to_string(c.headerLevel));
        LayoutValues v;
        v.orientation = c.orientation;
        v.headerLevel = c.headerLevel;
        v.twoSided = c.twoSided;
        v.linesPerColumn = 80;
        EXPECT_EQ(defaultTopOffset(v, paper(c.paper)), c.top);
        v.topOffset = static_cast<int16_t>(c.top);
        const SheetBox area = printableArea(paper(c.paper), c.orientation == 'l');
        for (const Device* backend : {&kPcl, &kPs})
            EXPECT_GE(layoutBounds(layoutExtents(v, paper(c.paper), *backend)).y0, area.y0);
    }
    // The even sides of a landscape two-sided job take their top from -e,
    // which the default does not touch: -e0 puts their header off the sheet.
    LayoutValues even;
    even.orientation = 'l';
    even.evenSidesOnly = 1;
    even.twoSided = 1;
    even.evenOffset = 0;
    EXPECT_EQ(defaultTopOffset(even, a4Paper()), 0);
}

TEST(PageGeometry, DefaultLandscapeColumnsFillTheWidthOnEveryDevice) {
    struct Case {
        const char* paper;
        char orientation;
        int16_t columnWidth, lineNumbering;
        int columns;
    };
    // Portrait keeps two; landscape fills the width.
    const Case cases[] = {
        {"a4", 'l', 80, 0, 3},  {"legal", 'l', 80, 0, 3}, {"letter", 'l', 80, 0, 2},
        {"a4", 'p', 80, 0, 2},  {"a4", 'p', 40, 0, 2},    {"a4", 'l', 40, 0, 5},
        {"a4", 'l', 300, 0, 1}, {"a4", 'l', 511, 0, 1},   {"a4", 'l', 80, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paper) + " " + c.orientation + " -c" +
                     std::to_string(c.columnWidth) + " -n" + std::to_string(c.lineNumbering));
        LayoutValues v;
        v.orientation = c.orientation;
        v.columnWidth = c.columnWidth;
        v.lineNumbering = c.lineNumbering;
        const int16_t columns = defaultColumnsPerPage(v, paper(c.paper));
        EXPECT_EQ(columns, c.columns);
        if (c.orientation != 'l' || c.columnWidth > 250) continue;
        // They fit, and one more does not, on one device at least.
        const SheetBox area = printableArea(paper(c.paper), true);
        v.columnsPerPage = columns;
        for (const Device* backend : {&kPcl, &kPs})
            EXPECT_LE(layoutBounds(layoutExtents(v, paper(c.paper), *backend)).x1, area.x1);
        ++v.columnsPerPage;
        EXPECT_GT(std::max(layoutBounds(layoutExtents(v, paper(c.paper), kPcl)).x1,
                           layoutBounds(layoutExtents(v, paper(c.paper), kPs)).x1),
                  area.x1);
    }
}

struct NoticeCase {
    const char* what;
    const char* paper;
    const Device& backend;
    // Either {} for the defaults, or the result of with() for the defaults with a few fields
    // changed.
    LayoutValues values;
    const char* notice; // "" when the layout fits
};

// The parameter is a plain function pointer, so the lambdas passed in must not capture anything.
// Each call starts from fresh defaults, so a case shows just what differs from them.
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
         // -e5 would leave the odd sides' header 5 dots above: no one
         // offset fits both sides.
         "the header of column 1 runs 25 dots above the printable area of letter in "
         "landscape\n"},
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

// Which edge a notice line is about.
std::string edgeOf(const std::string& line) {
    if (line.find(" above the printable area") != std::string::npos) return "top";
    if (line.find(" lines need ") != std::string::npos) return "bottom";
    if (line.find(" the left edge ") != std::string::npos) return "left";
    return "right";
}

// The layout with one suggested option word (-l, -s, -c, -o, -e, -u) applied.
LayoutValues applied(LayoutValues v, char letter, int value) {
    auto n = static_cast<int16_t>(value);
    switch (letter) {
    case 'l': v.linesPerColumn = n; break;
    case 's': v.columnsPerPage = n; break;
    case 'c': v.columnWidth = n; break;
    case 'o': v.oddOffset = n; break;
    case 'e': v.evenOffset = n; break;
    case 'u': v.topOffset = n; break;
    default: ADD_FAILURE() << "a suggestion of -" << letter;
    }
    return v;
}

// The notice checked against itself: every suggestion it makes, applied,
// makes its line's edge fit (that line goes away). Layouts are drawn at
// random from values around every limit, the two that gave wrong advice
// among them.
TEST(PageGeometry, EverySuggestionAppliedMakesItsNoticeGoAway) {
    std::vector<LayoutValues> layouts;
    LayoutValues wide;
    wide.columnsPerPage = 33;
    layouts.push_back(wide);
    LayoutValues high;
    high.frameStyle = 1, high.headerLevel = 0, high.linesPerColumn = 152, high.topOffset = -364;
    layouts.push_back(high);
    std::mt19937 random(23);
    auto pick = [&](std::initializer_list<int> values) {
        return static_cast<int16_t>(values.begin()[random() % values.size()]);
    };
    for (int i = 0; i < 400; ++i) {
        LayoutValues v;
        v.linesPerColumn = pick({1, 60, 126, 132, 152, 300});
        v.linePitch = pick({12, 24, 30});
        v.topOffset = pick({-364, -20, 0, 300});
        v.columnsPerPage = pick({1, 2, 3, 5, 33});
        v.columnWidth = pick({1, 20, 56, 80, 200, 511});
        v.lineNumbering = pick({0, 5, -10});
        v.oddOffset = pick({-400, -40, 0, 135, 3000});
        v.evenOffset = pick({-40, 50, 2000});
        v.frameStyle = pick({0, 1, 2, 3});
        v.headerLevel = pick({0, 1, 3, 4});
        v.proportional = pick({0, 1});
        v.twoSided = pick({0, 1});
        v.evenLayoutAlways = v.twoSided != 0 ? 0 : pick({0, 1});
        v.orientation = pick({'p', 'l'});
        layouts.push_back(v);
    }
    const std::regex suggestion("-([a-z])(-?[0-9]+)");
    int checked = 0;
    for (const LayoutValues& v : layouts) {
        for (const char* name : {"a4", "letter", "legal"}) {
            for (const Device* backend : {&kPcl, &kPs}) {
                const std::string notice = fitNotice(v, paper(name), *backend);
                std::istringstream lines(notice);
                for (std::string line; std::getline(lines, line);) {
                    std::size_t advice = line.rfind("; ");
                    if (advice == std::string::npos) continue;
                    const std::string words = line.substr(advice);
                    for (std::sregex_iterator m(words.begin(), words.end(), suggestion), end;
                         m != end; ++m) {
                        const char letter = (*m)[1].str()[0];
                        const int value = std::stoi((*m)[2].str());
                        SCOPED_TRACE(line + " on " + name + ", applying " + (*m)[0].str());
                        const std::string after =
                            fitNotice(applied(v, letter, value), paper(name), *backend);
                        std::istringstream again(after);
                        for (std::string left; std::getline(again, left);)
                            EXPECT_NE(edgeOf(left), edgeOf(line)) << left;
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 100); // the sample holds layouts with advice
}

// The two notices that advised what did not fit now say what runs off and
// only what fits.
TEST(PageGeometry, NoAdviceWhereNoValueOfThatOptionFits) {
    LayoutValues wide;
    wide.columnsPerPage = 33;
    EXPECT_EQ(fitNotice(wide, a4Paper(), kPcl),
              "column 32 passes the left edge of the printable area of a4 by 31931 dots\n"
              "column 3 passes the right edge of the printable area of a4 by 1001 dots; -s2 or "
              "-c2 fits\n");
    LayoutValues high;
    high.frameStyle = 1, high.headerLevel = 0, high.linesPerColumn = 152, high.topOffset = -364;
    EXPECT_EQ(fitNotice(high, a4Paper(), kPs),
              "column 2 runs 263 dots above the printable area of a4; -u-101 fits\n"
              "152 lines need 3 dots more than the printable area of a4 holds; -l151 fits\n");
}

// Every option a notice names makes the layout fit that edge.
TEST(PageGeometry, TheSuggestedColumnsOrWidthFit) {
    LayoutValues v;
    v.columnsPerPage = 3;
    SheetBox area = printableArea(a4Paper(), false);
    // Each copy changes one option, since the notice for this layout offers -s2 or -c56 as
    // alternatives, not as a pair.
    LayoutValues fewer = v, narrower = v;
    fewer.columnsPerPage = 2;
    narrower.columnWidth = 56;
    EXPECT_LE(layoutBounds(layoutExtents(fewer, a4Paper(), kPs)).x1, area.x1);
    EXPECT_LE(layoutBounds(layoutExtents(narrower, a4Paper(), kPs)).x1, area.x1);
    // Width 57 takes only 23 cells off 80, or 23 * 39 = 897 dots, short of the 931 needed; so 56
    // is the widest that fits.
    ++narrower.columnWidth;
    EXPECT_GT(layoutBounds(layoutExtents(narrower, a4Paper(), kPs)).x1, area.x1);
}

TEST(PageGeometry, MarksEveryColumnOfEverySideThatIsPrinted) {
    struct Case {
        const char* what;
        LayoutValues values;
        // Marks are counted for each column of each printed side: the default has 4 kinds on 2
        // columns, so 8, and two-sided printing doubles that to 16.
        int marks;
    };
    const Case cases[] = {
        // Text, frame, header and footer of two columns.
        {"default", {}, 8},
        {"no frame, no labels", with([](LayoutValues& v) {
             // Without a frame style the frames go, and header level 0 takes both header and
             // footer, which leaves the two text marks.
             v.frameStyle = 0;
             v.headerLevel = 0;
         }),
         2},
        // Separators only left of the later columns.
        {"frame style 1, three columns", with([](LayoutValues& v) {
             // Three texts and two separators make 5, as column 1 has no separator.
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
             // Drops the even set again, so 16 marks become 8.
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
    // The same offset as on odd sides, so the frame stands in one place on both and only the
    // mirroring can move the numbers.
    v.evenOffset = 135;
    for (const MarkExtent& m : layoutExtents(v, a4Paper(), kPcl)) {
        if (m.kind != MarkKind::LineNumbers || m.column != 1) continue;
        SCOPED_TRACE(m.evenSide ? "even" : "odd");
        // The column's frame spans 135 to 1201; 71 dots of logical page offset.
        if (m.evenSide) {
            // 80 cells of 13 dots lead past the text, so the numbers begin at 1278; on odd sides
            // they end at 204, just left of the frame.
            EXPECT_EQ(m.box.x0, 135 + 80 * 13 + 32 + 71);
        } else {
            EXPECT_EQ(m.box.x1, 135 - 2 + 71);
        }
    }
}

} // namespace
