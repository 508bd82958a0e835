#include "text/line_reader.h"

#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/text_file.h"
#include "run/file_list.h"
#include "run/messages.h"
#include "run/settings.h"
#include "text/byte_classes.h"
#include "text/dump_lines.h"

using namespace byte_classes;

namespace {

LineReaderState state;

constexpr int kUnlimitedWidth = 9999; // width limit with wrapMode below 0 [dots]

// The next byte that is not NUL, or kLookaheadEnd.
inline int nextByte(InputCursor& in) {
    int b;
    do {
        b = in.next();
    } while (b == 0);
    return b;
}

// The line being built in the caller's TextLine and OverstrikeList. It is
// passed by value so that its pointers and counters stay in registers while
// bytes are stored.
struct Line {
    char* text;
    char* overstrikeChars;
    int16_t* overstrikeCells;
    int count = 0;   // cells so far
    int cursor = 0;  // 0-based cell the next character is typed into
    int width = 0;   // [dots]
    int strikes = 0; // overstrike entries

    void append(uint8_t cell, int cellWidth) {
        text[count++] = static_cast<char>(cell);
        width += cellWidth;
        ++cursor;
    }
    void strike(uint8_t c) {
        if (strikes < kOverstrikeLimit) {
            overstrikeChars[strikes] = static_cast<char>(c);
            overstrikeCells[strikes] = static_cast<int16_t>(cursor + 1);
            ++strikes;
        }
        ++cursor;
    }
    // Blank cells up to the next tab stop after the tab's own cell, past the
    // width limit if need be, but never past the last cell.
    void expandTab(int step, int blankWidth) {
        int stop = (count / step + 1) * step;
        if (stop > kTextLineCells) stop = kTextLineCells;
        do {
            append(kBlank, blankWidth);
        } while (count < stop);
    }
    void terminate() {
        text[count] = '\0';
        overstrikeChars[strikes] = '\0';
    }
};

// What one line reads by; fixed for the call.
struct LineRules {
    const ByteClass* classes; // indexed by byte + 1
    const uint8_t* runCells;  // the cell of a byte that simply adds one, else 0
    bool proportional;
    int blankWidth; // [dots]
    int limit;      // a cell is still taken while the width is at most this [dots]
    int tabStep;    // [cells]
    bool skipAfterFormFeed;
};

LineRules currentRules() {
    const bool proportional = settings.proportional != 0;
    const int variant =
        tableVariant(settings.psMode != 0, proportional, settings.ctrlZEndsFile != 0);
    return {
        .classes = kClassTables[variant].data(),
        .runCells = kRunTables[variant].data(),
        .proportional = proportional,
        .blankWidth = cellWidth(kBlank, proportional),
        .limit =
            settings.wrapMode >= 0 ? settings.columnWidthDots - kFixedCellWidth : kUnlimitedWidth,
        .tabStep = settings.tabWidth > 0 ? settings.tabWidth : 1,
        .skipAfterFormFeed = settings.formFeedSkipsLine != 0,
    };
}

// How filling a line stopped.
enum class Stop { InputEnded, LineEnded, Full };

struct Filled {
    Line line;
    int lookahead; // a byte or kLookaheadEnd
    Stop stop;
    int16_t code; // with LineEnded: kLineFeedEnd or kFormFeedEnd
};

// Takes the buffered bytes from p on into the line while they simply add
// cells and the line has room; returns where it stopped.
const unsigned char* scanRun(Line& line, const LineRules& rules, const unsigned char* p,
                             const unsigned char* end) {
    if (line.count >= kTextLineCells || line.width > rules.limit) return p;
    if (rules.proportional) {
        for (; p < end && line.count < kTextLineCells && line.width <= rules.limit; ++p) {
            const ByteClass c = rules.classes[*p + 1];
            if (c.kind > kAppendBlank) break;
            line.text[line.count++] = static_cast<char>(c.cell);
            line.width += c.width;
        }
        return p;
    }
    // With fixed spacing every cell has the same width, so the room is known
    // in cells before the run starts.
    int room = (rules.limit - line.width) / kFixedCellWidth + 1;
    if (room > kTextLineCells - line.count) room = kTextLineCells - line.count;
    const unsigned char* stop = end - p > room ? p + room : end;
    const unsigned char* start = p;
    char* out = line.text + line.count;
    for (; p < stop; ++p) {
        const uint8_t cell = rules.runCells[*p];
        if (cell == 0) break;
        *out++ = static_cast<char>(cell);
    }
    const int taken = static_cast<int>(p - start);
    line.count += taken;
    line.width += taken * kFixedCellWidth;
    return p;
}

// Whether a byte of this class goes on a line without backspaces by
// appending: a cell, a blank or a tab.
inline bool appends(ByteClass c) {
    return c.kind <= kAppendBlank || c.kind == kTabulator;
}

// Takes bytes, beginning with the look-ahead la, while they append at the
// end of the line and it has room: the path nearly every byte takes. The
// cursor stands at the end of the line.
inline void appendRun(Line& line, InputCursor& in, const LineRules& rules, int& la) {
    while (line.count < kTextLineCells && line.width <= rules.limit) {
        const ByteClass c = rules.classes[la + 1];
        if (c.kind == kTabulator) {
            line.expandTab(rules.tabStep, rules.blankWidth);
        } else if (c.kind <= kAppendBlank) {
            line.append(c.cell, c.width);
            // The cells that follow are scanned straight from the buffer.
            in.consumeTo(scanRun(line, rules, in.ahead(), in.aheadEnd()));
        } else {
            break;
        }
        la = nextByte(in);
    }
    line.cursor = line.count;
}

// Takes bytes into the line until it ends or is full. la is the look-ahead
// on entry (a byte or the end, never none).
Filled fillLine(InputFile& file, const LineRules& rules, Line line, int la) {
    InputCursor in(file);
    while (line.count < kTextLineCells && line.width <= rules.limit) {
        const ByteClass c = rules.classes[la + 1];
        if (c.kind == kEndOfInput) return {line, la, Stop::InputEnded, kInputEnded};
        if (line.cursor == line.count && appends(c)) {
            appendRun(line, in, rules, la);
            continue;
        }
        la = nextByte(in);
        switch (c.kind) {
        case kAppendOrStrike:
            line.strike(c.cell);
            break;
        case kAppendBlank:
            line.append(kBlank, rules.blankWidth);
            break;
        case kTabulator:
            line.expandTab(rules.tabStep, rules.blankWidth);
            break;
        case kBackspace:
            if (line.cursor > 0) --line.cursor;
            break;
        case kReturn:
            if (la == kLF) la = nextByte(in); // CR LF is one line end
            [[fallthrough]];
        case kLineFeed:
            // The line end right after a wrap adds no empty line.
            if (state.continuationPending != 0 && line.count == 0) {
                state.continuationPending = 0;
                break;
            }
            return {line, la, Stop::LineEnded, kLineFeedEnd};
        case kFormFeed:
            if (rules.skipAfterFormFeed)
                while (la != kLF && la != kLookaheadEnd)
                    la = nextByte(in);
            return {line, la, Stop::LineEnded, kFormFeedEnd};
        case kEndOfInput:
        case kSkipped:
            break; // taken above; never delivered
        }
    }
    return {line, la, Stop::Full, kLineFeedEnd};
}

// Counts a cut line whose dropped rest was more than blanks and tabs.
void countTruncation(int64_t length) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    if (settings.truncatedLines < kMax) ++settings.truncatedLines;
    if (length > kMax) length = kMax;
    if (length > settings.longestLineLength) {
        settings.longestLineNo = settings.prescanLineNo;
        settings.longestLineLength = static_cast<int32_t>(length);
    }
}

