// Prompts on the scripted keyboard and console: the text on the error
// stream, the erasing by the prompt's own length, lower-cased answers, the
// stop key, and the end of the run when no terminal can answer.
#include <gtest/gtest.h>

#include <string>

#include "base/prompt.h"
#include "base/settings.h"
#include "support/fakes.h"

namespace {

const std::string kClearLine = "\r" + std::string(79, ' ') + "\r";

std::string erased(std::size_t n) {
    return std::string(n, '\b') + std::string(n, ' ') + std::string(n, '\b');
}

class Prompt : public ProgramTest {};

TEST_F(Prompt, AskKeyErasesThePromptByItsOwnLengthAndLowerCasesTheKey) {
    struct Case {
        const char* prompt;
        int key;
        int answer;
        int16_t verbosity;
    };
    const Case cases[] = {
        {"more ...   ", 'Q', 'q', 1},
        {"*** abort ? [n] ", 'n', 'n', 1},
        {"*** printer out of paper, try again ? [y] ", 'Y', 'y', 1},
        {"?", 27, 27, 1},
        {"a longer question, quiet ", 0xC9, 0xC9, 0}, // only A to Z are folded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        fakeConsole.errors.clear();
        fakeConsole.direct.clear();
        writableSettings.verbosity = c.verbosity;
        fakeKeyboard.keys = {c.key};
        EXPECT_EQ(askKey(c.prompt), c.answer);
        EXPECT_EQ(fakeConsole.errors, c.prompt);
        EXPECT_EQ(fakeConsole.direct, erased(std::string(c.prompt).size()));
    }
}

TEST_F(Prompt, StopKeyInEitherCaseClearsTheLineAndEndsWithZero) {
    for (int key : {int{'y'}, int{'Y'}}) {
        SCOPED_TRACE(key);
        fakeConsole.errors.clear();
        fakeKeyboard.keys = {key};
        EXPECT_EQ(EXIT_CODE_OF(askKey("*** abort ? [n] ", 'y')), 0);
        EXPECT_EQ(fakeConsole.errors, "*** abort ? [n] " + kClearLine);
        EXPECT_EQ(fakeConsole.direct, "");
    }
    // Any other key goes on.
    fakeKeyboard.keys = {'n'};
    EXPECT_EQ(askKey("*** abort ? [n] ", 'y'), 'n');
}

TEST_F(Prompt, NoTerminalEndsTheRunWithCodeOne) {
    fakeKeyboard.keys = {-1};
    EXPECT_EQ(EXIT_CODE_OF(askKey("more ...   ")), 1);
    EXPECT_EQ(fakeConsole.errors, "more ...   no terminal to answer\n");
    EXPECT_EQ(fakeConsole.direct, "");
    // The same for a key that is read only to be swallowed, quiet or not.
    fakeConsole.errors.clear();
    writableSettings.verbosity = 0;
    fakeKeyboard.keys = {-1};
    EXPECT_EQ(EXIT_CODE_OF(waitForKey()), 1);
    EXPECT_EQ(fakeConsole.errors, "no terminal to answer\n");
}

TEST_F(Prompt, WaitForKeyReturnsTheKeyAsTypedAndWritesNothing) {
    fakeKeyboard.keys = {'Y', 0};
    EXPECT_EQ(waitForKey(), 'Y');
    EXPECT_EQ(waitForKey(), 0);
    EXPECT_EQ(fakeConsole.errors, "");
    EXPECT_EQ(fakeConsole.direct, "");
}

TEST_F(Prompt, PauseClearsTheLineAfterAnyKey) {
    for (int key : {int{'n'}, int{'Y'}, 27}) {
        SCOPED_TRACE(key);
        fakeConsole.errors.clear();
        fakeKeyboard.keys = {key};
        pauseForKey("hit any key to print even sides ... ");
        EXPECT_EQ(fakeConsole.errors, "hit any key to print even sides ... " + kClearLine);
        EXPECT_EQ(fakeConsole.direct, "");
        EXPECT_TRUE(fakeKeyboard.keys.empty());
    }
    fakeKeyboard.keys = {-1};
    EXPECT_EQ(EXIT_CODE_OF(pauseForKey("hit any key ... ")), 1);
}

} // namespace
