// PostScript documents through the tools that pick, reorder, combine and
// convert pages (Debian packages psutils, poppler-utils, ghostscript): each
// page must print the same alone, in any order and among other pages, and
// the structuring comments must say what the tools and queues read. A test
// whose tool is missing is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ghostscript_pages.h"
#include "support/layout_jobs.h"

namespace {

// Four pages of two columns.
const int kFourPages = 4 * 264 - 10;

class PsPages : public ::testing::Test {
  protected:
    TempDir dir;

    // The tool's path; the test is skipped when it is not installed.
    std::string need(const std::string& tool, const char* package) {
        std::string path = installedTool(tool);
        if (path.empty()) missing = tool + " is not installed: install the Debian package " + package;
        return path;
    }
    std::string missing;

    PsJob print(std::vector<std::string> args) {
        args.push_back(dir.write("a.txt", numberedLines(kFourPages)));
        PsJob job = printPostScript(dir, args);
        EXPECT_EQ(job.run.exitCode, 0) << job.run.err;
        return job;
    }
    // The tool's output document, made from the job's bytes.
    std::string transform(const std::string& tool, std::vector<std::string> args,
                          const PsJob& job) {
        std::string in = dir.write("in.ps", job.bytes), out = dir.file("out.ps");
        args.push_back(in);
        args.push_back(out);
        RunResult run = runTool(tool, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return readFile(out);
    }
    GhostscriptRun render(const std::string& document, std::size_t pages) {
        GhostscriptRun rendered = renderWithGhostscript(document, dir);
        EXPECT_EQ(rendered.run.exitCode, 0) << rendered.run.err << rendered.run.out;
        EXPECT_EQ(rendered.run.err, "");
        EXPECT_EQ(rendered.pages.size(), pages);
        return rendered;
    }
};

#define SKIP_IF_MISSING()                                                                          \
    if (!missing.empty()) GTEST_SKIP() << missing

// -h0 writes no header text, so only the page setup gives a page its font;
// -Fp -h3 starts pages in the proportional font of the footers.
const std::vector<std::vector<std::string>> kLayouts = {{"-h0"}, {"-Fp", "-h3"}};

TEST_F(PsPages, EachPageAloneAndReversedPrintsExactlyAsInTheWholeDocument) {
    std::string gs = need("gs", "ghostscript"), psselect = need("psselect", "psutils");
    SKIP_IF_MISSING();
    for (const std::vector<std::string>& layout : kLayouts) {
        SCOPED_TRACE(layout.back());
        PsJob job = print(layout);
        GhostscriptRun whole = render(job.bytes, 4);
        ASSERT_EQ(whole.pages.size(), 4u);
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE("page " + std::to_string(n));
            GhostscriptRun alone = render(transform(psselect, {"-p" + std::to_string(n)}, job), 1);
            ASSERT_EQ(alone.pages.size(), 1u);
            EXPECT_TRUE(alone.pages[0].bits == whole.pages[n - 1].bits);
        }
        GhostscriptRun reversed = render(transform(psselect, {"-r"}, job), 4);
        ASSERT_EQ(reversed.pages.size(), 4u);
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE("reversed page " + std::to_string(n));
            const GhostscriptPage& page = reversed.pages[4 - n];
            EXPECT_GT(page.inkIn(0, 0, page.width - 1, page.height - 1), 10000);
            EXPECT_TRUE(page.bits == whole.pages[n - 1].bits);
        }
    }
}

int inkOf(const GhostscriptPage& page) {
    return page.inkIn(0, 0, page.width - 1, page.height - 1);
}

// No ink in a band along the sheet's edges: nothing was pushed off it.
void expectInkWithinTheSheet(const GhostscriptPage& page) {
    const int band = 30;
    EXPECT_GT(inkOf(page), 10000);
    EXPECT_EQ(inkOf(page), page.inkIn(band, band, page.width - 1 - band, page.height - 1 - band));
}

TEST_F(PsPages, TwoUpAndResizedDocumentsPrintEveryPageOnTheSheet) {
    std::string gs = need("gs", "ghostscript"), psnup = need("psnup", "psutils"),
                psresize = need("psresize", "psutils");
    SKIP_IF_MISSING();
    for (const std::vector<std::string>& layout : kLayouts) {
        SCOPED_TRACE(layout.back());
        PsJob job = print(layout);
        GhostscriptRun whole = render(job.bytes, 4);
        int lightest = 1 << 30;
        for (const GhostscriptPage& page : whole.pages)
            lightest = std::min(lightest, inkOf(page));
        GhostscriptRun twoUp = render(transform(psnup, {"-q", "-2"}, job), 2);
        for (const GhostscriptPage& sheet : twoUp.pages) {
            expectInkWithinTheSheet(sheet);
            // Turned and shrunk to half the area, a whole page with its text
            // fills each half of the sheet (its 1-dot rules shrink less).
            int half = sheet.height / 2;
            EXPECT_GT(sheet.inkIn(0, 0, sheet.width - 1, half - 1), lightest / 3);
            EXPECT_GT(sheet.inkIn(0, half, sheet.width - 1, sheet.height - 1), lightest / 3);
        }
        // The same paper both ways changes nothing.
        GhostscriptRun resized = render(transform(psresize, {"-q", "-pa4", "-Pa4"}, job), 4);
        for (std::size_t n = 0; n < resized.pages.size() && n < whole.pages.size(); ++n) {
            SCOPED_TRACE("page " + std::to_string(n + 1));
            expectInkWithinTheSheet(resized.pages[n]);
            EXPECT_TRUE(resized.pages[n].bits == whole.pages[n].bits);
        }
    }
}

