// The line reader on text input: line ends, NUL, tabs, backspaces and
// overstrikes, form feeds, the printable test, cutting and wrapping with the
// truncation statistics, and inputs no text file should be.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/settings.h"
#include "platform/text_file.h"
#include "support/input_source.h"
#include "support/text_lines.h"
#include "text/line_reader.h"

using namespace std::string_literals;

namespace {

// Byte strings go through the line reader, and what comes out is compared line by line as a
// ReadResult: the cells, the overstrikes as character@cell counted from 1, and the code that ended
// the line. That code is 10, 12 or 13 for the byte that ended it, or -1 at the end of the input. A
// test sets its options first, then opens the input, then reads; next() and readAll() fill the
// same line and strikes, so each read replaces the last. Tables cover the usual cases, and
// separate tests cover statistics, state left between inputs, random data and very long input.
class LineReaderTest : public InputTest {
  protected:
    TextLine line;
    OverstrikeList strikes;

    ReadResult next() { return readNextLine(line, strikes); }
    std::vector<ReadResult> readAll(std::size_t limit = 100) {
        return readLinesToTheEnd(line, strikes, limit);
    }
    // Holds once an input is used up or a new one is opened: no byte is kept back, and no wrapped
    // rest waits to become the next line.
    void expectClearState() {
        EXPECT_EQ(lineReaderState().lookahead, kNoLookahead);
        EXPECT_EQ(lineReaderState().continuationPending, 0);
    }
};

// No input is opened here, so this sees the state that the fixture alone leaves behind.
TEST_F(LineReaderTest, RunStartsOnStandardInputWithNothingToRead) {
    EXPECT_TRUE(reading.atEof);
    EXPECT_EQ(reading.inputStream, &standardInputFile);
}

// One input with the options it needs and every line it must give. configure() runs after the
// reset and before the input is opened, and the last expected line carries -1.
struct ReaderCase {
    const char* name;
    std::string input;
    void (*configure)();
    std::vector<ReadResult> lines;
};

void defaults() {}
void tabEight() {
    writableSettings.tabWidth = 8;
}
void tabTwenty() {
    writableSettings.tabWidth = 20;
}
// The text behind a form feed is dropped up to the LF, but its line still counts:
// "abc\fdef\nghi\n" gives abc, an empty line, then ghi. A CR does not stop the dropping.
void skipAfterFormFeed() {
    writableSettings.formFeedSkipsLine = true;
}
// Leaves wrapMode at its reset value, with which cells past the tenth are dropped and the rest of
// the line is read away. narrowWrap makes that rest the next line instead.
void narrowCut() {
    useColumns(10);
}
void narrowWrap() {
    useColumns(10);
    writableSettings.wrapMode = 1;
}
// No column limit applies, yet a line still ends at 512 cells, and what lies beyond them is cut,
// not wrapped.
void unlimited() {
    writableSettings.wrapMode = -1;
}
void postScriptFixed() {
    writableSettings.fontsShowEveryCode = false; // as PostScript's fonts
}
// The narrowest printable test: only codes 33 to 126 pass, while fixed pitch also lets 128 to 175
// and 225 through. A refused byte becomes a blank, so the cells behind it keep their places.
void postScriptProportional() {
    writableSettings.fontsShowEveryCode = false; // as PostScript's fonts
    writableSettings.proportional = true;
}
// Here the line is limited in dots, 13 to a column, so ten columns make 130. Blanks take 7 dots
// each: 17 of them come to 119, and the line ends there with fewer than 13 dots left, although an
// eighteenth would reach just 126.
void narrowProportional() {
    useColumns(10);
    writableSettings.proportional = true;
}

// The most cells one line can hold, whatever the options.
const std::string k512(512, 'a');

// An LF that is the last byte adds no empty line: the reader looks one byte past it and gives the
// line before it -1. A line filled to its limit is the exception, as in ExactWidthAtTheEnd, where
// it returns 10 and an empty line with -1 follows. A CR normally returns 10 like an LF; 13 appears
// just where a cut rest ended in CR. Tab stops stand every 3 cells unless a case changes them, so
// "a\tb" puts b in cell 4.
const ReaderCase kCases[] = {
    // Line ends.
    {"LinesEndAtLF", "abc\ndef\n", defaults, {{"abc", "", 10}, {"def", "", -1}}},
    {"LastLineWithoutLF", "abc", defaults, {{"abc", "", -1}}},
    {"EmptyInput", "", defaults, {{"", "", -1}}},
    {"EmptyLineBeforeTheEnd", "a\n\n", defaults, {{"a", "", 10}, {"", "", -1}}},
    {"LoneCREndsALine", "x\ry\n", defaults, {{"x", "", 10}, {"y", "", -1}}},
    {"CRLFIsOneLineEnd", "x\r\ny\r\n", defaults, {{"x", "", 10}, {"y", "", -1}}},
    {"CRCRLFIsOneLineEnd", "x\r\r\nz\n", defaults, {{"x", "", 10}, {"z", "", -1}}},
    {"CRNulLFIsOneLineEnd", "x\r\0\ny\n"s, defaults, {{"x", "", 10}, {"y", "", -1}}},
    {"LoneCRAtTheEnd", "x\r", defaults, {{"x", "", -1}}},
    // NUL never reaches a line.
    {"NulSkipped", "a\0b"s, defaults, {{"ab", "", -1}}},
    {"NulAroundLineEnds", "\0\0a\0\0\n\0b\0"s, defaults, {{"a", "", 10}, {"b", "", -1}}},
    // Tabs.
    {"TabToNextStop", "a\tb", defaults, {{"a  b", "", -1}}},
    {"TabAfterThreeCells", "abc\td", defaults, {{"abc   d", "", -1}}},
    {"TabInCellTwoAddsOnlyItsOwnCell", "ab\tc", defaults, {{"ab c", "", -1}}},
    {"TabWidthEight", "\tx", tabEight, {{"        x", "", -1}}},
    {"TabWiderThanAWord", "a\tb\n\t\tc", tabTwenty,
     {{"a" + std::string(19, ' ') + "b", "", 10}, {std::string(40, ' ') + "c", "", -1}}},
    // Backspace and DEL.
    {"Underline", "a\b_", defaults, {{"a", "_@1", -1}}},
    {"TwoOverstrikes", "ab\b\bcd", defaults, {{"ab", "c@1 d@2", -1}}},
    {"BackspaceAtLineStart", "\b\bx", defaults, {{"x", "", -1}}},
    {"BlankAppendedBehindCursor", "ab\b x", defaults, {{"ab ", "x@3", -1}}},
    {"DelIsABackspace", "a\x7f_", defaults, {{"a", "_@1", -1}}},
    {"TabAfterBackspaceAppendsAndKeepsCursorBack", "abc\b\b\ty", defaults, {{"abc   ", "y@5", -1}}},
    // Form feeds.
    {"FormFeedEndsLine", "abc\fdef\n", defaults, {{"abc", "", 12}, {"def", "", -1}}},
    {"FormFeedSkipsRestOfLine",
     "abc\fdef\nghi\n",
     skipAfterFormFeed,
     {{"abc", "", 12}, {"", "", 10}, {"ghi", "", -1}}},
    {"FormFeedSkipsUpToTheLastLF",
     "abc\fdef\n",
     skipAfterFormFeed,
     {{"abc", "", 12}, {"", "", -1}}},
    {"FormFeedSkipGoesPastCR",
     "a\fb\rc\nd",
     skipAfterFormFeed,
     {{"a", "", 12}, {"", "", 10}, {"d", "", -1}}},
    {"FormFeedAtTheEnd", "abc\f", defaults, {{"abc", "", -1}}},
    // Cutting.
    {"CutAtColumnWidth",
     "0123456789ABC\nnext\n",
     narrowCut,
     {{"0123456789", "", 10}, {"next", "", -1}}},
    {"CutRestEndingInCR",
     "0123456789AB\rnext",
     narrowCut,
     {{"0123456789", "", 13}, {"next", "", -1}}},
    {"CutRestEndingInCRNulLF",
     "0123456789AB\r\0\nnext"s,
     narrowCut,
     {{"0123456789", "", 13}, {"next", "", -1}}},
    {"CutRestEndingInFormFeed",
     "0123456789AB\fnext",
     narrowCut,
     {{"0123456789", "", 12}, {"next", "", -1}}},
    {"CutRestEndingInTheEnd", "0123456789AB", narrowCut, {{"0123456789", "", -1}}},
    {"ExactWidthThenLF", "0123456789\nnext", narrowCut, {{"0123456789", "", 10}, {"next", "", -1}}},
    {"ExactWidthAtTheEnd", "0123456789\n", narrowCut, {{"0123456789", "", 10}, {"", "", -1}}},
    {"TabCarriesPastTheLimit",
     "012345678\tX\n",
     [] {
         // A tab that starts inside the limit is expanded whole: from 9 cells it runs to the stop
         // at 16, six past the width of 10, and only the X behind it is cut.
         narrowCut();
         writableSettings.tabWidth = 8;
     },
     {{"012345678       ", "", 10}, {"", "", -1}}},
    // Wrapping.
    {"WrapContinuesRest", "0123456789ABC\n", narrowWrap, {{"0123456789", "", 10}, {"ABC", "", -1}}},
    {"WrapOfExactWidthAddsNoEmptyLine",
     "0123456789\nnext\n",
     narrowWrap,
     {{"0123456789", "", 10}, {"next", "", -1}}},
    {"WrapRestStartsTabStopsAfresh",
     "0123456789a\tb",
     narrowWrap,
     {{"0123456789", "", 10}, {"a  b", "", -1}}},
    {"WrapAfterAFullLineSkipsNulFirst",
     "0123456789\0AB\nnext"s,
     narrowWrap,
     {{"0123456789", "", 10}, {"AB", "", 10}, {"next", "", -1}}},
    {"WrapAfterAFullLineKeepsItsBackspace",
     "0123456789\b_\n",
     narrowWrap,
     {{"0123456789", "", 10}, {"_", "", -1}}},
    {"WrapTwice",
     "01234567890123456789\nx",
     narrowWrap,
     {{"0123456789", "", 10}, {"0123456789", "", 10}, {"x", "", -1}}},
    {"WrapAtTheEnd", "0123456789", narrowWrap, {{"0123456789", "", 10}, {"", "", -1}}},
    {"WrapRestOfOverstrikesEndsItsLine",
     "0123456789ab\b\b\nx",
     narrowWrap,
     {{"0123456789", "", 10}, {"ab", "", 10}, {"x", "", -1}}},
    // No limit but the 512 cells.
    {"UnlimitedCutsAt512Cells",
     std::string(600, 'a') + "\nb",
     unlimited,
     {{k512, "", 10}, {"b", "", -1}}},
    {"TabStopsAt512Cells",
     std::string(510, 'a') + "\tb\nc",
     [] {
         // 512 is itself a stop at this tab width, so the tab behind 510 cells adds 2 blanks and
         // fills the line exactly; the b no longer fits.
         unlimited();
         writableSettings.tabWidth = 8;
     },
     {{std::string(510, 'a') + "  ", "", 10}, {"c", "", -1}}},
    // Long lines, taken eight bytes at a time, at and around the width.
    {"LongLinesAroundTheWidth",
     "0123456789abcdefghi\n0123456789abcdefghij\n0123456789abcdefghijK\n",
     [] { useColumns(20); },
     {{"0123456789abcdefghi", "", 10},
      {"0123456789abcdefghij", "", 10},
      {"0123456789abcdefghij", "", 10},
      {"", "", -1}}},
    {"TabsBetweenLongRuns",
     "abcdefghij\tklmnopqrstuvwxyz\t.\n\t\tabcdefghijklmnop\n",
     defaults,
     {{"abcdefghij  klmnopqrstuvwxyz  .", "", 10}, {"      abcdefghijklmnop", "", -1}}},
    {"NulAndBackspaceInsideLongRuns",
     "abcdefghijkl\0mnopqrstu\nabcdefghijklmnop\b_qrstuvwx\n"s,
     defaults,
     {{"abcdefghijklmnopqrstu", "", 10}, {"abcdefghijklmnopqrstuvwx", "_@16", -1}}},
    {"WrapThenLongLines",
     "0123456789abcdefghijKLM\n\n0123456789abcdefghij\n",
     [] {
         // Twenty columns leave room for runs of eight bytes before the wrap, and the lines after
         // it show that reading goes on correctly once the rest, KLM, has been delivered.
         useColumns(20);
         writableSettings.wrapMode = 1;
     },
     {{"0123456789abcdefghij", "", 10},
      {"KLM", "", 10},
      {"", "", 10},
      {"0123456789abcdefghij", "", 10},
      {"", "", -1}}},
    {"TabsPastTheWidth",
     "a\t\t\t\t\t\t\tX\nab\t\t\t\t\tc\n",
     [] { useColumns(20); },
     {{"a" + std::string(20, ' '), "", 10}, {"ab" + std::string(13, ' ') + "c", "", -1}}},
    // The printable test.
    {"PclShowsEveryByte", "a\x01\xc8\x1b", defaults, {{"a\x01\xc8\x1b", "", -1}}},
    {"PostScriptBlanksByte200", "\xc8", postScriptFixed, {{" ", "", -1}}},
    {"PostScriptBlanksControlBytes",
     "a\x01\x1b"
     "b",
     postScriptFixed,
     {{"a  b", "", -1}}},
    {"PostScriptFixedRanges",
     "\x80\xaf\xe1\xb0\xe0\xe2",
     postScriptFixed,
     {{"\x80\xaf\xe1   ", "", -1}}},
    {"PostScriptDelStillBacksUp", "ab\x7f_", postScriptFixed, {{"ab", "_@2", -1}}},
    {"PostScriptProportionalBlanksHighBytes",
     "\x96\x80\xe1~",
     postScriptProportional,
     {{"   ~", "", -1}}},
    {"BlankNotTypedOverAfterBackspace", "\xc8\b\xc8", postScriptFixed, {{"  ", "", -1}}},
    // Proportional widths.
    {"ProportionalKeepsTwentyNarrowLetters",
     std::string(24, 'i') + "\n",
     narrowProportional,
     {{std::string(20, 'i'), "", 10}, {"", "", -1}}},
    {"ProportionalBlanksAreSevenDots",
     std::string(20, ' ') + "\n",
     narrowProportional,
     {{std::string(17, ' '), "", 10}, {"", "", -1}}},
};

// Each case the usual way and through the general reader alone: the short
// ways that plain lines take must deliver what the general reader does.
TEST_F(LineReaderTest, DeliversTheLinesOfEachCase) {
    // A difference in just one of the two passes tells which way of reading is at fault; the trace
    // names the pass.
    for (bool generalOnly : {false, true}) {
        for (const ReaderCase& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (generalOnly ? ", general reader only" : ""));
            // Cases share the global settings and the reader's state, so without this the options
            // of one case would carry over into the next.
            resetAllState();
            useGeneralReaderOnly(generalOnly);
            // Must come before configure(), so that a case which narrows the page replaces this
            // width with its own.
            writableSettings.columnWidthDots = static_cast<int16_t>(settings.columnWidth * 13);
            c.configure();
            openBytes(c.input);
            // The limit lies two above the expected count, so surplus lines show up as a
            // difference, and a reader that never reports the end cannot hang the test.
            EXPECT_EQ(readAll(c.lines.size() + 2), c.lines);
            expectClearState();
            // After the end every call gives an empty line and -1.
            EXPECT_EQ(next(), (ReadResult{"", "", -1}));
        }
    }
}

