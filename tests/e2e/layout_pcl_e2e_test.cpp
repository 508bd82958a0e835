// Whole PCL jobs from the built binary, read back with the test decoder:
// the default geometry, and the same layout as the PostScript document of
// the same run, glyph for glyph and rule for rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/layout_jobs.h"

namespace {

using Strings = std::vector<std::string>;

std::string listing() {
    return readFile(std::string(SMALLTXT_SOURCE_DIR) + "/examples/listing.c");
}

std::string rule(const pcltest::RuleMark& r) {
    return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// A printed character: "x y c".
using Spot = std::tuple<int, int, int>;

class PclLayout : public ::testing::Test {
  protected:
    TempDir dir;
    PclJobRun print(std::vector<std::string> args, const std::string& input = "") {
        return printSoundPcl(dir, std::move(args), input);
    }
};

TEST_F(PclLayout, DefaultGeometryOfLinesAndBoxes) {
    PclJobRun job = print({dir.write("a.txt", numberedLines(300))});
    ASSERT_EQ(job.job.pages.size(), 2u);
    const pcltest::Page& page = job.job.pages[0];
    std::set<Spot> glyphs;
    for (const pcltest::GlyphMark& g : page.glyphs)
        glyphs.insert({g.x, g.y, g.character});
    EXPECT_TRUE(glyphs.count({148, 48, 'L'}) && glyphs.count({161, 48, '1'}));
    EXPECT_TRUE(glyphs.count({148, 3192, 'L'}) && glyphs.count({187, 3192, '2'}));
    EXPECT_TRUE(glyphs.count({1227, 48, 'L'}) && glyphs.count({1266, 48, '3'}));
    Strings rules;
    for (const pcltest::RuleMark& r : page.rules)
        rules.push_back(rule(r));
    EXPECT_EQ(rules,
              (Strings{"135 0 1066x1", "135 3192 1066x1", "135 0 1x3192", "1201 0 1x3192",
                       "1214 0 1066x1", "1214 3192 1066x1", "1214 0 1x3192", "2280 0 1x3192"}));
    EXPECT_EQ(job.job.pages[1].endedBy, pcltest::PageEnd::FormFeed);
}

// Everything the PostScript document of the same run puts on its pages:
// fixed-spacing characters one by one, the first character of every
// proportional run, rules, and the number of marks.
struct Placed {
    std::set<Spot> fixed;
    std::set<Spot> runStarts;
    Strings rules;
    int marks = 0;
};

Placed placedByPostScript(const pstest::Page& page) {
    Placed placed;
    for (const pstest::TextRun& run : page.texts) {
        if (run.proportional) {
            if (!run.text.empty() && run.text[0] != ' ')
                placed.runStarts.insert({run.x, run.y, static_cast<unsigned char>(run.text[0])});
            continue;
        }
        for (std::size_t i = 0; i < run.text.size(); ++i)
            if (run.text[i] != ' ')
                placed.fixed.insert({run.x + 13 * static_cast<int>(i), run.y,
                                     static_cast<unsigned char>(run.text[i])});
    }
    for (const pstest::Rule& r : page.rules)
        placed.rules.push_back(r.horizontal ? std::to_string(r.x) + " " + std::to_string(r.y) +
                                                  " " + std::to_string(r.length) + "x1"
                                            : std::to_string(r.x) + " " + std::to_string(r.y) +
                                                  " 1x" + std::to_string(r.length));
    placed.marks = page.marks;
    return placed;
}

Placed placedByPcl(const pcltest::Page& page, const Placed& expected) {
    Placed placed;
    for (const pcltest::GlyphMark& g : page.glyphs) {
        Spot spot{g.x, g.y, g.character};
        if (g.fontId == 148) {
            // Only the starts of proportional runs are compared; the rest
            // of a run advances by each device's own widths.
            if (expected.runStarts.count(spot)) placed.runStarts.insert(spot);
        } else {
            placed.fixed.insert(spot);
        }
    }
    for (const pcltest::RuleMark& r : page.rules) {
        if (r.width == 1 && r.height == 1) {
            ++placed.marks; // a mark is a single dot
        } else {
            placed.rules.push_back(rule(r));
        }
    }
    return placed;
}

TEST_F(PclLayout, PlacesEverythingWhereThePostScriptDocumentDoes) {
    std::string source = dir.write("listing.c", listing());
    std::string notes = dir.write("notes.txt", numberedLines(150, "note "));
    std::vector<Strings> runs = {
        {"-n5", "-g2", source, notes},
        {"-Ol", "-l60", "-n-10", "-g1", "-f1", source},
        {"-1e", "-h3", "-n1", "-Nl", source, notes},
        {"-2e", "-f2", "-h1", "-l40", "-c60", source, notes},
        {"-Bx", "-n4", "-h2", source},
        {"-u40", "-o200", "-b30", "-t4", "-g3", "-l50", "-s3", "-c40", source},
    };
    for (const Strings& args : runs) {
        std::string shown;
        for (const std::string& a : args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        PsJob ps = printPostScript(dir, args);
        PclJobRun pcl = print(args);
        ASSERT_EQ(ps.run.exitCode, 0) << ps.run.err;
        ASSERT_EQ(pcl.job.pages.size(), ps.document.pages.size());
        for (std::size_t i = 0; i < ps.document.pages.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            Placed expected = placedByPostScript(ps.document.pages[i]);
            Placed actual = placedByPcl(pcl.job.pages[i], expected);
            EXPECT_FALSE(expected.fixed.empty() && expected.rules.empty() && i == 0);
            EXPECT_TRUE(actual.fixed == expected.fixed)
                << actual.fixed.size() << " glyphs in PCL, " << expected.fixed.size()
                << " characters in PostScript";
            EXPECT_TRUE(actual.runStarts == expected.runStarts);
            EXPECT_EQ(actual.rules, expected.rules);
            EXPECT_EQ(actual.marks, expected.marks);
        }
    }
}

// A form feed leaves the printer's cursor at the top of the new page, not
// where the last move put it: the first move of a page sends both
// coordinates. Here a frame at the top ends a page (no header or footer is
// drawn after it) and the frame of an empty file begins the next.
TEST_F(PclLayout, FirstMoveOfAPageSendsBothCoordinates) {
    std::string full = dir.write("full.txt", "1\n2\n3\n4\n");
    std::string empty = dir.write("empty.txt", "");
    PclJobRun job = print({"-h0", "-l4", "-s1", full, empty});
    ASSERT_EQ(job.job.pages.size(), 2u);
    Strings rules;
    for (const pcltest::RuleMark& r : job.job.pages[1].rules)
        rules.push_back(rule(r));
    EXPECT_EQ(rules, (Strings{"135 0 1066x1", "135 24 1066x1", "135 0 1x24", "1201 0 1x24"}));
}

// What the layout computes is never sent as a negative coordinate, which
// the printer would take for a relative move: a header wider than its
// column, a mark above a line that stands close to the top. An offset the
// user gives negative still moves everything by it.
TEST_F(PclLayout, ComputedCoordinatesAreNeverNegative) {
    std::string longName = dir.write(std::string(30, 'n') + ".txt", "  a\n  b\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string expectedRule; // a rule that must be in the job
    } cases[] = {
        {"long name in a narrow proportional column", {"-Fp", "-l1", "-c3", longName}, ""},
        {"mark above a narrow line", {"-b3", "-g1", longName}, "154 0 1x1"},
        {"mark at the old unknown value", {"-b10", "-g1", longName}, "154 0 1x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PclJobRun job = print(c.args);
        EXPECT_EQ(job.bytes.find("\x1b*p-"), std::string::npos);
        ASSERT_FALSE(job.job.pages.empty());
        if (!c.expectedRule.empty()) {
            Strings rules;
            for (const pcltest::RuleMark& r : job.job.pages[0].rules)
                rules.push_back(rule(r));
            EXPECT_NE(std::find(rules.begin(), rules.end(), c.expectedRule), rules.end())
                << ::testing::PrintToString(rules);
        }
    }
    PclJobRun moved = printPcl(dir, {"-u-100", "-Fp", "-l1", "-c3", longName});
    EXPECT_EQ(moved.run.exitCode, 0);
    EXPECT_NE(moved.bytes.find("\x1b*p-"), std::string::npos);
}

} // namespace

namespace {

std::string marksOf(const pcltest::Page& page) {
    std::string text;
    for (const pcltest::GlyphMark& g : page.glyphs)
        text += std::to_string(g.x) + "," + std::to_string(g.y) + ":" +
                std::to_string(g.character) + " ";
    for (const pcltest::RuleMark& r : page.rules)
        text += rule(r) + " ";
    return text;
}

// -2d into a file: the job asks for both sides after its reset, and its
// pages, in order, are the pages of the odd and the even pass; a following
// file on the next sheet leaves the back before it empty.
TEST_F(PclLayout, BothSidesJobHoldsThePagesOfTheTwoPassesInOrder) {
    std::string a = dir.write("a.txt", numberedLines(2 * 264 + 50, "A"));
    std::string b = dir.write("b.txt", numberedLines(600, "B"));
    for (const char* orientation : {"-Op", "-Ol"}) {
        SCOPED_TRACE(orientation);
        const Strings layout = {orientation, "-n5", "-Ns", "-l132", "-s2", a, b};
        auto job = [&](const char* sides) {
            Strings args = {sides};
            args.insert(args.end(), layout.begin(), layout.end());
            return print(args);
        };
        PclJobRun both = job("-2d"), odd = job("-2o"), even = job("-2e");
        bool landscape = orientation[2] == 'l';
        std::string request = landscape ? "\x1b&l2S" : "\x1b&l1S";
        EXPECT_EQ(both.bytes.substr(0, 2 + request.size()), "\x1b" "E" + request);
        EXPECT_EQ(std::count(both.job.events.begin(), both.job.events.end(),
                             landscape ? "sides 2" : "sides 1"),
                  1);
        EXPECT_EQ(odd.bytes.find("\x1b&l1S"), std::string::npos);
        ASSERT_EQ(both.job.pages.size(), odd.job.pages.size() + even.job.pages.size());
        for (std::size_t n = 0; n < both.job.pages.size(); ++n) {
            SCOPED_TRACE("page " + std::to_string(n + 1));
            const pcltest::Page& pass = n % 2 == 0 ? odd.job.pages[n / 2] : even.job.pages[n / 2];
            EXPECT_EQ(marksOf(both.job.pages[n]), marksOf(pass));
        }
        EXPECT_TRUE(both.job.pages[3].glyphs.empty()); // the back of a's last sheet
    }
}

TEST_F(PclLayout, CopiesIntoAFileAreAskedOfThePrinter) {
    std::string a = dir.write("a.txt", "one line\n");
    PclJobRun one = print({a});
    PclJobRun two = print({"-#2", a});
    EXPECT_EQ(two.bytes.substr(0, 7), "\x1b" "E\x1b&l2X");
    EXPECT_EQ(two.bytes.substr(7), one.bytes.substr(2));
}

} // namespace
