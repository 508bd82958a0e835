/*
 * Runs the program with its output sent to a file in the test's directory, then reads that file
 * back and decodes it into pages. The two print functions share jobOptions, which fixes the date
 * so that the bytes can be compared between runs. The expect functions and ruleList work on the
 * decoded results.
 */
#include "support/layout_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>

Environment reproducibleEnvironment() {
    // Tue Jan 01 09:30:15 1991 UTC; run_binary sets TZ=UTC.
    return {{"SOURCE_DATE_EPOCH", "662722215"}};
}

namespace {

RunOptions jobOptions(const std::vector<std::string>& args, const std::string& input,
                      const Environment& env) {
    RunOptions options;
    options.args = args;
    options.input = input;
    options.env = reproducibleEnvironment();
    // The caller's variables are appended, so the fixed ones stay in the list even when a name
    // occurs in both.
    options.env.insert(options.env.end(), env.begin(), env.end());
    return options;
}

} // namespace

PsJob printPostScript(const TempDir& dir, std::vector<std::string> args, const std::string& input,
                      const Environment& env) {
    std::string output = dir.file("job.ps");
    args.insert(args.begin(), {"-Mps", "-P" + output});
    PsJob job;
    job.run = runSmalltxt(jobOptions(args, input, env));
    job.bytes = readFile(output);
    // Must come before the parse, so that the document is read from the same bytes the caller
    // gets.
    job.bytes.erase(std::remove(job.bytes.begin(), job.bytes.end(), '\r'), job.bytes.end());
    job.document = pstest::readPsDocument(job.bytes);
    return job;
}

PclJobRun printPcl(const TempDir& dir, std::vector<std::string> args, const std::string& input,
                   const Environment& env) {
    std::string output = dir.file("job.pcl");
    args.insert(args.begin(), "-P" + output);
    PclJobRun job;
    job.run = runSmalltxt(jobOptions(args, input, env));
    job.bytes = readFile(output);
    // Without rendering the pages list their glyphs and rules but have blank bitmaps; a check of
    // ink has to decode the bytes again with rendering on.
    job.job = pcltest::decodePcl(job.bytes, {.render = false});
    return job;
}

PclJobRun printSoundPcl(const TempDir& dir, std::vector<std::string> args, const std::string& input,
                        const Environment& env) {
    PclJobRun job = printPcl(dir, std::move(args), input, env);
    // EXPECT rather than ASSERT: the job is returned even after a failure, for the caller to go on
    // with.
    EXPECT_EQ(job.run.exitCode, 0) << job.run.err;
    EXPECT_EQ(job.job.problems, std::vector<std::string>{});
    return job;
}

void expectPclInkInsidePrintableArea(const pcltest::Page& page, const Paper& paper) {
    const SheetBox area = printableArea(paper, page.landscape);
    const int left = page.landscape ? paper.pclLeftLandscape : paper.pclLeftPortrait;
    const pcltest::PageBitmap::Box ink = page.bitmap.inkBounds();
    // A blank page fails here, as its empty box would say nothing about the bounds; ASSERT leaves
    // this function only, not the calling test.
    ASSERT_FALSE(ink.empty());
    // Moves the ink from logical page to sheet coordinates: a dot at logical y -150 is on the
    // sheet's row 0. x1 and y1 are exclusive, hence the comparison with <=.
    EXPECT_GE(ink.x0 + left, area.x0);
    EXPECT_LE(ink.x1 + left, area.x1);
    EXPECT_GE(ink.y0 + 150, area.y0);
    EXPECT_LE(ink.y1 + 150, area.y1);
    EXPECT_EQ(page.bitmap.inkOutside(), 0);
}

std::vector<std::string> ruleList(const pstest::Page& page) {
    std::vector<std::string> rules;
    for (const pstest::Rule& r : page.rules)
        rules.push_back(std::string(r.horizontal ? "h " : "v ") + std::to_string(r.x) + " " +
                        std::to_string(r.y) + " " + std::to_string(r.length));
    return rules;
}
