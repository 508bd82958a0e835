// Dump lines: field formats per radix, dots, the text column, partial and
// empty last lines, narrow columns, and binary reading of every byte.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/settings.h"
#include "platform/text_file.h"
#include "run/option_parser.h"
#include "support/input_source.h"
#include "text/dump_lines.h"
#include "text/line_reader.h"

using namespace std::string_literals;

namespace {

struct DumpLine {
    std::string text;
    // 0 after a full line, -1 after the last one, which is partial or empty.
    int code;
    bool operator==(const DumpLine&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in DumpLine's
// namespace; without it a failed comparison prints raw bytes instead of the line.
std::ostream& operator<<(std::ostream& out, const DumpLine& line) {
    return out << "{\"" << line.text << "\", " << line.code << "}";
}

class DumpLinesTest : public InputTest {
  protected:
    TextLine buffer;
    OverstrikeList strikes;

    // The tests that use this call it before openBytes, so that the input is opened with the
    // binary mode already set.
    void useDump(char radix, bool dots = false) {
        writableSettings.dumpMode = radix;
        writableSettings.dumpDots = dots ? 1 : 0;
        writableSettings.inputOpenMode = "rb";
    }
    DumpLine next() {
        // Stale contents in both buffers make the check meaningful: a line without its terminator
        // drags Z's into the compared text, and a list that readLine leaves alone still starts
        // with z.
        std::memset(buffer.text, 'Z', sizeof buffer.text);
        std::strcpy(strikes.overstrikeChars, "zz");
        int16_t code = readLine(buffer, strikes);
        // The overstrike list is emptied in dump mode too.
        EXPECT_EQ(strikes.overstrikeChars[0], '\0');
        return {buffer.text, code};
    }
    std::vector<DumpLine> readAll() {
        std::vector<DumpLine> lines;
        // The cap ends the loop even if no negative code ever comes; the line that carries the
        // code is kept as the last element.
        while (lines.size() < 1000) {
            lines.push_back(next());
            if (lines.back().code < 0) break;
        }
        return lines;
    }
    // The first field of a dump of one byte.
    std::string fieldOf(char radix, bool dots, unsigned char byte) {
        useDump(radix, dots);
        openBytes(std::string(1, static_cast<char>(byte)));
        // The width follows the radix just set and counts the blank after the digits, so byte ff
        // in hex gives three characters, "ff ".
        return next().text.substr(0, static_cast<std::size_t>(dumpFieldWidth()));
    }
};

std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

TEST_F(DumpLinesTest, PartialLineKeepsTheTextColumnInPlace) {
    useDump('x');
    openBytes("AB\n");
    // Three bytes leave 16 of the 19 fields blank, three cells each. Then come the separating
    // blank, A, B, and a blank for the line feed, which has no character to show.
    EXPECT_EQ(readAll(), (std::vector<DumpLine>{{"41 42 0a " + blanks(16 * 3) + " AB ", -1}}));
}

struct FieldCase {
    char radix;
    bool dots;
    unsigned char byte;
    const char* field;
};

TEST_F(DumpLinesTest, WritesEachFieldInItsRadix) {
    // Dots replace every zero digit, not just leading ones: a0 becomes "a." and octal 010 becomes
    // ".1.".
    const FieldCase cases[] = {
        {'X', false, 0xff, "FF "},       {'x', false, 0xff, "ff "},
        {'X', false, 0xa0, "A0 "},       {'x', false, 0x00, "00 "},
        {'x', true, 0x00, ".. "},        {'x', true, 0xa0, "a. "},
        {'x', true, 0x10, "1. "},        {'X', true, 0x0a, ".A "},
        {'o', false, 0x08, "010 "},      {'o', true, 0x08, ".1. "},
        {'o', false, 0xff, "377 "},      {'o', true, 0x00, "... "},
        {'b', false, 0x05, "00000101 "}, {'b', true, 0x05, ".....1.1 "},
        {'b', true, 0x00, "........ "},  {'b', false, 0x80, "10000000 "},
        {'b', false, 0xff, "11111111 "},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::string(1, c.radix) + (c.dots ? " dots " : " ") + std::to_string(c.byte));
        EXPECT_EQ(fieldOf(c.radix, c.dots, c.byte), c.field);
    }
}

TEST_F(DumpLinesTest, TextColumnShowsOnly32To127) {
    useDump('X');
    openBytes("\x7f\x1f\x80 ~\xff\0"s);
    DumpLine line = next();
    // The text column starts after 19 fields of three cells and one blank, at index 58. Codes 31,
    // 128, 255 and 0 turn blank there, while 127 is copied as it is.
    EXPECT_EQ(line.text.substr(19 * 3 + 1), "\x7f  \x20~  ");
    EXPECT_EQ(line.text.substr(0, 7 * 3), "7F 1F 80 20 7E FF 00 ");
}

TEST_F(DumpLinesTest, NineteenBytesMakeAFullLineThenAnEmptyOne) {
    useDump('x');
    openBytes("abcdefghijklmnopqrs");
    std::vector<DumpLine> lines = readAll();
    ASSERT_EQ(lines.size(), 2u);
    // A full line reports 0 even though the input is used up; the end shows only on the next call,
    // as an empty line with -1.
    EXPECT_EQ(lines[0].code, 0);
    EXPECT_EQ(lines[0].text.size(), 77u);
    EXPECT_EQ(lines[0].text.substr(57), " abcdefghijklmnopqrs");
    EXPECT_EQ(lines[1], (DumpLine{"", -1}));
}

TEST_F(DumpLinesTest, EmptyInputIsOneEmptyLine) {
    useDump('o');
    openBytes("");
    EXPECT_EQ(readAll(), (std::vector<DumpLine>{{"", -1}}));
}

struct WidthCase {
    char radix;
    int columnWidth;
    int perLine;
    std::size_t lineLength;
};

TEST_F(DumpLinesTest, BytesPerLineFollowTheColumnWidthAtLeastOne) {
    // A full line takes n * (field width + 1) + 1 cells: the fields, one blank, the characters. At
    // width 80 hex fits 19 bytes, 19 * 4 + 1 = 77, as 20 would need 81. Binary at 511 fits
    // exactly, 51 * 10 + 1. A single byte is kept even where it overruns the column, as hex at
    // width 1 with 5 cells.
    const WidthCase cases[] = {
        {'X', 80, 19, 77}, {'x', 80, 19, 77},    {'o', 80, 15, 76},
        {'b', 80, 7, 71},  {'x', 4, 1, 5},       {'b', 10, 1, 11},
        {'x', 1, 1, 5},    {'x', 511, 127, 509}, {'b', 511, 51, 511},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(std::string(1, c.radix) + " " + std::to_string(c.columnWidth));
        resetAllState();
        writableSettings.columnWidth = static_cast<int16_t>(c.columnWidth);
        useDump(c.radix);
        EXPECT_EQ(bytesPerDumpLine(), c.perLine);
        openBytes(std::string(static_cast<std::size_t>(c.perLine) + 1, 'q'));
        DumpLine full = next();
        EXPECT_EQ(full.code, 0);
        EXPECT_EQ(full.text.size(), c.lineLength);
        // One byte more: a partial line, or with one byte per line a full one.
        DumpLine last = next();
        if (c.perLine > 1) {
            EXPECT_EQ(last.code, -1);
            // The fields are padded but the text column is not: for hex at 80 one byte leaves 77 -
            // 19 + 1 = 59 cells.
            EXPECT_EQ(last.text.size(), c.lineLength - static_cast<std::size_t>(c.perLine) + 1);
        } else {
            EXPECT_EQ(last.code, 0);
            EXPECT_EQ(next(), (DumpLine{"", -1}));
        }
    }
}

TEST_F(DumpLinesTest, NarrowColumnGivesOneByteLines) {
    writableSettings.columnWidth = 4;
    useDump('x');
    openBytes("AB");
    // Width 4 is less than the 5 cells one hex byte needs, yet each byte gets its line. Both lines
    // are full, so the end takes a third, empty one.
    EXPECT_EQ(readAll(), (std::vector<DumpLine>{{"41  A", 0}, {"42  B", 0}, {"", -1}}));
}

TEST_F(DumpLinesTest, FieldWidthPerRadix) {
    // Two, two, three and eight digits, each with one blank after them.
    for (auto [radix, width] : {std::pair{'X', 3}, {'x', 3}, {'o', 4}, {'b', 9}}) {
        writableSettings.dumpMode = radix;
        EXPECT_EQ(dumpFieldWidth(), width) << radix;
    }
}

TEST_F(DumpLinesTest, ShowsEveryByteOfTheFile) {
    std::string all;
    for (int code = 0; code < 256; ++code)
        all += static_cast<char>(code);
    useDump('x');
    openBytes(all);
    std::string fields;
    // With the text columns cut off, the fields join without gaps, so byte n has its two digits at
    // n * 3 and n * 3 + 1. Byte 247, the first of the last line, lands at 13 * 57 = 741.
    std::vector<DumpLine> lines = readAll();
    for (const DumpLine& line : lines)
        fields += line.text.substr(0, 19 * 3);
    ASSERT_EQ(lines.size(), 14u); // 13 full lines and 9 bytes
    static const char kHex[] = "0123456789abcdef";
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(fields[code * 3], kHex[code >> 4]);
        EXPECT_EQ(fields[code * 3 + 1], kHex[code & 15]);
    }
}

TEST_F(DumpLinesTest, StandardInputIsReadInBinaryForADump) {
    std::string path = dir.write("stdin.bin", "\r\n\x1a\0"s);
    int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const int savedFd = standardInputFile.fd;
    standardInputFile.fd = fd;
    ASSERT_EQ(parseOption("Bx", 0), 0); // the option sets the binary mode
    useStandardInputStream();
    // Carriage return, line feed, code 26 and zero must each keep a field of their own: none is
    // dropped, merged or taken for the end.
    EXPECT_EQ(next().text.substr(0, 12), "0d 0a 1a 00 ");
    standardInputFile.fd = savedFd;
    close(fd);
}

TEST_F(DumpLinesTest, LookaheadOfTheTextReaderIsLeftAlone) {
    openBytes("ab\fcd");
    next(); // a line ended by a form feed leaves the look-ahead on c
    ASSERT_EQ(lineReaderState().lookahead, 'c');
    writableSettings.dumpMode = 'x';
    // The text reader already took c from the input, so the dump starts at d and does not show c.
    // Looking at the look-ahead again afterwards proves that the dump neither used nor replaced
    // it.
    EXPECT_EQ(next(), (DumpLine{"64 " + blanks(18 * 3) + " d", -1}));
    EXPECT_EQ(lineReaderState().lookahead, 'c');
}

} // namespace