TEST_F(LineReaderTest, CallAfterTheEndStaysAtTheEnd) {
    openBytes("abc\ndef\n");
    EXPECT_EQ(next(), (ReadResult{"abc", "", 10}));
    EXPECT_EQ(next(), (ReadResult{"def", "", -1}));
    EXPECT_EQ(next(), (ReadResult{"", "", -1}));
    EXPECT_EQ(next(), (ReadResult{"", "", -1}));
}

TEST_F(LineReaderTest, CellsNeverHoldControlBytesOrDel) {
    std::string all;
    for (int code = 0; code < 256; ++code)
        all += static_cast<char>(code);
    writableSettings.inputOpenMode = "rb"; // so that Ctrl-Z does not end the data
    for (int ps = 0; ps < 2; ++ps) {
        SCOPED_TRACE(ps);
        writableSettings.fontsShowEveryCode = ps == 0;
        openBytes(all);
        // The line that carries -1 can hold text too, so it is checked before the loop stops.
        for (ReadResult r = next();; r = next()) {
            // A NUL among the cells would fail as well, because strchr finds the terminating NUL
            // of the list when asked for one.
            for (char c : r.text)
                EXPECT_EQ(std::strchr("\b\t\n\f\r\x7f", c), nullptr) << int(c);
            if (r.code < 0) break;
        }
    }
}