// Drops the rest of a cut input line, b being its first byte, up to and
// including its line end; returns the result code that line end gives.
int16_t dropRest(InputFile& file, int b, int cells) {
    InputCursor in(file);
    int64_t length = cells;
    unsigned seen = 0;
    while (b != kLookaheadEnd && (kRestBytes[b] & kRestEnds) == 0) {
        ++length;
        seen |= kRestBytes[b];
        // A long rest is skipped straight in the buffer.
        const unsigned char* p = in.ahead();
        const unsigned char* end = in.aheadEnd();
        for (; p < end; ++p) {
            const uint8_t kind = kRestBytes[*p];
            if ((kind & kRestEnds) != 0) break;
            length += kind & kRestCounts;
            seen |= kind;
        }
        in.consumeTo(p);
        b = nextByte(in);
    }
    const bool nonBlank = (seen & kRestNonBlank) != 0;
    int16_t code = kInputEnded;
    int after = kLookaheadEnd;
    if (b != kLookaheadEnd) {
        code = b == kCR ? kCarriageReturnEnd : b == kFF ? kFormFeedEnd : kLineFeedEnd;
        after = nextByte(in);
        if (b == kCR && after == kLF) after = nextByte(in);
    }
    state.lookahead = after == kLookaheadEnd ? kNoLookahead : after;
    if (settings.wrapMode == 0 && nonBlank) countTruncation(length);
    return code;
}

