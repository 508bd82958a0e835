// Whole jobs of the built binary with -C and with the locale's set: the
// UTF-8 sample (accents, a tree listing, Greek, punctuation, a wide
// character, an emoji and one invalid byte) prints the glyphs of the code
// page on PCL, read back with the test decoder, and on PostScript through
// Ghostscript, where the glyph font draws the box drawing so that it joins
// across lines; what auto judges; the notice after the file; standard
// input in auto; file names in headers.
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
    // In auto the sample's one invalid byte among its many sequences leaves
    // it UTF-8, the byte a small square.
    for (const char* set : {"-Cutf8", "-Cauto"}) {
        SCOPED_TRACE(set);
        PclJobRun job = print({set, "-h0", "-f0", path});
        ASSERT_EQ(job.job.pages.size(), 1u);
        EXPECT_EQ(linesOf(job.job.pages[0]), kSampleCells);
        EXPECT_EQ(job.run.err, path + ": 4 characters without a glyph, 1 invalid byte"
                                      " (printed as small squares)\n");
    }
}

TEST_F(CharSets, AutoReadsLatin1ProseAndCodePageDrawings) {
    const struct {
        const char* what;
        std::string bytes;
        std::string cells; // blanks left out
        const char* readAs;
    } cases[] = {
        {"French in Latin-1", "D\xe9j\xe0 l\xe0, tr\xe8s s\xfbr, gar\xe7on\n",
         "D\x82j\x85l\x85,tr\x8ass\x96r,gar\x87on", "latin1"},
        {"German in Latin-1",
         "Gr\xfc\xdf"
         "e, \xc4pfel \xfc"
         "ber Stra\xdf"
         "en\n",
         "Gr\x81\xe1"
         "e,\x8epfel\x81"
         "berStra\xe1"
         "en",
         "latin1"},
        {"a code page drawing", "\xda\xc4\xc4\xc4\xbf\n", "\xda\xc4\xc4\xc4\xbf", "cp437"},
        {"UTF-8", "caf\xc3\xa9 \xe2\x94\x82\n", "caf\x82\xb3", "utf8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.write("input.txt", c.bytes);
        PclJobRun job = print({"-Cauto", "-v2", "-h0", "-f0", path});
        ASSERT_EQ(job.job.pages.size(), 1u);
        EXPECT_EQ(linesOf(job.job.pages[0]), Strings{c.cells});
        EXPECT_NE(job.run.err.find(path + ": read as " + c.readAs + "\n"), std::string::npos)
            << job.run.err;
        // Only -v2 and up tell.
        EXPECT_EQ(print({"-Cauto", "-h0", "-f0", path}).run.err, "");
    }
    // Nothing to judge in plain ASCII, and nothing to tell.
    const std::string ascii = dir.write("ascii.txt", "plain\n");
    EXPECT_EQ(print({"-Cauto", "-v2", ascii}).run.err.find("read as"), std::string::npos);
}

TEST_F(CharSets, LocaleGivesTheSetWithoutC) {
    const std::string utf8 = dir.write("utf8.txt", "caf\xc3\xa9\n");
    const std::string latin1 = dir.write("latin1.txt", "caf\xe9\n");
    const struct {
        Environment env;
        std::string utf8Cells, latin1Cells;
    } cases[] = {
        // The first non-empty of LC_ALL, LC_CTYPE, LANG; not installed
        // locales count as well.
        {{{"LC_ALL", ""}, {"LANG", "de_DE.UTF-8"}}, "caf\x82", "caf\x82"},
        {{{"LC_ALL", ""}, {"LC_CTYPE", "xx_YY.utf8"}, {"LANG", "C"}}, "caf\x82", "caf\x82"},
        {{{"LC_ALL", "fr_FR.ISO-8859-1"}, {"LANG", "fr_FR.UTF-8"}}, "cafA\xfe", "caf\x82"},
        // C, POSIX and anything else: the bytes as they are.
        {{{"LC_ALL", ""}, {"LC_CTYPE", "C"}, {"LANG", "en_US.UTF-8"}}, "caf\xc3\xa9", "caf\xe9"},
        {{{"LC_ALL", "POSIX"}}, "caf\xc3\xa9", "caf\xe9"},
        {{{"LC_ALL", ""}, {"LANG", "ru_RU.KOI8-R"}}, "caf\xc3\xa9", "caf\xe9"},
        {{{"LC_ALL", ""}}, "caf\xc3\xa9", "caf\xe9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env.back().second);
        for (const auto& [path, cells] : {std::pair{utf8, c.utf8Cells}, {latin1, c.latin1Cells}}) {
            PclJobRun job = printSoundPcl(dir, {"-h0", "-f0", path}, "", c.env);
            ASSERT_EQ(job.job.pages.size(), 1u);
            EXPECT_EQ(linesOf(job.job.pages[0]), Strings{cells}) << path;
        }
    }
    // -C wins over the locale.
    PclJobRun job =
        printSoundPcl(dir, {"-Ccp437", "-h0", "-f0", utf8}, "", {{"LC_ALL", "en_US.UTF-8"}});
    EXPECT_EQ(linesOf(job.job.pages.at(0)), Strings{"caf\xc3\xa9"});
}

TEST_F(CharSets, AsciiInputPrintsTheSameBytesInEveryLocale) {
    const std::string listing = std::string(SMALLTXT_SOURCE_DIR) + "/examples/listing.c";
    const Environment locales[] = {{{"LC_ALL", "en_US.UTF-8"}}, {{"LC_ALL", "de_DE.ISO-8859-1"}}};
    for (const bool postScript : {false, true}) {
        SCOPED_TRACE(postScript ? "PostScript" : "PCL");
        auto bytesIn = [&](const Environment& env) {
            return postScript ? printPostScript(dir, {"-n5", "-h4", listing}, "", env).bytes
                              : printPcl(dir, {"-n5", "-h4", listing}, "", env).bytes;
        };
        const std::string inC = bytesIn({});
        ASSERT_FALSE(inC.empty());
        for (const Environment& env : locales) {
            SCOPED_TRACE(env[0].second);
            EXPECT_TRUE(bytesIn(env) == inC);
        }
    }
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
