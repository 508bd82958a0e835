// -Mpdf jobs of the built binary read by real tools (Debian packages qpdf,
// poppler-utils, mupdf-tools, ghostscript): a sound document, its pages,
// paper, title, fonts, outline and labels; the ink of every page beside the
// same page of the -Mps job; the text given back by column. A test whose
// tool is missing is skipped with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/ghostscript_pages.h"
#include "support/layout_jobs.h"
#include "support/pdf_structure.h"
#include "support/run_binary.h"

namespace {

class PdfJobs : public ::testing::Test {
  protected:
    TempDir dir;
    std::string missing;

    // The tool's path; the test is skipped when it is not installed.
    std::string need(const std::string& tool, const char* package) {
        std::string path = installedTool(tool);
        if (path.empty())
            missing = tool + " is not installed: install the Debian package " + package;
        return path;
    }

    // smalltxt -Mpdf -P<dir>/<name> args..., reproducibly; expects exit 0.
    std::string print(std::vector<std::string> args, const std::string& name = "job.pdf") {
        const std::string out = dir.file(name);
        args.insert(args.begin(), {"-Mpdf", "-P" + out});
        RunOptions options{.args = args, .env = reproducibleEnvironment()};
        const RunResult run = runSmalltxt(options);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return out;
    }
    // The same job as PostScript.
    std::string printPs(std::vector<std::string> args) {
        const std::string out = dir.file("job.ps");
        args.insert(args.begin(), {"-Mps", "-P" + out});
        RunOptions options{.args = args, .env = reproducibleEnvironment()};
        EXPECT_EQ(runSmalltxt(options).exitCode, 0);
        return out;
    }
};

#define SKIP_IF_MISSING()                                                                          \
    if (!missing.empty()) GTEST_SKIP() << missing

std::string sampleFile(const TempDir& dir, const std::string& name, int lines) {
    return dir.write(name, numberedLines(lines));
}

TEST_F(PdfJobs, ADocumentThatQpdfPdfinfoAndPdffontsReadAsPrinted) {
    const std::string qpdf = need("qpdf", "qpdf"), pdfinfo = need("pdfinfo", "poppler-utils"),
                      pdffonts = need("pdffonts", "poppler-utils");
    SKIP_IF_MISSING();
    const std::string input = sampleFile(dir, "main.c", 600); // three pages
    const std::string file = print({input});
    const RunResult check = runTool(qpdf, {"--check", file});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_EQ(check.out.find("WARNING"), std::string::npos) << check.out;
    const RunResult info = runTool(pdfinfo, {file});
    EXPECT_NE(info.out.find("Title:           " + input + "\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Pages:           3\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("CreationDate:    "), std::string::npos) << info.out;
    const RunResult fonts = runTool(pdffonts, {file});
    for (const char* font : {"Helvetica ", "Courier-Bold ", "Type 3 "})
        EXPECT_NE(fonts.out.find(font), std::string::npos) << fonts.out;
}

TEST_F(PdfJobs, EveryPageHoldsTheInkOfThePostScriptJobsPage) {
    const std::string pdftoppm = need("pdftoppm", "poppler-utils");
    if (ghostscriptPath().empty())
        missing = "gs is not installed: install the Debian package ghostscript";
    SKIP_IF_MISSING();
    // Code with tabs, long lines and box drawing in UTF-8.
    std::string text;
    for (int i = 0; i < 300; ++i) {
        text += i % 25 == 0
                    ? "\xe2\x94\x9c\xe2\x94\x80\xe2\x94\x80 src/file" + std::to_string(i) + ".c\n"
                    : "\tint value" + std::to_string(i) + " = compute(" + std::to_string(i) +
                          "); /* a comment that runs on well past the column's end */\n";
    }
    const std::string input = dir.write("code.c", text);
    struct Case {
        std::vector<std::string> options;
        const char* paper;
    };
    const Case cases[] = {
        {{}, "a4"},
        {{"-Fp"}, "a4"},
        {{"-n5", "-g2", "-h4"}, "a4"},
        {{"-Ol"}, "a4"},
        {{"-pletter"}, "letter"},
        {{"-Cutf8"}, "a4"},
        {{"-Cutf8", "-Ol", "-Fp"}, "a4"},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const std::string& option : c.options)
            label += option + " ";
        SCOPED_TRACE(label);
        std::vector<std::string> args = c.options;
        args.push_back(input);
        const GhostscriptRun ps = renderWithGhostscript(readFile(printPs(args)), dir, c.paper, 150);
        const GhostscriptRun pdf = renderWithPdftoppm(readFile(print(args)), dir, 150);
        ASSERT_EQ(pdf.pages.size(), ps.pages.size()) << pdf.run.err;
        const bool landscape =
            std::find(c.options.begin(), c.options.end(), "-Ol") != c.options.end();
        for (std::size_t i = 0; i < ps.pages.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            // A viewer shows a landscape page turned a quarter clockwise.
            const PageInk want = pageInk(landscape ? turnedClockwise(ps.pages[i]) : ps.pages[i]);
            const PageInk got = pageInk(pdf.pages[i]);
            EXPECT_NEAR(got.left, want.left, 2);
            EXPECT_NEAR(got.top, want.top, 2);
            EXPECT_NEAR(got.right, want.right, 2);
            EXPECT_NEAR(got.bottom, want.bottom, 2);
            EXPECT_NEAR(got.dots, want.dots, want.dots * 0.03);
        }
    }
}

// The values of a key in qpdf's JSON, in order ("title", "index"...).
std::vector<std::string> jsonValues(const std::string& json, const std::string& key) {
    std::vector<std::string> values;
    const std::string quoted = "\"" + key + "\": ";
    for (std::size_t at = json.find(quoted); at != std::string::npos;
         at = json.find(quoted, at + 1)) {
        const std::size_t from = at + quoted.size();
        values.push_back(json.substr(from, json.find_first_of(",\n", from) - from));
    }
    return values;
}

TEST_F(PdfJobs, OutlineNamesEachFileAtItsFirstPageAndLabelsCarryPageNumbers) {
    const std::string qpdf = need("qpdf", "qpdf");
    SKIP_IF_MISSING();
    const std::string first = sampleFile(dir, "first.c", 300),
                      second = sampleFile(dir, "second.c", 20),
                      third = sampleFile(dir, "third.c", 20);
    // -Np: each file from a new page; the page range 3 to 4 of the whole run.
    const std::string whole = print({"-Np", first, second, third}, "whole.pdf");
    const RunResult outline = runTool(qpdf, {"--json", "--json-key=outlines", whole});
    EXPECT_EQ(
        jsonValues(outline.out, "title"),
        (std::vector<std::string>{"\"" + first + "\"", "\"" + second + "\"", "\"" + third + "\""}));
    EXPECT_EQ(jsonValues(outline.out, "destpageposfrom1"),
              (std::vector<std::string>{"1", "3", "4"}));
    const std::string range = print({"-a3", "-z4", "-Np", first, second, third}, "range.pdf");
    const RunResult labels = runTool(qpdf, {"--json", "--json-key=pagelabels", range});
    EXPECT_EQ(jsonValues(labels.out, "/St"), (std::vector<std::string>{"3"})) << labels.out;
    const RunResult pages = runTool(qpdf, {"--show-npages", range});
    EXPECT_EQ(pages.out, "2\n");
}

TEST_F(PdfJobs, PdftotextGivesEachColumnsLinesBackAsPrinted) {
    const std::string pdftotext = need("pdftotext", "poppler-utils");
    SKIP_IF_MISSING();
    std::string text, left, right;
    for (int i = 0; i < 264; ++i) {
        // Indented by a tab now and then, cut at 80 cells now and then.
        const std::string tail =
            "line " + std::to_string(i) + (i % 7 == 0 ? std::string(90, '=') : "");
        text += (i % 3 == 0 ? "\t" : "") + tail + "\n";
        // The tab to the next stop of three.
        (i < 132 ? left : right) += ((i % 3 == 0 ? "   " : "") + tail).substr(0, 80) + "\n";
    }
    const std::string file = print({"-h0", "-f0", dir.write("lines.txt", text)});
    // The columns' boxes in points: the second column's cells start at
    // 1214 dots (291 points), the first one's end 80 cells before that.
    const RunResult l =
        runTool(pdftotext, {"-layout", "-x", "0", "-y", "0", "-W", "288", "-H", "842", file, "-"});
    const RunResult r = runTool(
        pdftotext, {"-layout", "-x", "288", "-y", "0", "-W", "307", "-H", "842", file, "-"});
    EXPECT_EQ(l.out, left + "\f");
    EXPECT_EQ(r.out, right + "\f");
}

TEST_F(PdfJobs, SameInputAndDateGiveTheSameBytes) {
    const std::string input = sampleFile(dir, "main.c", 400);
    EXPECT_EQ(readFile(print({input}, "one.pdf")), readFile(print({input}, "two.pdf")));
}

TEST_F(PdfJobs, APrinterPortIsRefusedWithTheWaysThatWork) {
    const RunResult run = runSmalltxt({.args = {"-Mpdf", sampleFile(dir, "main.c", 10)}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "a PDF job cannot go to the printer port: print it through a queue with "
                       "-P@QUEUE, or into a file with -PFILE (-P for standard output)\n");
}

TEST_F(PdfJobs, TheStructuralCheckerReadsEveryJob) {
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"-Cutf8", "-Ol"}, {"-2"}, {"-Nh", "-h4", "-n1"}}) {
        std::vector<std::string> args = options;
        args.push_back(sampleFile(dir, "main.c", 500));
        const std::string file = readFile(print(args));
        const PdfStructure pdf = checkPdfStructure(file);
        EXPECT_TRUE(pdf.ok()) << pdf.error;
    }
}

} // namespace