TEST_F(LineReaderTest, HighBytesFollowThePrintableTest) {
    std::string high;
    for (int code = 128; code < 256; ++code)
        high += static_cast<char>(code);
    // Variant 0 shows every code, 1 is the fixed-pitch test and 2 the proportional one.
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        writableSettings.fontsShowEveryCode = variant <= 0;
        writableSettings.proportional = static_cast<int16_t>(variant == 2);
        // The 128 cells would not fit a line of the default width; without a limit they arrive as
        // one line, where code stands at index code - 128.
        writableSettings.wrapMode = -1;
        openBytes(high);
        ReadResult r = next();
        // Has to stop the test on failure, since the loop below indexes the text up to 127.
        ASSERT_EQ(r.text.size(), 128u);
        for (int code = 128; code < 256; ++code) {
            // Where char is signed these bytes are negative and would never equal their code
            // without the cast.
            unsigned char cell = static_cast<unsigned char>(r.text[code - 128]);
            EXPECT_EQ(cell, psPrintable(code) ? code : ' ') << code;
        }
    }
}

// The ranges written out once more, independently of the reader's tables.
TEST(PsPrintable, PassesWhatEachBackEndCanShow) {
    // This test has no fixture to set up the global settings, so it starts from the defaults and
    // puts them back at its end for the tests that follow.
    writableSettings = PrintSettings{};
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        writableSettings.fontsShowEveryCode = true;
        writableSettings.proportional = false;
        EXPECT_TRUE(psPrintable(code));
        writableSettings.proportional = true;
        EXPECT_TRUE(psPrintable(code));
        writableSettings.fontsShowEveryCode = false; // as PostScript's fonts
        // The blank, 32, counts as not printable in both ranges. That changes nothing in a line,
        // because a refused code is replaced by a blank anyway.
        EXPECT_EQ(psPrintable(code), code >= 33 && code <= 126);
        writableSettings.proportional = false;
        EXPECT_EQ(psPrintable(code), (code >= 33 && code <= 175) || code == 225);
    }
    writableSettings = PrintSettings{};
}

