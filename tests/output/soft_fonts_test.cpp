/*
 * Downloads font sets and checks two records together: the bytes that reach the captured job and
 * the messages that reach the console. The recording console reads the job's size as each message
 * arrives, so a test can tell after which byte a progress text was written. The fixture installs
 * that console and starts the capture before the test body runs; a test then chooses verbosity or
 * orientation in the writable settings, downloads a set and compares. Tests that download several
 * sets empty the job between rounds, because the recorded sizes count from its start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/settings.h"
#include "output/output_channel.h"
#include "output/soft_fonts.h"
#include "platform/console.h"
#include "support/captured_job.h"
#include "support/fakes.h"
#include "support/readable_bytes.h"

namespace {

// Notes, for every message, how many job bytes had been sent before it.
class TimedConsole final : public Console {
  public:
    explicit TimedConsole(const CapturedJob& sink) : sink_(sink) {}
    struct Write {
        std::size_t bytesSent;
        std::string text;
    };
    std::vector<Write> writes;
    std::string errors() const {
        std::string all;
        for (const Write& w : writes)
            all += w.text;
        return all;
    }
    // The text is copied into a string because a view may point into a buffer that its caller
    // reuses for the next message.
    void writeError(std::string_view text) override {
        writes.push_back({sink_.size(), std::string(text)});
    }
    // Reports a failure without stopping the test, so a download that wrote to the console
    // directly is caught in every test of this fixture.
    void writeDirect(char) override { ADD_FAILURE() << "direct console output"; }
    bool directIsTerminal() override { return false; }
    bool terminal = true;
    bool errorIsTerminal() override { return terminal; }

  private:
    const CapturedJob& sink_;
};

// Return to the first column, overwrite 79 columns with blanks, return again. On a line of 80
// columns the blanks stop short of the last one, so the cursor does not wrap.
const std::string kClearLine = "\r" + std::string(79, ' ') + "\r";

class SoftFonts : public ProgramTest {
  protected:
    // Must stay declared before the console, which binds a reference to it when it is constructed.
    CapturedJob sink;
    TimedConsole timed{sink};
    void SetUp() override {
        ProgramTest::SetUp();
        // Comes after the base class's set-up, so this console is the one in force when the test
        // body runs.
        setConsole(&timed);
        sink.start();
    }
    // A stream of the given length whose bytes tell their position.
    static std::string stream(std::size_t length) {
        std::string bytes(length, '\0');
        // Since 7 is odd, 256 neighbouring bytes all differ: byte 0 is 1, byte 1 is 8, and 1 comes
        // back only at byte 256. A dropped, doubled or swapped byte therefore changes the
        // comparison.
        for (std::size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<char>(i * 7 + 1);
        return bytes;
    }
    // The set holds the string's own data pointer, so the string must outlive it. The tests keep
    // each stream in a named local for this reason.
    static FontSet setOf(const std::string& bytes) {
        return {"test", reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
    }
};

TEST_F(SoftFonts, DownloadSendsEveryByteAndIsSilentUpToVerbosityTwo) {
    const std::string bytes = stream(20295);
    for (int16_t verbosity : {0, 1, 2}) {
        SCOPED_TRACE("verbosity " + std::to_string(verbosity));
        writableSettings.verbosity = verbosity;
        sink.clear();
        downloadFontSet(setOf(bytes));
        EXPECT_TRUE(sink == bytes);
        // The messages are not cleared between rounds, as none may appear at any of the three
        // levels.
        EXPECT_TRUE(timed.writes.empty()) << timed.errors();
    }
}

TEST_F(SoftFonts, VerbosityThreeNamesTheSetAndClearsTheLineAfterTheLastByte) {
    const std::string bytes = stream(20295);
    writableSettings.verbosity = 3;
    downloadFontSet(setOf(bytes));
    // An assertion that stops the test, because the lines below index both messages.
    ASSERT_EQ(timed.writes.size(), 2u) << readable(timed.errors());
    EXPECT_EQ(timed.writes[0].text, "downloading test: ");
    EXPECT_EQ(timed.writes[0].bytesSent, 0u);
    EXPECT_EQ(timed.writes[1].text, kClearLine);
    EXPECT_EQ(timed.writes[1].bytesSent, bytes.size());
}

// At verbosity 4 the percentage k is written after byte 2 + k * step, where
// step is the length / 100, the remainder dropped (a step of 0 acting as 1).
TEST_F(SoftFonts, VerbosityFourCountsThePercentageByTheStep) {
    struct Case {
        std::size_t length;
        std::size_t step;
        int last; // the last percentage shown
    } cases[] = {
        {20295, 202, 100}, // the stored portrait set's length
        {23281, 232, 100}, // the stored landscape set's length
        {20200, 202, 99},  // 100 would be due after byte 20202
        {250, 2, 124},     // short streams outrun 100
        {99, 0, 97},       // step 0: after every byte from the second
        {1, 0, -1},        // nothing after the only byte
    };
    // Two cases traced: 250 bytes give step 2, so percentage 124 falls after byte 2 + 124 * 2 =
    // 250, the very last; 99 bytes give step 0, counted as 1, so 97 falls after byte 99.
    writableSettings.verbosity = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        sink.clear();
        timed.writes.clear();
        const std::string bytes = stream(c.length);
        downloadFontSet(setOf(bytes));
        EXPECT_TRUE(sink == bytes);
        // The percentages run from 0 to the last one, and the opening text and the erasing text
        // add two. With a last percentage of -1 only those two remain.
        ASSERT_EQ(timed.writes.size(), static_cast<std::size_t>(c.last + 1) + 2);
        EXPECT_EQ(timed.writes.front().text, "downloading test: ");
        EXPECT_EQ(timed.writes.back().text, kClearLine);
        for (int k = 0; k <= c.last; ++k) {
            const TimedConsole::Write& w = timed.writes[static_cast<std::size_t>(k) + 1];
            char expected[16];
            // The three backspaces move the cursor back over a two-digit number and its sign, so
            // the next percentage overwrites it.
            std::snprintf(expected, sizeof expected, "%2d%%\b\b\b", k);
            ASSERT_EQ(w.text, expected) << "percentage " << k;
            ASSERT_EQ(w.bytesSent,
                      2 + static_cast<std::size_t>(k) * std::max<std::size_t>(c.step, 1))
                << "percentage " << k;
        }
    }
}

TEST_F(SoftFonts, PercentagesAreRightAlignedInTwoPlaces) {
    const std::string bytes = stream(20295);
    writableSettings.verbosity = 4;
    downloadFontSet(setOf(bytes));
    const std::string all = timed.errors();
    // The opening text has 18 characters and each percentage with its backspaces 6, which makes
    // 30.
    EXPECT_EQ(all.substr(0, 30), "downloading test:  0%\b\b\b 1%\b\b\b");
    EXPECT_NE(all.find(" 9%\b\b\b10%\b\b\b"), std::string::npos);
    // Counted from the end: 6 characters for 99, 7 for 100 with its extra digit, then the erasing
    // text.
    EXPECT_EQ(all.substr(all.size() - 6 - 7 - kClearLine.size()),
              "99%\b\b\b100%\b\b\b" + kClearLine);
}

TEST_F(SoftFonts, PercentageIsLeftOutWhenMessagesGoToNoTerminal) {
    const std::string bytes = stream(20295);
    timed.terminal = false;
    writableSettings.verbosity = 4;
    downloadFontSet(setOf(bytes));
    EXPECT_TRUE(sink == bytes);
    // The line stays in the log, ended, instead of being erased.
    EXPECT_EQ(timed.errors(), "downloading test: \n");
}

TEST_F(SoftFonts, DownloadFontsChoosesTheSetByOrientation) {
    writableSettings.verbosity = 3;
    struct Case {
        char orientation;
        const FontSet& set;
        const char* name;
    } cases[] = {{'p', portraitFontSet, "p6pt"},
                 {'x', portraitFontSet, "p6pt"},
                 {'l', landscapeFontSet, "l6pt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("orientation ") + c.orientation);
        sink.clear();
        timed.writes.clear();
        writableSettings.orientation = c.orientation;
        downloadFonts();
        EXPECT_EQ(sink.size(), c.set.length);
        // An empty set is judged by its size alone, without handing its byte pointer to the
        // comparison.
        EXPECT_TRUE(c.set.length == 0 ||
                    sink.compare(0, std::string::npos, reinterpret_cast<const char*>(c.set.bytes),
                                 c.set.length) == 0);
        EXPECT_EQ(timed.errors(), std::string("downloading ") + c.name + ": " + kClearLine);
    }
}

// The stored sets: every percentage from 0 to 100 shown once, the last one
// before the end of the stream.
TEST_F(SoftFonts, StoredSetsShowEveryPercentageFromZeroToHundred) {
    writableSettings.verbosity = 4;
    for (char orientation : {'p', 'l'}) {
        SCOPED_TRACE(std::string("orientation ") + orientation);
        sink.clear();
        timed.writes.clear();
        writableSettings.orientation = orientation;
        downloadFonts();
        const FontSet& set = orientation == 'l' ? landscapeFontSet : portraitFontSet;
        ASSERT_EQ(sink.size(), set.length);
        ASSERT_EQ(timed.writes.size(), 101u + 2);
        const std::size_t step = set.length / 100;
        EXPECT_EQ(timed.writes[101].text, "100%\b\b\b");
        EXPECT_EQ(timed.writes[101].bytesSent, 2 + 100 * step);
        // True only while the length leaves a remainder above 2 when divided by 100: 20295 leaves
        // 95, so 100 appears after byte 20202, ahead of the end.
        EXPECT_LT(timed.writes[101].bytesSent, set.length);
        EXPECT_EQ(timed.writes[102].bytesSent, set.length);
    }
}

} // namespace
