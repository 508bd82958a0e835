// The line reader on input read through the character decoder (-C): the
// cells it makes are what tabs, cutting, wrapping, overstrikes and the
// truncation counts see; decoded control-code symbols are cells, the raw
// control bytes keep their meaning; sequences split by the input buffer and
// the look-ahead of `auto` across it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "platform/text_file.h"
#include "support/input_source.h"
#include "support/text_lines.h"
#include "text/char_decoder.h"
#include "text/line_reader.h"

using namespace std::string_literals;

namespace {

void useSet(CharSet set) {
    writableSettings.charSetGiven = true;
    writableSettings.charSet = set;
}

class DecodingReaderTest : public InputTest {
  protected:
    TextLine line;
    OverstrikeList strikes;

    std::vector<ReadResult> readAll(std::size_t limit = 100) {
        return readLinesToTheEnd(line, strikes, limit);
    }
    // A fresh start for the next case of a loop, reading in the set.
    void startCase(CharSet set) {
        resetAllState();
        writableSettings.columnWidthDots = static_cast<int16_t>(settings.columnWidth * 13);
        useSet(set);
    }
    const CharDecoder& decoder() const { return lineReaderState().decoder; }
};

// The input is a std::string so that it can hold NUL bytes. configure runs after startCase and
// before the input is opened; defaults stands for no further settings.
struct DecodingCase {
    const char* name;
    CharSet set;
    std::string input;
    void (*configure)();
    std::vector<ReadResult> lines;
};

void defaults() {}
void ctrlZEnds() {
    writableSettings.ctrlZEndsFile = true;
}
void narrowCut() {
    useColumns(2);
}
void narrowWrap() {
    useColumns(2);
    writableSettings.wrapMode = 1;
}
void narrowProportional() {
    useColumns(10);
    writableSettings.proportional = true;
}
void postScript() {
    writableSettings.fontsShowEveryCode = false; // as PostScript's fonts
}
// A set that came from the locale, not from -C: PostScript keeps its own
// fonts, which show fewer codes.
void postScriptOwnFonts() {
    writableSettings.fontsShowEveryCode = false; // as PostScript's fonts
    writableSettings.charSetGiven = false;
}

const DecodingCase kDecodingCases[] = {
    {"AccentsAndBoxDrawing",
     CharSet::Utf8,
     "Grüße ├─│└\n",
     defaults,
     {{"Gr\x81\xe1"
       "e \xc3\xc4\xb3\xc0",
       "", -1}}},
    {"ControlSymbolsAreCells",
     CharSet::Utf8,
     "a◘○◙♀♪b\nc",
     defaults,
     {{"a\x08\x09\x0a\x0c\x0d"
       "b",
       "", 10},
      {"c", "", -1}}},
    {"ArrowIsNoCtrlZ",
     CharSet::Utf8,
     "a→b",
     ctrlZEnds,
     {{"a\x1a"
       "b",
       "", -1}}},
    {"RawControlsKeepTheirMeaning",
     CharSet::Utf8,
     "é\tb\bc\fd\x1a"
     "e",
     ctrlZEnds,
     {{"\x82  b", "c@4", 12}, {"d", "", -1}}},
    {"MarkJoinsTheLetter", CharSet::Utf8, "e\xcc\x81x", defaults, {{"\x82x", "", -1}}},
    {"MarkWithoutComposedLetterIsDropped", CharSet::Utf8, "q\xcc\x81x", defaults, {{"qx", "", -1}}},
    {"MarkJoinsAnOverstrike", CharSet::Utf8, "a\be\xcc\x81", defaults, {{"a", "\x82@1", -1}}},
    {"WideCharactersTakeTwoCells", CharSet::Utf8, "漢x😀y", defaults, {{"\xfe x\xfe y", "", -1}}},
    {"InvalidBytesKeepTheirSuccessor",
     CharSet::Utf8,
     "a\xff"
     "b\xe2\x94"
     "c\xe2\x94",
     defaults,
     {{"a\xfe"
       "b\xfe\xfe"
       "c\xfe\xfe",
       "", -1}}},
    {"NulCannotJoinAHalvedSequence",
     CharSet::Utf8,
     "\xc3\0\xa9"s,
     defaults,
     {{"\xfe\xfe", "", -1}}},
    {"ByteOrderMarkDropped", CharSet::Utf8, "\xef\xbb\xbfx", defaults, {{"x", "", -1}}},
    {"Latin1WithWindowsCharacters",
     CharSet::Latin1,
     "\xe9\x80\x93\xa0!",
     defaults,
     {{"\x82\xfe\" !", "", -1}}},
    {"AutoReadsUtf8", CharSet::Auto, "abc\né", defaults, {{"abc", "", 10}, {"\x82", "", -1}}},
    {"AutoToleratesAStrayByte", CharSet::Auto, "é\xffé", defaults, {{"\x82\xfe\x82", "", -1}}},
    {"AutoReadsLatin1",
     CharSet::Auto,
     "abc\n\x82\xff\xc3\xa9",
     defaults,
     {{"abc", "", 10},
      {"'\x98"
       "A\xfe",
       "", -1}}},
    {"AutoReadsTheCodePageDrawing",
     CharSet::Auto,
     "\xc4\xc4\xc4\xb4",
     defaults,
     {{"\xc4\xc4\xc4\xb4", "", -1}}},
    {"LocaleSetOnPostScriptBlanksWhatItsFontsCannotShow",
     CharSet::Auto,
     "│é\x01",
     postScriptOwnFonts,
     {{" \x82 ", "", -1}}},
    {"LocaleLatin1OnPostScript",
     CharSet::Auto,
     "\xe9\xa9x",
     postScriptOwnFonts,
     {{"\x82 x", "", -1}}},
    {"CutCountsCells", CharSet::Utf8, "ééé\nz", narrowCut, {{"\x82\x82", "", 10}, {"z", "", -1}}},
    {"MarkAfterAFullLineJoins",
     CharSet::Utf8,
     "ae\xcc\x81\nz",
     narrowCut,
     {{"a\x82", "", 10}, {"z", "", -1}}},
    {"WrapKeepsBothCellsOfAWideCharacter",
     CharSet::Utf8,
     "a漢b",
     narrowWrap,
     {{"a\xfe", "", 10}, {" b", "", 10}, {"", "", -1}}},
    {"ProportionalCellsOfTheCodePageAre13Dots",
     CharSet::Utf8,
     "éééééééééééé",
     narrowProportional,
     {{std::string(10, '\x82'), "", -1}}},
    {"PostScriptShowsTheWholeRepertoire", CharSet::Utf8, "☺│", postScript, {{"\x01\xb3", "", -1}}},
    {"PostScriptCodePageKeepsTheBytes",
     CharSet::Cp437,
     "\x01\xb3\xdb",
     postScript,
     {{"\x01\xb3\xdb", "", -1}}},
};

TEST_F(DecodingReaderTest, DeliversTheCellsOfEachCase) {
    for (const DecodingCase& c : kDecodingCases) {
        SCOPED_TRACE(c.name);
        startCase(c.set);
        c.configure();
        openBytes(c.input);
        // Asking for two lines more than expected lets surplus lines show up as a mismatch, yet
        // keeps the read short.
        EXPECT_EQ(readAll(c.lines.size() + 2), c.lines);
    }
}

TEST_F(DecodingReaderTest, CountsCutRestsInCellsAndNotTheirMarks) {
    useSet(CharSet::Utf8);
    useColumns(2);
    openBytes("ae\xcc\x81\nééééé\n");
    readAll();
    EXPECT_EQ(reading.truncatedLines, 1);
    EXPECT_EQ(reading.longestLineLength, 5);
    EXPECT_EQ(reading.longestLineNo, reading.prescanLineNo);
}

TEST_F(DecodingReaderTest, CountsReplacementsAndInvalidBytesPerInput) {
    useSet(CharSet::Utf8);
    openBytes("漢\xff\xfe€x\n");
    readAll();
    EXPECT_EQ(decoder().replacedChars, 2); // 漢 and €
    EXPECT_EQ(decoder().invalidBytes, 2);
    openBytes("plain\n");
    // The counters are back at 0 as soon as the new input is open, before a line of it is read.
    EXPECT_EQ(decoder().replacedChars, 0);
    EXPECT_EQ(decoder().invalidBytes, 0);
}

// Lines of 80 bytes up to 15 bytes before the buffer's end, then one short
// line, so that the next bytes straddle the first refill.
std::string upToBufferEnd(std::size_t before) {
    std::string text;
    // Whole lines are added while they fit, and the line of y takes the rest less its LF. The text
    // then ends `before` bytes ahead of the buffer's end, and the next character starts there.
    while (text.size() + 80 <= kInputBufferSize - before)
        text += std::string(79, 'x') + "\n";
    text += std::string(kInputBufferSize - before - text.size() - 1, 'y') + "\n";
    return text;
}

TEST_F(DecodingReaderTest, DecodesSequencesSplitByTheInputBuffer) {
    for (const CharSet set : {CharSet::Utf8, CharSet::Auto}) {
        // The emoji is four bytes long in UTF-8, so 1, 2 and 3 bytes before the end cover each
        // place where the buffer can split it.
        for (std::size_t before = 1; before <= 3; ++before) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(set) << " " << before);
            startCase(set);
            openBytes(upToBufferEnd(before) + "😀é\n");
            const std::vector<ReadResult> lines = readAll(1000);
            // The emoji gives 0xfe and the blank of its second cell, and é gives 0x82. A sequence
            // torn at the refill would show up as invalid bytes.
            EXPECT_EQ(lines.back(), (ReadResult{"\xfe \x82", "", -1}));
            EXPECT_EQ(decoder().invalidBytes, 0);
        }
    }
}

TEST_F(DecodingReaderTest, AutoJudgesTheFirst64KiBFromTheFirstHighByte) {
    const std::string stretch = "é\n" + std::string(kAutoLookahead, '\n');
    for (const bool invalidInside : {false, true}) {
        SCOPED_TRACE(invalidInside);
        startCase(CharSet::Auto);
        // The first high byte stands near the buffer's end, so the look-ahead
        // has to read behind it.
        std::string input = upToBufferEnd(100) + stretch + "\xff\xff\n";
        if (invalidInside) input = upToBufferEnd(100) + "é\xff\xff\n" + stretch;
        openBytes(input);
        const std::vector<ReadResult> lines = readAll(200000);
        const std::size_t first = (kInputBufferSize - 100) / 80 + 1;
        ASSERT_GT(lines.size(), first);
        // Inside, the two invalid bytes outweigh the one sequence: Latin-1.
        EXPECT_EQ(lines[first].text, invalidInside ? "A\xfe\x98\x98" : "\x82");
        EXPECT_EQ(decoder().invalidBytes, invalidInside ? 0 : 2);
    }
}

} // namespace
