// A whole job: option words and input bytes through the program run into a
// memory sink. Input: option words, one a line, then after a zero byte the
// first file's bytes, after another zero byte the second file's. A job the
// run calls a success (exit code 0) must be well formed: PCL that the
// test-side decoder reads without a problem, PostScript whose strings are
// balanced, with only printable ASCII after the setup and its trailer.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "output/device.h"
#include "output/output_channel.h"
#include "run/program_run.h"
#include "run/settings.h"
#include "support/pcl_decoder.h"

namespace {

// Without offsets below 0 and with every coordinate inside 16 bits, the job
// places everything absolutely; otherwise the printer's relative moves are
// the documented meaning, which the decoder does not follow.
bool coordinatesFitInSixteenBits() {
    const PrintSettings& s = settings;
    if (s.oddOffset < 0 || s.evenOffset < 0 || s.topOffset < 0) return false;
    int64_t slot = int64_t{s.columnWidth} + 7;
    int64_t width = slot * 13 * s.columnsPerPage + std::max(s.oddOffset, s.evenOffset) + 2000;
    int64_t height =
        (int64_t{s.linesPerColumn} + 3) * s.linePitch + std::max(s.topOffset, s.evenOffset) + 200;
    return width < 32767 && height < 32767;
}

void checkPcl(const std::string& job) {
    if (job.size() < 4 ||
        job.compare(0, 2,
                    "\x1b"
                    "E") != 0 ||
        job.compare(job.size() - 2, 2,
                    "\x1b"
                    "E") != 0)
        fuzz::fail("PCL job without its resets");
    if (!coordinatesFitInSixteenBits()) return;
    pcltest::PclJob decoded = pcltest::decodePcl(job, {.render = false});
    if (!decoded.problems.empty()) fuzz::fail("PCL problem", decoded.problems.front());
}

// Parentheses of the strings after the setup balance (a backslash escapes
// the next byte), and every byte is printable ASCII or a line end.
void checkPostScriptPages(std::string_view pages) {
    int depth = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        auto c = static_cast<unsigned char>(pages[i]);
        if (c != '\n' && (c < 32 || c > 126))
            fuzz::fail("a byte other than printable ASCII", std::to_string(c));
        if (depth > 0 && c == '\\') {
            ++i;
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && --depth < 0) fuzz::fail("a string closed that was not open");
        if (c == '\n' && depth != 0) fuzz::fail("a string across a line end");
    }
    if (depth != 0) fuzz::fail("a string left open");
}

void checkPostScript(const std::string& job) {
    std::size_t setup = job.find("%%EndSetup\n");
    std::size_t trailer = job.find("\n%%Trailer\n");
    if (setup == std::string::npos || trailer == std::string::npos || trailer < setup)
        fuzz::fail("PostScript without its setup or trailer");
    if (job.size() < 6 || job.compare(job.size() - 6, 6, "%%EOF\n") != 0)
        fuzz::fail("PostScript without its end");
    checkPostScriptPages(std::string_view(job).substr(setup));
    // The trailer counts the pages that have a page comment.
    std::size_t comments = 0;
    for (std::size_t at = job.find("\n%%Page: ", setup); at != std::string::npos;
         at = job.find("\n%%Page: ", at + 1))
        ++comments;
    std::string expected = "\n%%Pages: " + std::to_string(comments) + "\n";
    if (job.find(expected, trailer) == std::string::npos)
        fuzz::fail("trailer page count", std::to_string(comments));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startInput();
    std::vector<std::string> parts =
        fuzz::split(std::string_view(reinterpret_cast<const char*>(data), size), '\0');
    std::vector<std::string> args = {"smalltxt"};
    for (std::string& word : fuzz::split(parts[0], '\n')) {
        // After "--" every word is a file pattern, which would search the
        // disk: the words stop there.
        if (word == "--") break;
        if (isOptionArgument(word.c_str())) args.push_back(word);
    }
    // One file at least: the run must not read this process's standard input.
    for (std::size_t i = 1; i == 1 || (i < parts.size() && i <= 2); ++i) {
        std::string path = fuzz::scratchPath("file" + std::to_string(i) + ".txt");
        fuzz::writeFile(path, i < parts.size() ? parts[i] : std::string());
        args.push_back(path);
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::string job;
    captureChannel(&job);
    int code = fuzz::exitCodeOf([&] { runProgram(static_cast<int>(args.size()), argv.data()); });
    captureChannel(nullptr);
    if (code != 0 && code != 1) fuzz::fail("exit code", std::to_string(code));
    // A prescan-only run and the usage text print no job.
    if (code != 0 || job.empty()) return 0;
    if (device().textJob) {
        checkPostScript(job);
    } else {
        checkPcl(job);
    }
    return 0;
}
