#include "text/dump_lines.h"

#include <cstring>

#include "base/settings.h"
#include "platform/text_file.h"
#include "text/line_reader.h"
#include "text/text_line.h"

namespace {

// Digit alphabets; with dumpDots every digit 0 is written as a dot.
constexpr const char* kLowerDigits = "0123456789abcdef";
constexpr const char* kUpperDigits = "0123456789ABCDEF";
constexpr const char* kLowerDotted = ".123456789abcdef";
constexpr const char* kUpperDotted = ".123456789ABCDEF";

const char* digitAlphabet() {
    const bool dots = settings.dumpDots;
    if (settings.dumpMode == 'X') return dots ? kUpperDotted : kUpperDigits;
    return dots ? kLowerDotted : kLowerDigits;
}

// Writes the field of v (its digits and a blank) at out.
void writeField(char* out, unsigned v, char mode, const char* digits) {
    switch (mode) {
    case 'o':
        out[0] = digits[v >> 6];
        out[1] = digits[(v >> 3) & 7];
        out[2] = digits[v & 7];
        out[3] = ' ';
        break;
    case 'b':
        // All eight bits, the most significant first.
        for (int bit = 0; bit < 8; ++bit)
            out[bit] = digits[(v >> (7 - bit)) & 1];
        out[8] = ' ';
        break;
    default:
        out[0] = digits[v >> 4];
        out[1] = digits[v & 15];
        out[2] = ' ';
        break;
    }
}

char textColumnChar(int v) {
    return v >= 32 && v <= 127 ? static_cast<char>(v) : ' ';
}

} // namespace

int dumpFieldWidth() {
    switch (settings.dumpMode) {
    case 'o':
        return 4;
    case 'b':
        return 9;
    default:
        return 3;
    }
}

int bytesPerDumpLine() {
    const int perByte = dumpFieldWidth() + 1;
    int n = (settings.columnWidth - 1) / perByte;
    if (n < 1) n = 1;
    // The line and its terminating zero must fit a TextLine, whatever
    // columnWidth holds.
    const int fitting = (kTextLineStorage - 2) / perByte;
    return n < fitting ? n : fitting;
}

int16_t readDumpLine(TextLine& line) {
    char* const text = line.text;
    const char mode = settings.dumpMode;
    const int fieldWidth = dumpFieldWidth();
    const int n = bytesPerDumpLine();
    const char* digits = digitAlphabet();
    char* column = text + fieldWidth * n + 1;
    int k = 0;
    {
        InputCursor in(*reading.inputStream);
        for (; k < n; ++k) {
            const int v = in.next();
            if (v < 0) break;
            writeField(text + fieldWidth * k, static_cast<unsigned>(v), mode, digits);
            column[k] = textColumnChar(v);
        }
    }
    if (k == 0) {
        text[0] = '\0';
        return kInputEnded;
    }
    // A partial last line keeps its text column where the full lines have it.
    std::memset(text + fieldWidth * k, ' ', static_cast<std::size_t>(fieldWidth * (n - k)));
    text[fieldWidth * n] = ' ';
    column[k] = '\0';
    return k == n ? 0 : kInputEnded;
}