TEST_F(LineReaderTest, OverstrikeListHoldsAtMost511Entries) {
    std::string input = "a";
    // Each round steps back onto the a and strikes it over in cell 1, 89 times more than the list
    // can hold.
    for (int i = 0; i < 600; ++i)
        input += "\bx";
    input += "b\n";
    openBytes(input);
    ReadResult r = next();
    // The cursor went on past every dropped overstrike, so b is appended.
    EXPECT_EQ(r.text, "ab");
    EXPECT_EQ(std::strlen(strikes.overstrikeChars), 511u);
    for (int i = 0; i < 511; ++i) {
        ASSERT_EQ(strikes.overstrikeChars[i], 'x');
        ASSERT_EQ(strikes.overstrikeCells[i], 1);
    }
    EXPECT_EQ(r.code, -1);
}

// Three backspaces lead to cell 1, so _ . _ strike cells 1 to 3; two more lead back from behind
// cell 3 to cell 2 for the last _. The list keeps the order of typing and is not sorted by cell,
// hence @2 after @3.
TEST_F(LineReaderTest, OverstrikesFollowTheirCellsInReadingOrder) {
    openBytes("abc\b\b\b_._\b\b_\n");
    EXPECT_EQ(next(), (ReadResult{"abc", "_@1 .@2 _@3 _@2", -1}));
}

