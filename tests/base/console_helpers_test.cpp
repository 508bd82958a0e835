// The console helpers: erasing by direct console output, blanking the line on
// the error stream, and the case folding that prompts and name order share.
#include <gtest/gtest.h>

#include <string>

#include "base/console_helpers.h"
#include "support/fakes.h"

namespace {

std::string erased(std::size_t n) {
    return std::string(n, '\b') + std::string(n, ' ') + std::string(n, '\b');
}

class ConsoleHelpers : public ProgramTest {};

TEST(LowerCase, ChangesOnlyCapitalLetters) {
    const std::pair<int, int> cases[] = {
        {'A', 'a'}, {'Z', 'z'}, {'N', 'n'}, {'@', '@'}, {'[', '['},
        {'a', 'a'}, {'n', 'n'}, {0, 0},     {200, 200}, {255, 255}, {-1, -1},
    };
    for (auto [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(lowerCase(in), out);
    }
}

TEST_F(ConsoleHelpers, EraseCharsWritesThreeRunsToTheDirectConsole) {
    const std::pair<int, std::string> cases[] = {
        {0, ""}, {-4, ""}, {1, "\b \b"}, {3, "\b\b\b   \b\b\b"}, {16, erased(16)},
    };
    for (const auto& [n, shown] : cases) {
        SCOPED_TRACE(n);
        fakeConsole.direct.clear();
        eraseChars(n);
        EXPECT_EQ(fakeConsole.direct, shown);
    }
    EXPECT_EQ(fakeConsole.errors, "");
}

TEST_F(ConsoleHelpers, ClearLineBlanksTheLineOnTheErrorStream) {
    clearLine();
    EXPECT_EQ(fakeConsole.errors, "\r" + std::string(79, ' ') + "\r");
    EXPECT_EQ(fakeConsole.direct, "");
}

} // namespace
