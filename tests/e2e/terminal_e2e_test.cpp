// The built binary on a pseudo-terminal, where live progress and paging
// happen: the prescan's live column count past a thousand columns, and the
// help paged by the terminal's height.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/terminal_run.h"
#include "support/text_samples.h"

namespace {

TEST(TerminalE2E, PrescanLiveCountKeepsItsPlacePastAThousandColumns) {
    TempDir dir;
    dir.write("a.txt", numberedLines(1100));
    dir.write("b.txt", numberedLines(5));
    TerminalRun run =
        runOnTerminal({"-0", "-v2", "-l1", "a.txt", "b.txt"}, 24, 80, "", "", dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.screen;
    // Every count overwrote the one before in place: the report reads as
    // if written once.
    const std::vector<std::string> lines = terminalLines(run.screen);
    ASSERT_GE(lines.size(), 3u) << run.screen;
    EXPECT_EQ(lines[0], "a.txt                1100 full columns +   0 lines.");
    EXPECT_EQ(lines[1], "b.txt                  5 full columns +   0 lines.");
    EXPECT_EQ(lines[2], "total: 2 files, 1105 columns");
    // It was live: the thousandth column came after the 999th.
    EXPECT_NE(run.screen.find("999\b\b\b1000\b\b\b\b1001"), std::string::npos);
}

TEST(TerminalE2E, HelpPagesByTheTerminalsHeight) {
    const std::string prompt = "more ...   ";
    const std::string text = runSmalltxt({.args = {"-h"}}).out;
    const long textLines = std::count(text.begin(), text.end(), '\n');
    ASSERT_GT(textLines, 20);
    for (int rows : {60, 10}) {
        SCOPED_TRACE(rows);
        const long perScreen = rows - 1; // the last row holds the prompt
        TerminalRun run = runOnTerminal({"-h"}, rows, 80, prompt, std::string(20, ' '));
        EXPECT_EQ(run.exitCode, 0);
        // A prompt after every screenful but the last.
        std::size_t prompts = 0;
        for (std::size_t at = run.screen.find(prompt); at != std::string::npos;
             at = run.screen.find(prompt, at + 1))
            ++prompts;
        EXPECT_EQ(static_cast<long>(prompts), (textLines - 1) / perScreen);
        const std::size_t first = run.screen.find(prompt);
        if (first != std::string::npos) {
            EXPECT_EQ(std::count(run.screen.begin(), run.screen.begin() + first, '\n'), perScreen);
        }
        // The whole text was shown.
        EXPECT_EQ(std::count(run.screen.begin(), run.screen.end(), '\n'), textLines);
    }
}

} // namespace