// The input is read at ten columns. longest is the full length in cells of the longest cut line,
// kept part included, and stays 0 when no line counts as cut.
struct StatisticsCase {
    const char* name;
    std::string input;
    int wrapMode;
    int32_t truncated;
    int32_t longest;
};

// Lengths are counted after expansion: three tabs give 9 cells and 0123XYZ seven more, so 16. NULs
// add nothing, which makes "0123456789A\0\0B" 12 cells long.
TEST_F(LineReaderTest, CountsOnlyCutRestsThatHoldMoreThanBlanks) {
    const StatisticsCase cases[] = {
        {"TenDigitsThenABC", "0123456789ABC\nnext\n", 0, 1, 13},
        {"BlanksOnlyRest", "0123456789   \nnext\n", 0, 0, 0},
        {"BlanksAndTabsRest", "0123456789 \t \nnext\n", 0, 0, 0},
        {"TabsCountExpanded", "\t\t\t0123XYZ\n", 0, 1, 16},
        {"NulNotCounted", "0123456789A\0\0B\n"s, 0, 1, 12},
        {"RestEndingAtTheEnd", "0123456789ABC", 0, 1, 13},
        {"NotCountedWhenWrapping", "0123456789ABC\n", 1, 0, 0},
        {"NotCountedWithoutLimit", std::string(600, 'a') + "\n", -1, 0, 0},
    };
    for (const StatisticsCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetAllState();
        useColumns(10);
        writableSettings.wrapMode = static_cast<int16_t>(c.wrapMode);
        // The reader takes the line number from here and does not count itself. A number other
        // than 0 shows whether it was recorded at all.
        reading.prescanLineNo = 7;
        openBytes(c.input);
        readAll();
        EXPECT_EQ(reading.truncatedLines, c.truncated);
        EXPECT_EQ(reading.longestLineLength, c.longest);
        EXPECT_EQ(reading.longestLineNo, c.truncated > 0 ? 7 : 0);
    }
}