TEST_F(PsPages, HeaderNamesTheDocumentItsPaperAndOrder) {
    PsJob job = print({"-Ol"});
    std::string header = job.bytes.substr(0, job.bytes.find("%%EndComments\n"));
    EXPECT_EQ(header.substr(0, header.find('\n') + 1), "%!PS-Adobe-3.0\n");
    for (const std::string& line :
         {"%%Title: " + dir.file("a.txt"), std::string("%%BoundingBox: 0 0 595 842"),
          std::string("%%DocumentMedia: A4 595 842 0 () ()"), std::string("%%PageOrder: Ascend"),
          std::string("%%Orientation: Landscape"), std::string("%%Pages: (atend)")}) {
        SCOPED_TRACE(line);
        EXPECT_NE(header.find("\n" + line + "\n"), std::string::npos);
    }
    std::string trailer = job.bytes.substr(job.bytes.find("%%Trailer\n"));
    EXPECT_EQ(trailer, "%%Trailer\nend\nSaveState restore\n%%Pages: 4\n%%EOF\n");
}

TEST_F(PsPages, EveryPageOpensWithItsSetupAndEndsBeforeTheNext) {
    PsJob job = print({"-Ol", "-a2", "-z4"});
    const std::string& bytes = job.bytes;
    std::size_t at = bytes.find("%%EndSetup\n"), end = bytes.find("%%Trailer\n");
    ASSERT_NE(at, std::string::npos);
    for (int ordinal = 1; ordinal <= 3; ++ordinal) {
        SCOPED_TRACE(ordinal);
        std::string comment = "%%Page: " + std::to_string(ordinal + 1) + " " +
                              std::to_string(ordinal) + "\n";
        at = bytes.find("\n", at) + 1;
        ASSERT_EQ(bytes.compare(at, comment.size(), comment), 0) << bytes.substr(at, 40);
        std::size_t setupEnd = bytes.find("%%EndPageSetup\n", at);
        EXPECT_EQ(bytes.substr(at + comment.size(), setupEnd - at - comment.size()),
                  "%%BeginPageSetup\n/PageState save def\n"
                  "0.24 0.24 scale 1 setlinewidth 0 setlinecap\n"
                  "2400 0 translate 90 rotate\n" +
                      std::string(ordinal == 1 ? "" : "prop\n"));
        std::size_t next = std::min(bytes.find("%%Page: ", setupEnd), end);
        EXPECT_EQ(bytes.substr(next - 2, 2), "f\n");
        at = next - 1;
    }
    EXPECT_EQ(at, end - 1);
}

TEST_F(PsPages, ConvertedToPdfTheDocumentKeepsItsTitle) {
    std::string ps2pdf = need("ps2pdf", "ghostscript"), pdfinfo = need("pdfinfo", "poppler-utils");
    SKIP_IF_MISSING();
    PsJob job = print({});
    std::string pdf = dir.file("out.pdf");
    RunResult converted = runTool(ps2pdf, {dir.write("in.ps", job.bytes), pdf});
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    RunResult info = runTool(pdfinfo, {pdf});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("Title:           " + dir.file("a.txt") + "\n"), std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find("Pages:           4\n"), std::string::npos) << info.out;
}

} // namespace

namespace {

// -2d into a file: the document asks for both sides in its setup, and each
// of its pages alone prints as the two passes print that page.
TEST_F(PsPages, BothSidesDocumentPrintsEachPageAsTheTwoPassesDo) {
    std::string gs = need("gs", "ghostscript"), psselect = need("psselect", "psutils");
    SKIP_IF_MISSING();
    std::string a = dir.write("a.txt", numberedLines(2 * 264 + 50));
    std::string b = dir.write("b.txt", numberedLines(600));
    for (const char* orientation : {"-Op", "-Ol"}) {
        SCOPED_TRACE(orientation);
        auto job = [&](const char* sides) {
            PsJob made = printPostScript(dir, {sides, orientation, "-n5", "-Ns", "-l132", a, b});
            EXPECT_EQ(made.run.exitCode, 0) << made.run.err;
            return made;
        };
        PsJob both = job("-2d"), odd = job("-2o"), even = job("-2e");
        bool landscape = orientation[2] == 'l';
        std::string feature = landscape ? "%%BeginFeature: *Duplex DuplexTumble\n"
                                        : "%%BeginFeature: *Duplex DuplexNoTumble\n";
        std::size_t setup = both.bytes.find("%%BeginSetup\n");
        EXPECT_EQ(both.bytes.find(feature), setup + 13);
        EXPECT_EQ(both.document.trailerPages, "7"); // a on 1 to 3, an empty back, b on 5 to 7
        GhostscriptRun odds = render(odd.bytes, 4), evens = render(even.bytes, 3);
        ASSERT_EQ(odds.pages.size(), 4u);
        ASSERT_EQ(evens.pages.size(), 3u);
        for (int n = 1; n <= 7; ++n) {
            SCOPED_TRACE("page " + std::to_string(n));
            GhostscriptRun alone =
                render(transform(psselect, {"-p" + std::to_string(n)}, both), 1);
            ASSERT_EQ(alone.pages.size(), 1u);
            const GhostscriptPage& pass = n % 2 == 1 ? odds.pages[n / 2] : evens.pages[n / 2 - 1];
            EXPECT_TRUE(alone.pages[0].bits == pass.bits);
        }
        EXPECT_EQ(inkOf(evens.pages[1]), 0); // the empty back
    }
}

} // namespace
