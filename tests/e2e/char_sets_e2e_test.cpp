// Whole jobs of the built binary with -C: the UTF-8 sample (accents, a tree
// listing, Greek, punctuation, a wide character, an emoji and one invalid
// byte) prints the glyphs of the code page on PCL, read back with the test
// decoder, and on PostScript through Ghostscript, where the glyph font
// draws the box drawing so that it joins across lines; the notice after the
// file; standard input in auto; file names in headers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/ghostscript_pages.h"
#include "support/layout_jobs.h"

namespace {

using Strings = std::vector<std::string>;

std::string sample() {
    return readFile(std::string(SMALLTXT_SOURCE_DIR) + "/examples/utf8_sample.txt");
}

// The sample's lines as cells of the code page, blanks left out (the PCL
// job moves over them instead of printing them).
const Strings kSampleCells = {
    "Gr\x81\xe1"
    "e,caf\x82-\"quoted\"\x1a"
    "arrow.na\x8bve\x8fngstr\x94m\xab",
    ".",
    "\xc3\xc4\xc4src",
    "\xb3\xc3\xc4\xc4main.c",
    "\xb3\xc0\xc4\xc4util.c",
    "\xc0\xc4\xc4README",
    "Greek:\xe0\xe1\xfe\xeb\xe3\xe4\xea\xe6\xee\xf2\xf1\xfd",
    "Wide:\xfe\xfe"
    "emoji:\xfe"
    "end",
    "Invalid:\xfehere",
};

// The characters printed on the first page, one string per baseline, top
// to bottom.
Strings linesOf(const pcltest::Page& page) {
    std::map<int, std::string> byBaseline;
    for (const pcltest::GlyphMark& g : page.glyphs)
        byBaseline[g.y];
    Strings lines;
    for (const auto& [y, unused] : byBaseline)
        lines.push_back(page.textOnBaseline(y));
    return lines;
}

class CharSets : public ::testing::Test {
  protected:
    TempDir dir;
    PclJobRun print(std::vector<std::string> args, const std::string& input = "") {
        return printSoundPcl(dir, std::move(args), input);
    }
};

// The sample without its last line, the one with the invalid byte.
std::string validSample() {
    const std::string all = sample();
    return all.substr(0, all.rfind("Invalid"));
}

TEST_F(CharSets, PclPrintsTheCodePageGlyphsOfTheUtf8Sample) {
    const std::string path = dir.write("sample.txt", sample());
    PclJobRun job = print({"-Cutf8", "-h0", "-f0", path});
    ASSERT_EQ(job.job.pages.size(), 1u);
    EXPECT_EQ(linesOf(job.job.pages[0]), kSampleCells);
    EXPECT_EQ(job.run.err, path + ": 4 characters without a glyph, 1 invalid byte"
                                  " (printed as small squares)\n");
}

TEST_F(CharSets, AutoReadsUtf8OnlyWhenTheStretchIsValid) {
    const Strings validCells(kSampleCells.begin(), kSampleCells.end() - 1);
    const std::string valid = dir.write("valid.txt", validSample());
    EXPECT_EQ(linesOf(print({"-CAUTO", "-h0", "-f0", valid}).job.pages.at(0)), validCells);
    // One invalid byte within 64 KiB of the first high byte: the file is
    // read as the code page, byte for byte.
    const std::string invalid = dir.write("invalid.txt", sample());
    const Strings lines = linesOf(print({"-Cauto", "-h0", "-f0", invalid}).job.pages.at(0));
    ASSERT_EQ(lines.size(), kSampleCells.size());
    EXPECT_EQ(lines[2], "\xe2\x94\x9c\xe2\x94\x80\xe2\x94\x80src");
}

TEST_F(CharSets, StandardInputIsReadInAuto) {
    PclJobRun job = print({"-Cauto", "-h0", "-f0"}, validSample());
    ASSERT_EQ(job.job.pages.size(), 1u);
    EXPECT_EQ(linesOf(job.job.pages[0]), Strings(kSampleCells.begin(), kSampleCells.end() - 1));
    EXPECT_EQ(job.run.err,
              "stdin: 4 characters without a glyph, 0 invalid bytes (printed as small squares)\n");
}

TEST_F(CharSets, NoticeOnlyForFilesWithReplacementsAndOnlyFromVerbosityOne) {
    const std::string clean = dir.write("clean.txt", "caf\xc3\xa9 \xe2\x94\x82\n");
    const std::string wide = dir.write("wide.txt", "\xe6\xbc\xa2\n");
    EXPECT_EQ(print({"-Cutf8", clean, wide}).run.err,
              wide + ": 1 character without a glyph, 0 invalid bytes (printed as small squares)\n");
    EXPECT_EQ(print({"-Cutf8", "-v0", clean, wide}).run.err, "");
    // Without -C nothing is decoded and nothing is counted.
    EXPECT_EQ(print({clean, wide}).run.err, "");
}

TEST_F(CharSets, UnknownSetIsAnOptionError) {
    RunResult run = runSmalltxt({.args = {"-Cebcdic", dir.write("a.txt", "a\n")}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "*** unknown character set: ebcdic (known sets: cp437, utf8, latin1, auto)\n"
                       "type 'smalltxt -h'  for a list of options\n");
}

TEST_F(CharSets, HeaderShowsAUtf8FileNameDecoded) {
    const std::string path = dir.write("r\xc3\xa9sum\xc3\xa9.c", "x\n");
    const struct {
        std::vector<std::string> args;
        std::string name; // as printed, blanks and directories aside
    } cases[] = {
        {{"-Cutf8"}, "r\x82sum\x82.c"},
        {{"-Cauto"}, "r\x82sum\x82.c"},
        {{"-Clatin1"}, "r??sum??.c"},
        {{}, "r??sum??.c"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-h1", "-f0", path});
        PclJobRun job = print(args);
        ASSERT_EQ(job.job.pages.size(), 1u);
        const Strings lines = linesOf(job.job.pages[0]);
        ASSERT_FALSE(lines.empty());
        // The header is struck twice, one dot apart: its first baseline.
        EXPECT_NE(lines[0].find(c.name), std::string::npos) << lines[0];
    }
}

class CharSetsOnPostScript : public GhostscriptPagesTest {
  protected:
    TempDir dir;
    // Page 1 of the job as Ghostscript prints it.
    GhostscriptPage render(std::vector<std::string> args, PsJob* keep = nullptr) {
        PsJob job = printPostScript(dir, std::move(args));
        EXPECT_EQ(job.run.exitCode, 0) << job.run.err;
        GhostscriptRun rendered = renderWithGhostscript(job.bytes, dir);
        EXPECT_EQ(rendered.run.exitCode, 0) << rendered.run.err << rendered.run.out;
        EXPECT_EQ(rendered.run.err, "");
        if (keep != nullptr) *keep = job;
        return rendered.pages.empty() ? GhostscriptPage{} : rendered.pages[0];
    }
};

// The sheet row of a document y (A4: the page top 3368 dots above the foot).
int rowOf(const GhostscriptPage& page, int y) {
    return page.height - (3368 - y);
}

TEST_F(CharSetsOnPostScript, TreeListingJoinsAcrossCellsAndLines) {
    const std::string path = dir.write("sample.txt", sample());
    PsJob job;
    const GhostscriptPage page = render({"-Cutf8", "-h0", "-f0", path}, &job);
    ASSERT_GT(page.height, 0);
    // The glyph font is defined once, in the prolog.
    const std::string resource = "%%BeginResource: font SmalltxtGlyphs";
    ASSERT_NE(job.bytes.find(resource), std::string::npos);
    EXPECT_EQ(job.bytes.find(resource, job.bytes.find(resource) + 1), std::string::npos);
    EXPECT_LT(job.bytes.find(resource), job.bytes.find("%%EndProlog"));
    // Lines 3 to 6 (baselines 96 to 168) begin with a vertical stroke in
    // the first cell, x 148 to 160, from line 3 down into line 6: no row
    // of it without ink.
    int gaps = 0;
    for (int row = rowOf(page, 96) - 8; row <= rowOf(page, 168) - 12; ++row)
        gaps += page.inkIn(148, row, 160, row) == 0 ? 1 : 0;
    EXPECT_EQ(gaps, 0);
    // Line 3's "├──" runs on one row through its three cells.
    int fullRows = 0;
    for (int row = rowOf(page, 96) - 20; row <= rowOf(page, 96) + 5; ++row)
        fullRows += page.inkIn(154, row, 186, row) == 33 ? 1 : 0;
    EXPECT_GT(fullRows, 0);
    // The first cell of line 4 holds only the vertical stroke; without -C the
    // same bytes print nothing there.
    const GhostscriptPage plain = render({"-h0", "-f0", path});
    EXPECT_GT(page.inkIn(148, rowOf(page, 120) - 20, 160, rowOf(page, 120)), 20);
    EXPECT_EQ(plain.inkIn(148, rowOf(plain, 120) - 20, 160, rowOf(plain, 120)), 0);
}

} // namespace