TEST_F(LineReaderTest, LongestLineKeepsTheFirstOfTheGreatestLength) {
    useColumns(10);
    openBytes("0123456789ABC\n0123456789AB\n0123456789ABCDE\n0123456789ABCDE\n");
    for (int32_t lineNo = 1; lineNo <= 4; ++lineNo) {
        reading.prescanLineNo = lineNo;
        next();
    }
    EXPECT_EQ(reading.truncatedLines, 4);
    EXPECT_EQ(reading.longestLineLength, 15);
    EXPECT_EQ(reading.longestLineNo, 3);
}

TEST_F(LineReaderTest, OpeningAnInputForgetsLookaheadAndContinuation) {
    useColumns(10);
    writableSettings.wrapMode = 1;
    openBytes("0123456789ABC\n");
    EXPECT_EQ(next(), (ReadResult{"0123456789", "", 10}));
    // With ten cells filled, the reader has already taken the A to see whether the line goes on.
    // It must keep that byte for the next call, or the rest would begin with B.
    EXPECT_EQ(lineReaderState().continuationPending, 1);
    EXPECT_EQ(lineReaderState().lookahead, 'A');
    openBytes("\nxyz\n");
    expectClearState();
    // Without the reset the LF would be dropped as the end of a wrapped rest.
    EXPECT_EQ(next(), (ReadResult{"", "", 10}));
    EXPECT_EQ(next(), (ReadResult{"xyz", "", -1}));
}

