// The output channel on a scripted printer port: the start-up wait, the
// status tests before every byte, the retry prompt and the busy ticker.
#include <gtest/gtest.h>

#include <string>

#include "base/settings.h"
#include "output/output_channel.h"
#include "output/pcl_device.h"
#include "support/fake_printer_port.h"
#include "support/fakes.h"

namespace {

// The bits tested here are 0x01 time out, 0x08 i/o error, 0x10 selected and 0x20 out of paper. Bit
// 0x80 is inverted: set means not busy. So 0x80 alone lacks only the selected bit, and 0xB0 is
// 0x80 + 0x20 + 0x10.
constexpr int kOffLine = 0x80;     // not selected, not busy
constexpr int kPaperOut = 0xB0;    // selected, out of paper, not busy

// Returns to column 0, blanks 79 columns and returns again. It is expected whenever a send stops
// with code 0, with or without a prompt on the line.
const std::string kClearLine = "\r" + std::string(79, ' ') + "\r";

std::string prompt(const std::string& reason) {
    return "*** printer " + reason + ", try again ? [y] ";
}

// Steps back over n characters, blanks them and steps back again, so the cursor ends where the
// prompt began. The tests look for this in fakeConsole.direct, while the prompt itself goes to
// fakeConsole.errors.
std::string erased(std::size_t n) {
    return std::string(n, '\b') + std::string(n, ' ') + std::string(n, '\b');
}

// GoogleTest builds a new fixture for each test, so the port's script and counters never carry
// over between tests. Inside a test that loops over cases they do, which is why those loops clear
// them by hand.
class PrinterChannel : public ProgramTest {
protected:
    FakePrinterPort port;
    void SetUp() override {
        ProgramTest::SetUp();
        setPrinterPort(&port);
    }
};

// ---- the start-up wait

TEST_F(PrinterChannel, ReadyPrinterPassesTheWaitAtOnce) {
    EXPECT_EQ(openChannel(channelJobOf(pclDevice)), 0);
    EXPECT_EQ(port.openedPort, 0);
    EXPECT_EQ(port.statusReads, 1);
    EXPECT_EQ(fakeClock.reads, 2); // the deadline, then one poll
    EXPECT_EQ(fakeConsole.errors, "");
}

TEST_F(PrinterChannel, BusyButSelectedPrinterPassesTheWait) {
    port.idleStatus = kPrinterBusy;
    EXPECT_EQ(openChannel(channelJobOf(pclDevice)), 0);
    EXPECT_EQ(port.statusReads, 1);
}

TEST_F(PrinterChannel, OffLinePrinterFailsAfterTheDeadlineWithNotSelected) {
    port.idleStatus = kOffLine;
    fakeClock.step = 1;
    EXPECT_EQ(openChannel(channelJobOf(pclDevice)), -1);
    EXPECT_EQ(fakeConsole.errors, "printer port 1, not selected\n");
    // Deadline 1002: the polls at 1001 and 1002 wait, the one at 1003 fails.
    EXPECT_EQ(port.statusReads, 3);
}

TEST_F(PrinterChannel, WaitEndsOnlyWhenTheClockPassesTheDeadline) {
    port.idleStatus = kOffLine;
    fakeClock.step = 0; // a second of polls at the same clock value
    port.statusSource = [&] {
        if (port.statusReads == 500) fakeClock.step = 1;
        return kOffLine;
    };
    EXPECT_EQ(openChannel(channelJobOf(pclDevice)), -1);
    EXPECT_GE(port.statusReads, 500);
}

TEST_F(PrinterChannel, ReadyStatusReadInTheLatePollStillFailsWithoutFragment) {
    // The printer turns ready right after the clock reads 1003, past the
    // deadline 1002. The clock is read before the status, so the poll that
    // finds the deadline passed sees the ready status, and still fails.
    fakeClock.step = 1;
    port.statusSource = [&] { return fakeClock.now > 1003 ? kPrinterReady : kOffLine; };
    EXPECT_EQ(openChannel(channelJobOf(pclDevice)), -1);
    EXPECT_EQ(fakeConsole.errors, "printer port 1\n");
}

TEST_F(PrinterChannel, StartUpMessageNamesEveryProblemInOrder) {
    struct Case {
        int status;
        int16_t port;
        int16_t verbosity;
        const char* message;
    };
    const Case cases[] = {
        {0x29, 0, 1, "printer port 1, time out, i/o error, not selected, out of paper\n"},
        {0xA0, 0, 1, "printer port 1, not selected, out of paper\n"},
        {0x19, 2, 1, "printer port 3, time out, i/o error\n"},
        {0x30, -1, 1, "printer port 0, out of paper\n"},
        {0x29, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        resetOutputChannel();
        fakeConsole.errors.clear();
        writableSettings.printerPort = c.port;
        writableSettings.verbosity = c.verbosity;
        port.idleStatus = c.status;
        fakeClock.step = 1;
        EXPECT_EQ(openChannel(channelJobOf(pclDevice)), -1);
        EXPECT_EQ(fakeConsole.errors, c.message);
    }
}

TEST_F(PrinterChannel, PortThatCannotBeOpenedEndsTheWaitAtOnce) {
    port.openSucceeds = false;
    port.openReason = "No such file or directory";
    writableSettings.printerPort = -1; // what -P0 gives
    EXPECT_EQ(openChannel(channelJobOf(pclDevice)), -1);
    EXPECT_EQ(port.openedPort, -1);
    EXPECT_EQ(fakeConsole.errors, "printer port 0: No such file or directory\n"
                                  "print through a queue with -P@QUEUE, or into a file with -PFILE "
                                  "(-P for standard output)\n");
    EXPECT_EQ(port.statusReads, 0);
    EXPECT_EQ(fakeClock.reads, 0);
}

// ---- before every byte

TEST_F(PrinterChannel, ReadyPrinterTakesEachByteInOrder) {
    ASSERT_EQ(openChannel(channelJobOf(pclDevice)), 0);
    sendString("AB\n\xff");
    sendString("");
    sendByte(0);
    EXPECT_EQ(port.printed, std::string("AB\n\xff", 4) + '\0');
    EXPECT_EQ(fakeConsole.errors, "");
}

// The prompt names one problem only, in the order time out, i/o error, not selected, out of paper:
// 0x29 has all four and asks with "timed out", 0x28 drops the first and asks with "i/o error".
TEST_F(PrinterChannel, EachProblemAsksWithItsReasonAndRetries) {
    struct Case {
        int status;
        const char* reason;
    };
    const Case cases[] = {
        {0x91, "timed out"},    {0x98, "i/o error"},   {kOffLine, "not selected"},
        {kPaperOut, "out of paper"}, {0x29, "timed out"}, {0x28, "i/o error"},
        {0xA0, "not selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        fakeConsole.errors.clear();
        fakeConsole.direct.clear();
        port.printed.clear();
        // One bad status, then the port falls back to its ready idle status, so the single 'y' is
        // enough to deliver the byte.
        port.then(c.status);
        fakeKeyboard.keys = {'y'};
        sendByte('x');
        std::string asked = prompt(c.reason);
        EXPECT_EQ(fakeConsole.errors, asked);
        EXPECT_EQ(fakeConsole.direct, erased(asked.size()));
        EXPECT_EQ(port.printed, "x");
    }
}

TEST_F(PrinterChannel, AnyKeyButNoErasesThePromptAndPollsAgain) {
    port.then(kOffLine, 3).then(kPrinterBusy, 2);
    fakeKeyboard.keys = {'\r', ' ', 'Y'};
    sendByte('x');
    std::string asked = prompt("not selected");
    EXPECT_EQ(fakeConsole.errors, asked + asked + asked);
    EXPECT_EQ(fakeConsole.direct, erased(asked.size()) + erased(asked.size()) + erased(asked.size()));
    EXPECT_EQ(fakeKeyboard.reads, 3);
    // Three off-line reads with a prompt each, two busy reads without one, and the ready read that
    // lets the byte go.
    EXPECT_EQ(port.statusReads, 6);
    EXPECT_EQ(port.printed, "x");
}

TEST_F(PrinterChannel, NoInEitherCaseStopsWithCodeZero) {
    for (int key : {'n', 'N'}) {
        SCOPED_TRACE(static_cast<char>(key));
        fakeConsole.errors.clear();
        port.then(kPaperOut);
        fakeKeyboard.keys = {key};
        EXPECT_EQ(EXIT_CODE_OF(sendByte('x')), 0);
        EXPECT_EQ(fakeConsole.errors, prompt("out of paper") + kClearLine);
        // A refusal clears the whole line through the error stream instead of erasing the prompt
        // with backspaces.
        EXPECT_EQ(fakeConsole.direct, "");
        EXPECT_EQ(port.printed, "");
    }
}

TEST_F(PrinterChannel, QuietModeStopsWithCodeZeroWithoutPromptOrKey) {
    writableSettings.verbosity = 0;
    port.then(kOffLine);
    fakeKeyboard.keys = {'y'};
    EXPECT_EQ(EXIT_CODE_OF(sendByte('x')), 0);
    EXPECT_EQ(fakeConsole.errors, kClearLine);
    EXPECT_EQ(fakeConsole.direct, "");
    EXPECT_EQ(fakeKeyboard.reads, 0);
    EXPECT_EQ(port.printed, "");
}

// The key that interrupts the busy wait is not taken as the answer: 'q' only brings up the prompt,
// and '\r' then answers it. Hence two reads for one prompt.
TEST_F(PrinterChannel, KeyWhileBusyIsConsumedAndAsksWithBusy) {
    port.then(kPrinterBusy, 5);
    fakeKeyboard.keys = {'q', '\r'};
    fakeKeyboard.pollsBeforeKey = 2;
    sendByte('x');
    std::string asked = prompt("busy");
    EXPECT_EQ(fakeConsole.errors, asked);
    EXPECT_EQ(fakeConsole.direct, erased(asked.size()));
    EXPECT_EQ(fakeKeyboard.reads, 2);
    EXPECT_EQ(port.printed, "x");
}

TEST_F(PrinterChannel, KeyWhileBusyThenNoStops) {
    // The printer never becomes ready here, so the key press is the only way out of the wait.
    port.idleStatus = kPrinterBusy;
    fakeKeyboard.keys = {'\r', 'N'};
    EXPECT_EQ(EXIT_CODE_OF(sendByte('x')), 0);
    EXPECT_EQ(fakeConsole.errors, prompt("busy") + kClearLine);
    EXPECT_EQ(port.printed, "");
}

TEST_F(PrinterChannel, KeyWhileBusyInQuietModeStopsWithoutPrompt) {
    writableSettings.verbosity = 0;
    port.idleStatus = kPrinterBusy;
    fakeKeyboard.keys = {'x'};
    EXPECT_EQ(EXIT_CODE_OF(sendByte('x')), 0);
    EXPECT_EQ(fakeConsole.errors, kClearLine);
    EXPECT_EQ(fakeKeyboard.reads, 1); // the key that was pressed, no answer
}

TEST_F(PrinterChannel, PrintResultWithAProblemEndsWithCodeOneUnretried) {
    struct Case {
        int result;
        int16_t verbosity;
        int exitCode; // -1: the byte was delivered
        const char* message;
    };
    const Case cases[] = {
        {0x20, 1, 1, "printer port 1, not selected, out of paper\n"},
        {0x91, 1, 1, "printer port 1, time out\n"},
        {0x98, 0, 1, ""},
        {kPrinterBusy, 1, -1, ""}, // busy after the byte is no problem
        {0xD0, 1, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        fakeConsole.errors.clear();
        port.statusReads = 0;
        writableSettings.verbosity = c.verbosity;
        port.printResults = {c.result};
        EXPECT_EQ(EXIT_CODE_OF(sendByte('x')), c.exitCode);
        EXPECT_EQ(fakeConsole.errors, c.message);
        EXPECT_EQ(port.statusReads, 1);
        EXPECT_EQ(fakeKeyboard.reads, 0);
    }
}

TEST_F(PrinterChannel, PromptCutsTheReasonAtTwentyCharacters) {
    fakeKeyboard.keys = {'y'};
    askPrinterRetry("a reason that is far too long");
    std::string asked = "*** printer a reason that is far, try again ? [y] ";
    // 12 characters before the reason, 20 of the reason and 18 after it. The erasure must match
    // this shortened length, not that of the full reason.
    EXPECT_EQ(asked.size(), 50u);
    EXPECT_EQ(fakeConsole.errors, asked);
    EXPECT_EQ(fakeConsole.direct, erased(50));
}

// ---- the busy ticker

std::string ticks(const std::string& letters) {
    // The backspace after each letter puts the next one in the same column.
    std::string shown;
    for (char c : letters) shown += std::string(1, c) + '\b';
    return shown;
}

TEST_F(PrinterChannel, TickerShowsOnThe10002ndBusyPollOfEachByte) {
    writableSettings.verbosity = 4;
    port.then(kPrinterBusy, 10001);
    sendByte('a');
    EXPECT_EQ(fakeConsole.errors, "");
    // The count starts again with every byte.
    port.then(kPrinterBusy, 10002);
    sendByte('b');
    EXPECT_EQ(fakeConsole.errors, ticks("p"));
    port.then(kPrinterBusy, 2 * 10002 - 1);
    sendByte('c');
    EXPECT_EQ(fakeConsole.errors, ticks("pr"));
    port.then(kPrinterBusy, 1);
    sendByte('d');
    EXPECT_EQ(fakeConsole.errors, ticks("pr"));
    EXPECT_EQ(port.printed, "abcd");
}

TEST_F(PrinterChannel, TickerWrapsAroundAndContinuesAcrossBytes) {
    writableSettings.verbosity = 5;
    for (int i = 0; i < 15; ++i) {
        port.then(kPrinterBusy, 10002);
        sendByte('x');
    }
    EXPECT_EQ(fakeConsole.errors, ticks("printer busy  p"));
    EXPECT_EQ(outputChannel.busyTickerIndex, 1);
}

TEST_F(PrinterChannel, TickerCountGoesOnAcrossARetryOfTheSameByte) {
    writableSettings.verbosity = 4;
    port.then(kPrinterBusy, 6000).then(kOffLine).then(kPrinterBusy, 4002);
    fakeKeyboard.keys = {'y'};
    fakeKeyboard.pollsBeforeKey = 1000000;
    sendByte('x');
    EXPECT_EQ(fakeConsole.errors, prompt("not selected") + ticks("p"));
}

TEST_F(PrinterChannel, NoTickerBelowVerbosityFourOrAwayFromATerminal) {
    for (bool terminal : {true, false}) {
        SCOPED_TRACE(terminal ? "terminal" : "no terminal");
        writableSettings.verbosity = terminal ? 3 : 4;
        fakeConsole.errorTerminal = terminal;
        port.then(kPrinterBusy, 3 * 10002);
        sendByte('x');
        EXPECT_EQ(fakeConsole.errors, "");
        EXPECT_EQ(outputChannel.busyTickerIndex, 0);
    }
    EXPECT_EQ(port.printed, "xx");
}

// ---- values

TEST(PrinterReady, NeedsSelectedAndNoProblemBit) {
    // Only bits 0x01, 0x08, 0x10 and 0x20 decide: of these, 0x10 must be set and the others clear.
    // 0xD6 passes although 0x02, 0x04 and 0x40 are set, and 0x10 and 0x50 pass although busy. 0x00
    // fails for want of 0x10, 0xFF because of its problem bits.
    const std::pair<int, bool> cases[] = {
        {0x90, true},  {0x10, true},  {0xD6, true},  {0x50, true}, {0x80, false},
        {0x11, false}, {0x18, false}, {0x30, false}, {0x00, false}, {0xFF, false},
    };
    for (auto [status, ready] : cases) {
        SCOPED_TRACE(status);
        EXPECT_EQ(printerReady(status), ready);
    }
}

} // namespace