// The line is full: its rest goes onto the next line, or is dropped.
int16_t cutLine(InputFile& file, int count, int la) {
    if (settings.wrapMode > 0) {
        state.continuationPending = 1;
        state.lookahead = la;
        return kLineFeedEnd;
    }
    state.continuationPending = 0;
    return dropRest(file, la, count);
}

int16_t readTextLine(TextLine& target, OverstrikeList& overstrikes) {
    InputFile& file = *settings.inputStream;
    int la = state.lookahead;
    if (la == kNoLookahead) {
        InputCursor in(file);
        la = nextByte(in);
    }
    const Filled filled =
        fillLine(file, currentRules(),
                 Line{target.text, overstrikes.overstrikeChars, overstrikes.overstrikeCells}, la);
    Line line = filled.line;
    line.terminate();
    if (filled.stop == Stop::Full) return cutLine(file, line.count, filled.lookahead);
    state.continuationPending = 0;
    if (filled.stop == Stop::InputEnded || filled.lookahead == kLookaheadEnd) {
        state.lookahead = kNoLookahead;
        return kInputEnded;
    }
    state.lookahead = filled.lookahead;
    return filled.code;
}

} // namespace

bool psPrintable(int code) {
    return printableFor(code, settings.psMode != 0, settings.proportional != 0);
}

int16_t readLine(TextLine& line, OverstrikeList& overstrikes) {
    overstrikes.overstrikeChars[0] = '\0';
    if (settings.inputStream == nullptr) {
        line.text[0] = '\0';
        return kInputEnded;
    }
    if (settings.dumpMode != 0) return readDumpLine(line);
    return readTextLine(line, overstrikes);
}

void resetLineReader() {
    state = LineReaderState{};
}

const LineReaderState& lineReaderState() {
    return state;
}

bool openInputStream(const std::string& name) {
    settings.inputStream =
        openInputFile(name.c_str(), std::string_view(settings.inputOpenMode) == "rb");
    resetLineReader();
    return settings.inputStream != nullptr;
}

bool openFileEntry(FileEntry& entry) {
    if (entry.unopenable) {
        settings.inputStream = nullptr;
        return false;
    }
    if (openInputStream(entry.name)) return true;
    notice("cannot open %s: %s\n", entry.name.c_str(), openErrorText());
    entry.unopenable = true;
    settings.inputFailed = 1;
    return false;
}

void useStandardInputStream() {
    setStandardInputMode(std::string_view(settings.inputOpenMode) == "rb");
    settings.inputStream = &standardInputFile;
    resetLineReader();
}

void reportReadError() {
    InputFile* input = settings.inputStream;
    if (input == nullptr || input->readError == 0) return;
    FileEntry* file = settings.currentFile;
    // A file read again (prescan, even pass) is reported once.
    if (file == nullptr || !file->readFailed) {
        notice("read error: %s: %s\n", file != nullptr ? file->name.c_str() : "stdin",
               readErrorText(*input));
    }
    if (file != nullptr) file->readFailed = true;
    input->readError = 0;
    settings.inputFailed = 1;
}

void closeInputStream() {
    reportReadError();
    closeInputFile(settings.inputStream);
    settings.inputStream = nullptr;
}