// When not asked, 0x1a inside the data is an ordinary cell in both open modes. When asked, it and
// everything behind it is gone, so ab becomes the last line although an LF follows later.
TEST_F(LineReaderTest, CtrlZEndsTheInputOnlyWhenAsked) {
    for (const char* mode : {"r", "rb"}) {
        SCOPED_TRACE(mode);
        writableSettings.inputOpenMode = mode;
        writableSettings.ctrlZEndsFile = false;
        openBytes("ab\x1a"
                  "cd\nef");
        EXPECT_EQ(next(), (ReadResult{"ab\x1a"
                                      "cd",
                                      "", 10}));
        EXPECT_EQ(next(), (ReadResult{"ef", "", -1}));
        writableSettings.ctrlZEndsFile = true;
        openBytes("ab\x1a"
                  "cd\nef");
        EXPECT_EQ(next(), (ReadResult{"ab", "", -1}));
        expectClearState();
    }
    // The old end-of-file mark, the last byte, is no character of a text.
    writableSettings.inputOpenMode = "r";
    writableSettings.ctrlZEndsFile = false;
    // With the mark dropped, the LF is the last byte, so ab already carries -1 and no line holding
    // 0x1a follows.
    openBytes("ab\n\x1a");
    EXPECT_EQ(next(), (ReadResult{"ab", "", -1}));
}

TEST_F(LineReaderTest, BinaryDataReadAsTextKeepsEveryInvariant) {
    // The fixed seed gives the same megabyte on each run, so a failure can be repeated.
    std::mt19937 random(5);
    std::string data(1 << 20, '\0');
    for (char& c : data)
        c = static_cast<char>(random() & 0xff);
    // A Ctrl-Z that is the last byte is dropped from a text stream.
    if (data.back() == '\x1a') data.back() = 'z';
    // The variants pair the options: wrapMode runs from -1 to 2, the odd ones have fonts that show
    // fewer codes, variant 2 is proportional, and variant 3 is 500 columns wide, close to the 512
    // cells a line can hold.
    for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE(variant);
        resetAllState();
        useColumns(variant == 3 ? 500 : 80);
        writableSettings.fontsShowEveryCode = (variant & 1) == 0;
        writableSettings.proportional = static_cast<int16_t>(variant == 2);
        writableSettings.wrapMode = static_cast<int16_t>(variant - 1);
        openBytes(data);
        std::size_t calls = 0;
        for (;; ++calls) {
            // Fills the list with leftovers before each call, so that a list the reader forgot to
            // terminate, even an empty one, gives a wrong count below.
            std::memset(strikes.overstrikeChars, 'Z', sizeof strikes.overstrikeChars);
            int16_t code = readLine(line, strikes);
            std::size_t length = std::strlen(line.text);
            ASSERT_LE(length, 512u);
            std::size_t entries = std::strlen(strikes.overstrikeChars);
            ASSERT_LE(entries, 511u);
            for (std::size_t i = 0; i < entries; ++i) {
                // Cells count from 1 and must lie inside the line; whoever prints the strikes
                // relies on finding a cell under each.
                ASSERT_GE(strikes.overstrikeCells[i], 1);
                ASSERT_LE(static_cast<std::size_t>(strikes.overstrikeCells[i]), length);
            }
            for (std::size_t i = 0; i < length; ++i) {
                int cell = static_cast<unsigned char>(line.text[i]);
                ASSERT_TRUE(cell == ' ' || psPrintable(cell)) << cell;
            }
            ASSERT_TRUE(code == -1 || code == 10 || code == 12 || code == 13) << code;
            if (code < 0) break;
            // A call that uses up no input would otherwise repeat for ever; there cannot be more
            // lines than bytes.
            ASSERT_LT(calls, data.size());
        }
        expectClearState();
    }
}

