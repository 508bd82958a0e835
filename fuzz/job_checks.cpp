#include "job_checks.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings.h"
#include "fuzz_support.h"
#include "output/device.h"
#include "output/output_channel.h"
#include "output/soft_fonts.h"
#include "run/program_run.h"
#include "support/pcl_decoder.h"
#include "support/pdf_structure.h"

namespace fuzz {
namespace {

// The memory a job goes to holds this much; a larger job ends as on a full
// disk, with exit code 1, and is not checked. About a hundredth of a grown
// corpus made jobs of a megabyte, or PDF jobs of 150 KB and 300 pages, and
// took three quarters of the time; the usual job is some 20 KiB.
constexpr std::size_t kMostJobBytes = std::size_t{128} << 10;

// Without offsets below 0 and with every coordinate inside 16 bits, the job
// places everything absolutely; otherwise the printer's relative moves are
// the documented meaning, which the decoder does not follow.
bool coordinatesFitInSixteenBits(const PrintSettings& s) {
    if (s.oddOffset < 0 || s.evenOffset < 0 || s.topOffset < 0) return false;
    int64_t slot = int64_t{s.columnWidth} + 7;
    int64_t width = slot * 13 * s.columnsPerPage + std::max(s.oddOffset, s.evenOffset) + 2000;
    int64_t height =
        (int64_t{s.linesPerColumn} + 3) * s.linePitch + std::max(s.topOffset, s.evenOffset) + 200;
    return width < 32767 && height < 32767;
}

// The problems decodePcl finds in a PCL job. Every job opens with one of
// the two font downloads, a few kinds of opening before it; the decoding up
// to the end of the download is kept per opening, so a job decodes only what
// follows.
std::vector<std::string> problemsOf(std::string_view job) {
    constexpr pcltest::DecodeOptions options{.render = false};
    constexpr std::size_t kOpeningsKept = 64;
    static std::map<std::string, std::unique_ptr<pcltest::PclPrefixDecoder>, std::less<>> kept;
    for (const FontSet* set : {&portraitFontSet, &landscapeFontSet}) {
        std::string_view download(reinterpret_cast<const char*>(set->bytes), set->length);
        std::size_t at = job.find(download);
        if (at == std::string_view::npos) continue;
        std::string_view prefix = job.substr(0, at + download.size());
        auto found = kept.find(prefix);
        if (found == kept.end()) {
            if (kept.size() == kOpeningsKept) break;
            auto decoder = std::make_unique<pcltest::PclPrefixDecoder>(job, prefix.size(), options);
            found = kept.emplace(std::string(prefix), std::move(decoder)).first;
        }
        return found->second->problems(job);
    }
    return pcltest::decodePcl(job, options).problems;
}

void checkPcl(const std::string& job, const PrintSettings& settled) {
    if (job.size() < 4 ||
        job.compare(0, 2,
                    "\x1b"
                    "E") != 0 ||
        job.compare(job.size() - 2, 2,
                    "\x1b"
                    "E") != 0)
        fail("PCL job without its resets");
    if (!coordinatesFitInSixteenBits(settled)) return;
    std::vector<std::string> problems = problemsOf(job);
    if (!problems.empty()) fail("PCL problem", problems.front());
}

// Parentheses of the strings after the setup balance (a backslash escapes
// the next byte), and every byte is printable ASCII or a line end.
void checkPostScriptPages(std::string_view pages) {
    int depth = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        auto c = static_cast<unsigned char>(pages[i]);
        if (c != '\n' && (c < 32 || c > 126))
            fail("a byte other than printable ASCII", std::to_string(c));
        if (depth > 0 && c == '\\') {
            ++i;
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && --depth < 0) fail("a string closed that was not open");
        if (c == '\n' && depth != 0) fail("a string across a line end");
    }
    if (depth != 0) fail("a string left open");
}

void checkPostScript(const std::string& job) {
    std::size_t setup = job.find("%%EndSetup\n");
    std::size_t trailer = job.find("\n%%Trailer\n");
    if (setup == std::string::npos || trailer == std::string::npos || trailer < setup)
        fail("PostScript without its setup or trailer");
    if (job.size() < 6 || job.compare(job.size() - 6, 6, "%%EOF\n") != 0)
        fail("PostScript without its end");
    checkPostScriptPages(std::string_view(job).substr(setup));
    // The trailer counts the pages that have a page comment.
    std::size_t comments = 0;
    for (std::size_t at = job.find("\n%%Page: ", setup); at != std::string::npos;
         at = job.find("\n%%Page: ", at + 1))
        ++comments;
    std::string expected = "\n%%Pages: " + std::to_string(comments) + "\n";
    if (job.find(expected, trailer) == std::string::npos)
        fail("trailer page count", std::to_string(comments));
}

// A PDF job: sound to the structural checker (header, objects at their
// offsets, streams that inflate, trailer), with a page tree of a page at
// least.
void checkPdf(const std::string& job) {
    const PdfStructure pdf = checkPdfStructure(job);
    if (!pdf.ok()) fail("PDF structure", pdf.error);
    const PdfObject* root = pdf.object(pdfReference(pdfEntry(pdf.trailer, "Root")));
    const PdfObject* tree = pdf.object(pdfReference(pdfEntry(root->body, "Pages")));
    if (tree == nullptr) fail("PDF without a page tree");
    if (pdfEntry(tree->body, "Count") == "0") fail("PDF without a page");
}

} // namespace

void runJobAndCheck(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // Kept from input to input: the capture grows block by block, and a job
    // of some size would otherwise be copied at every doubling.
    static std::string job;
    job.clear();
    captureChannel(&job, kMostJobBytes);
    // runProgram's phases, the settings kept as settled.
    PrintSettings settled;
    int code = exitCodeOf([&] {
        startUp(argv[0]);
        readArguments(static_cast<int>(args.size()), argv.data());
        settleSettings();
        settled = settings;
        runPrescan();
        openFirstInput();
        runJob();
    });
    captureChannel(nullptr);
    if (code != 0 && code != 1) fail("exit code", std::to_string(code));
    // A prescan-only run and the usage text print no job.
    if (code != 0 || job.empty()) return;
    if (std::string_view(device().name) == "PDF") {
        checkPdf(job);
    } else if (device().textJob) {
        checkPostScript(job);
    } else {
        checkPcl(job, settled);
    }
}

} // namespace fuzz