// Plain lines, a tab, an empty line and a NUL with their LFs on either side
// of the end of the input buffer read as they do anywhere else, and the last
// line is the last whether an LF ends it or not (the buffer holds bytes of
// the block before past the input's end).
TEST_F(LineReaderTest, LinesAtTheEndOfTheBufferReadAsAnywhere) {
    const std::string pad = std::string(60, 'p') + "\n";
    const std::vector<ReadResult> tailLines = {
        {"xyzw", "", 10}, {"ab c", "", 10}, {"", "", 10}, {"end", "", -1}};
    for (const std::string& tail : {"xyz\0w\nab\tc\n\nend"s, "xyz\0w\nab\tc\n\nend\n"s})
    for (std::size_t before = kInputBufferSize - 14; before <= kInputBufferSize + 2; ++before) {
        SCOPED_TRACE(testing::Message() << "tail at " << before << ", " << tail.size() << " bytes");
        std::string input;
        std::vector<ReadResult> expected;
        // Stops with 10 to 70 bytes still to fill, since each pad takes 61. The line of q
        // therefore has 9 to 69 letters: the subtraction below cannot wrap around, and the line is
        // never cut.
        while (before - input.size() > 70) {
            input += pad;
            expected.push_back({pad.substr(0, 60), "", 10});
        }
        const std::size_t last = before - input.size() - 1;
        input += std::string(last, 'q') + "\n";
        expected.push_back({std::string(last, 'q'), "", 10});
        input += tail;
        expected.insert(expected.end(), tailLines.begin(), tailLines.end());
        resetAllState();
        writableSettings.columnWidthDots = static_cast<int16_t>(settings.columnWidth * 13);
        openBytes(input);
        EXPECT_EQ(readAll(expected.size() + 2), expected);
    }
}

// A NUL counts for nothing even when there is nothing else, so the result equals that of an empty
// input.
TEST_F(LineReaderTest, NulOnlyInputIsOneEmptyLine) {
    openBytes(std::string(1 << 20, '\0'));
    EXPECT_EQ(readAll(), (std::vector<ReadResult>{{"", "", -1}}));
}

// A single line of a gigabyte streamed through a pipe: cut at the width,
// counted whole, and read in constant memory.
TEST_F(LineReaderTest, GigabyteLineIsCutInConstantMemory) {
    constexpr long long kLineBytes = 1LL << 30;
    PipeSource source([](int fd) {
        std::string block(1 << 16, 'a');
        // Sends 16384 blocks of 64 KiB and gives up quietly when the reading end is gone, as after
        // a failed assertion.
        for (long long sent = 0; sent < kLineBytes; sent += static_cast<long long>(block.size()))
            if (!writeAll(fd, block.data(), block.size())) return;
        writeAll(fd, "\nend\n", 5);
    });
    ASSERT_TRUE(openInputStream(source.path()));
    // Taken before the first read, so the growth includes whatever reading allocates. 4096 KiB are
    // allowed, against the 1048576 KiB of the line.
    long before = residentKiB();
    EXPECT_EQ(next(), (ReadResult{std::string(80, 'a'), "", 10}));
    EXPECT_EQ(next(), (ReadResult{"end", "", -1}));
    EXPECT_LT(residentKiB() - before, 4096);
    EXPECT_EQ(reading.truncatedLines, 1);
    // The dropped cells are counted too, though 80 are kept; 2^30 still fits a signed 32-bit
    // number.
    EXPECT_EQ(reading.longestLineLength, kLineBytes);
}

TEST_F(LineReaderTest, StandardInputReadsTextConventions) {
    std::string path = dir.write("stdin.txt", "a\r\nb\x1a"
                                              "c\n");
    InputFile* file = openInputFile(path.c_str(), true);
    ASSERT_NE(file, nullptr);
    const int savedFd = standardInputFile.fd;
    // Lends the file's descriptor to the global standard input. Nothing is changed before the
    // assertion above, so a failed open leaves nothing to restore.
    standardInputFile.fd = file->fd;
    useStandardInputStream();
    EXPECT_EQ(readAll(), (std::vector<ReadResult>{{"a", "", 10}, {"b\x1a"
                                                                  "c",
                                                                  "", -1}}));
    // Comes before the close, so that the global never holds a closed descriptor; a failed EXPECT
    // does not leave the test early and still gets here.
    standardInputFile.fd = savedFd;
    closeInputFile(file);
}

} // namespace
