#include "text/line_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

#include "base/file_entry.h"
#include "base/messages.h"
#include "base/settings.h"
#include "platform/text_file.h"
#include "text/byte_blocks.h"
#include "text/byte_classes.h"
#include "text/byte_words.h"
#include "text/char_decoder.h"
#include "text/decoded_classes.h"
#include "text/dump_lines.h"

using namespace byte_classes;

ReaderRun reading;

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

// An input read through the character decoder: its results one by one, a
// NUL skipped only after decoding (it must not join two halves of a
// sequence). A raw byte above 127 (`auto` settled as the code page) comes
// as a literal cell. The buffer is offered for a bulk scan only while the
// decoder is idle, so plain ASCII never reaches the decoder.
class DecodedInput {
  public:
    DecodedInput(InputFile& file, CharDecoder& decoder) : cursor_(file), decoder_(decoder) {}

    int next() {
        int r;
        do {
            r = readDecoded(decoder_, cursor_);
        } while (r == 0);
        return r >= 128 && r < kLiteral ? r + kLiteral : r;
    }
    // An empty range while the decoder holds a sequence or results.
    const unsigned char* ahead() const { return cursor_.ahead(); }
    const unsigned char* aheadEnd() const {
        return decoderIdle(decoder_) ? cursor_.aheadEnd() : cursor_.ahead();
    }
    void consumeTo(const unsigned char* p) { cursor_.consumeTo(p); }

  private:
    InputCursor cursor_;
    CharDecoder& decoder_;
};

inline int nextByte(DecodedInput& in) {
    return in.next();
}

// For the dropped rest of a cut line: what a byte or a result is (kRestBytes
// of text/byte_classes), and the table of the bulk skip over the buffer,
// which a decoded input leaves at every byte above 127.
inline uint8_t restKind(const InputCursor&, int b) {
    return kRestBytes[b];
}
inline uint8_t restKind(const DecodedInput&, int r) {
    if (r < kLiteral) return kRestBytes[r];
    if (r >= kMark) return 0; // joins the cell before it
    return r == kLiteral + kBlank ? kRestCounts : kRestCounts | kRestNonBlank;
}

constexpr std::array<uint8_t, 256> buildDecodedRestScan() {
    std::array<uint8_t, 256> table = kRestBytes;
    for (int code = 128; code < 256; ++code)
        table[code] = kRestEnds;
    return table;
}
inline constexpr std::array<uint8_t, 256> kDecodedRestScan = buildDecodedRestScan();

inline const uint8_t* restScanTable(const InputCursor&) {
    return kRestBytes.data();
}
inline const uint8_t* restScanTable(const DecodedInput&) {
    return kDecodedRestScan.data();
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
    // A combining mark joins the character typed last, an overstrike or the
    // last cell, when the repertoire has the composed letter; else it is
    // dropped.
    void combine(int markOffset, bool proportional) {
        const int mark = kMark + markOffset;
        if (strikes > 0 && overstrikeCells[strikes - 1] == cursor) {
            const int composed =
                combineMark(static_cast<uint8_t>(overstrikeChars[strikes - 1]), mark);
            if (composed >= 0) overstrikeChars[strikes - 1] = static_cast<char>(composed);
        } else if (count > 0 && cursor == count) {
            const int base = static_cast<uint8_t>(text[count - 1]);
            const int composed = combineMark(base, mark);
            if (composed < 0) return;
            width += cellWidth(composed, proportional) - cellWidth(base, proportional);
            text[count - 1] = static_cast<char>(composed);
        }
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
    const uint16_t* tabStops; // for each cell count, the count after a tab
    bool skipAfterFormFeed;
    int simpleFull; // a line of the fast path is full at this many cells; 0: no fast path
};

// The cells a fixed-spacing line takes before it is full: it is full at
// kTextLineCells, or once its width passes the limit. 0 when no cell fits.
int fixedCellsAtFull(int limit) {
    if (limit < 0) return 0;
    const int byWidth = limit / kFixedCellWidth + 1;
    return byWidth < kTextLineCells ? byWidth : kTextLineCells;
}

// Every line through the general reader, none by the short ways (tests).
bool generalReaderOnly = false;

// With -C every device shows the whole repertoire.
bool showsEveryCode() {
    return settings.fontsShowEveryCode || settings.charSetGiven;
}

// The cell count after a tab, for each count before it: the next tab stop,
// never past the last cell. A division per tab would cost more than the
// rest of a short line.
const uint16_t* tabStopsEvery(int step) {
    static std::array<uint16_t, kTextLineCells + 1> stops{};
    static int builtFor = 0;
    if (builtFor != step) {
        for (int n = 0; n <= kTextLineCells; ++n)
            stops[static_cast<std::size_t>(n)] =
                static_cast<uint16_t>(std::min((n / step + 1) * step, kTextLineCells));
        builtFor = step;
    }
    return stops.data();
}

LineRules currentRules() {
    const bool proportional = settings.proportional;
    const int variant = tableVariant(!showsEveryCode(), proportional, settings.ctrlZEndsFile);
    const int limit =
        settings.wrapMode >= 0 ? settings.columnWidthDots - kFixedCellWidth : kUnlimitedWidth;
    return {
        .classes = kClassTables[variant].data(),
        .runCells = kRunTables[variant].data(),
        .proportional = proportional,
        .blankWidth = cellWidth(kBlank, proportional),
        .limit = limit,
        .tabStep = settings.tabWidth > 0 ? settings.tabWidth : 1,
        .tabStops = tabStopsEvery(settings.tabWidth > 0 ? settings.tabWidth : 1),
        .skipAfterFormFeed = settings.formFeedSkipsLine,
        .simpleFull = proportional || generalReaderOnly ? 0 : fixedCellsAtFull(limit),
    };
}

// The rules of an input read through the decoder.
LineRules decodedRules() {
    LineRules rules = currentRules();
    const int variant =
        tableVariant(!showsEveryCode(), settings.proportional, settings.ctrlZEndsFile);
    rules.classes = kDecodedClassTables[variant].data();
    rules.runCells = kDecodedRunTables[variant].data();
    return rules;
}

// Whether the current input goes through the decoder: the set in force
// (from -C or the locale) is other than the plain bytes.
bool decodingInput() {
    return settings.charSet != CharSet::Cp437;
}

// The rules stay for a whole input, so they are made at its first line
// and forgotten when the reader starts afresh.
struct InputRules {
    LineRules rules{};
    bool decoding = false;
    bool ready = false;
};
InputRules inputRules;

const InputRules& rulesOfInput() {
    if (!inputRules.ready) {
        inputRules.decoding = decodingInput();
        inputRules.rules = inputRules.decoding ? decodedRules() : currentRules();
        inputRules.ready = true;
    }
    return inputRules;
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
    for (uint64_t word; stop - p >= 8; p += 8, out += 8) {
        std::memcpy(&word, p, 8);
        if (!allPlainAscii(word)) break;
        std::memcpy(out, &word, 8);
    }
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
template <class In> inline void appendRun(Line& line, In& in, const LineRules& rules, int& la) {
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
template <class In> Filled fillLine(In& in, const LineRules& rules, Line line, int la) {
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
        case kCombiningMark:
            line.combine(c.cell, rules.proportional);
            break;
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
    if (reading.truncatedLines < kMax) ++reading.truncatedLines;
    if (length > kMax) length = kMax;
    if (length > reading.longestLineLength) {
        reading.longestLineNo = reading.prescanLineNo;
        reading.longestLineLength = static_cast<int32_t>(length);
    }
}

// Words of bytes 32 to 126 from p on, which all count, skipped whole: the
// dropped rest of a long line is mostly made of them.
const unsigned char* skipPlainWords(const unsigned char* p, const unsigned char* end,
                                    int64_t& length, unsigned& seen) {
    constexpr uint64_t kBlanks = byte_words::kOnes * ' ';
    for (; end - p >= 8 && byte_words::leadingInRange(p, ' ', '~') == 8; p += 8) {
        length += 8;
        if (byte_words::loadWord(p) != kBlanks) seen |= kRestCounts | kRestNonBlank;
    }
    return p;
}

// Drops the rest of a cut input line, b being its first byte, up to and
// including its line end; returns the result code that line end gives.
template <class In> int16_t dropRest(In& in, int b, int cells) {
    const uint8_t* scan = restScanTable(in);
    int64_t length = cells;
    unsigned seen = 0;
    while (b != kLookaheadEnd && (restKind(in, b) & kRestEnds) == 0) {
        length += restKind(in, b) & kRestCounts;
        seen |= restKind(in, b);
        // A long rest is skipped straight in the buffer.
        const unsigned char* p = in.ahead();
        const unsigned char* end = in.aheadEnd();
        for (; p < end; ++p) {
            p = skipPlainWords(p, end, length, seen);
            if (p == end) break;
            const uint8_t kind = scan[*p];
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
template <class In> int16_t cutLine(In& in, int count, int la) {
    if (settings.wrapMode > 0) {
        state.continuationPending = 1;
        state.lookahead = la;
        return kLineFeedEnd;
    }
    state.continuationPending = 0;
    return dropRest(in, la, count);
}

constexpr char kEightBlanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// Copies the bytes 32 to 126 from p on to out while the room (in cells)
// lasts and the buffer holds them, sixteen at a time, then eight (a block
// or a word is stored whole even when it ends the run: it lies within the
// room); p is left on the first byte not taken. Returns out after the run.
inline char* copyPlainRun(char* out, const unsigned char*& p, int room,
                          const unsigned char* end) {
    const unsigned char* const stop = end - p > room ? p + room : end;
    const unsigned char* q = p;
    while (stop - q >= byte_blocks::kBlockBytes) {
        const byte_blocks::Block block = byte_blocks::loadBlock(q);
        byte_blocks::storeBlock(out, block);
        const unsigned others = byte_blocks::outsideBits(block, ' ', '~');
        if (others != 0) {
            const int taken = std::countr_zero(others);
            p = q + taken;
            return out + taken;
        }
        q += byte_blocks::kBlockBytes;
        out += byte_blocks::kBlockBytes;
    }
    if (stop - q >= 8) {
        const uint64_t word = byte_words::loadWord(q);
        std::memcpy(out, q, 8);
        const uint64_t marks = byte_words::outsideMarks(word, ' ', '~');
        if (marks != 0) {
            const int taken = byte_words::unmarkedBytes(marks);
            p = q + taken;
            return out + taken;
        }
        q += 8;
        out += 8;
    }
    for (; q < stop && *q >= ' ' && *q <= '~'; ++q)
        *out++ = static_cast<char>(*q);
    p = q;
    return out;
}

// A tab after n cells: blanks up to its stop, eight at a time (the line's
// storage holds a word past its last cell); returns the new count. Most
// tabs fill a few cells: one store, and no call to keep registers for.
inline int expandTabAt(char* text, int n, const LineRules& rules) {
    const int stop = rules.tabStops[n];
    for (int i = n; i < stop; i += 8)
        std::memcpy(text + i, kEightBlanks, 8);
    return stop;
}

// How takeSimpleLine ended: not at all (fillLine takes the line), at the
// line's LF, or with the line full.
enum class Simple { No, LineEnded, Full };

// The line most inputs are made of: bytes 32 to 126 and tabs, all in the
// buffer, with fixed spacing. It is taken straight from the buffer, exactly
// as fillLine would take it, up to its LF (consumed) or until it is full
// (after: the look-ahead, as fillLine leaves it). Any other line is left
// whole to fillLine, nothing consumed.
template <class In>
Simple takeSimpleLine(In& in, const LineRules& rules, int first, char* text, int& count,
                      int& after) {
    const int full = rules.simpleFull;
    if (full == 0) return Simple::No;
    const unsigned char* p = in.ahead();
    const unsigned char* const end = in.aheadEnd();
    int n = 0;
    for (int b = first;; b = *p++) {
        if (n >= full) {
            // b, the first byte past the full line, is read again as
            // fillLine reads its look-ahead (it is never the first byte).
            in.consumeTo(p - 1);
            count = n;
            after = nextByte(in);
            return Simple::Full;
        }
        if (b >= ' ' && b <= '~') {
            text[n++] = static_cast<char>(b);
            n = copyPlainRun(text + n, p, full - n, end) - text;
        } else if (rules.classes[b + 1].kind == kTabulator) {
            n = expandTabAt(text, n, rules);
        } else if (rules.classes[b + 1].kind == kLineFeed &&
                   (n > 0 || state.continuationPending == 0)) {
            in.consumeTo(p);
            count = n;
            return Simple::LineEnded;
        } else {
            return Simple::No;
        }
        if (p == end) return Simple::No;
    }
}

// A full line: a mark right after it still joins its last cell; the rest
// is wrapped or dropped.
template <class In>
int16_t finishFullLine(In& in, const LineRules& rules, Line line, int la, TextLine& target) {
    while (rules.classes[la + 1].kind == kCombiningMark) {
        line.combine(rules.classes[la + 1].cell, rules.proportional);
        la = nextByte(in);
    }
    line.terminate();
    target.length = line.count;
    return cutLine(in, line.count, la);
}

// A line that ended at its LF: terminated, and its code told by what
// follows (the end of the input makes it the last).
template <class In>
int16_t endSimpleLine(In& in, TextLine& target, OverstrikeList& overstrikes, int count) {
    target.text[count] = '\0';
    target.length = count;
    overstrikes.overstrikeChars[0] = '\0';
    state.continuationPending = 0;
    // A byte in the buffer that is not NUL is input still to come, left
    // unread (a decoded input offers the buffer only while its decoder is
    // idle); else the look-ahead finds out.
    if (in.ahead() < in.aheadEnd() && *in.ahead() != 0) {
        state.lookahead = kNoLookahead;
        return kLineFeedEnd;
    }
    const int la = nextByte(in);
    state.lookahead = la == kLookaheadEnd ? kNoLookahead : la;
    return la == kLookaheadEnd ? kInputEnded : kLineFeedEnd;
}

template <class In>
int16_t readTextLineFrom(In& in, const LineRules& rules, TextLine& target,
                         OverstrikeList& overstrikes) {
    int count = 0;
    int after = 0;
    int first = state.lookahead;
    Line line{target.text, overstrikes.overstrikeChars, overstrikes.overstrikeCells};
    if (first == kNoLookahead) first = nextByte(in);
    const Simple simple = takeSimpleLine(in, rules, first, target.text, count, after);
    if (simple == Simple::LineEnded) return endSimpleLine(in, target, overstrikes, count);
    if (simple == Simple::Full) {
        line.count = line.cursor = count;
        line.width = count * kFixedCellWidth;
        return finishFullLine(in, rules, line, after, target);
    }
    const Filled filled = fillLine(in, rules, line, first);
    line = filled.line;
    const int la = filled.lookahead;
    if (filled.stop == Stop::Full) return finishFullLine(in, rules, line, la, target);
    line.terminate();
    target.length = line.count;
    state.continuationPending = 0;
    if (filled.stop == Stop::InputEnded || la == kLookaheadEnd) {
        state.lookahead = kNoLookahead;
        return kInputEnded;
    }
    state.lookahead = la;
    return filled.code;
}

// Tab and LF mean the same in every table of plain bytes, so the short way
// below tells them apart without one.
constexpr bool tabAndLineFeedAlike() {
    for (const auto& table : kClassTables)
        if (table[kTab + 1].kind != kTabulator || table[kLF + 1].kind != kLineFeed) return false;
    return true;
}
static_assert(tabAndLineFeedAlike());

// The plain line of takeSimpleLine with nothing set up for the general
// reader: true, the line taken with its LF, when it ends inside the buffer
// and a byte other than NUL follows; else false with nothing consumed (the
// general reader takes it again from the start).
inline bool takePlainLine(InputFile& file, const LineRules& rules, TextLine& target,
                          OverstrikeList& overstrikes) {
    const int full = rules.simpleFull;
    const unsigned char* p = file.pos;
    const unsigned char* const end = file.end;
    char* const text = target.text;
    int n = 0;
    for (;;) {
        n = static_cast<int>(copyPlainRun(text + n, p, full - n, end) - text);
        if (p == end || n >= full) return false;
        if (*p == kTab) {
            ++p;
            n = expandTabAt(text, n, rules);
        } else if (*p == kLF && (n > 0 || state.continuationPending == 0) && end - p > 1 &&
                   p[1] != 0) {
            file.pos = const_cast<unsigned char*>(p + 1);
            text[n] = '\0';
            target.length = n;
            overstrikes.overstrikeChars[0] = '\0';
            state.continuationPending = 0;
            return true;
        } else {
            return false;
        }
    }
}

[[gnu::noinline]] int16_t readTextLine(TextLine& target, OverstrikeList& overstrikes) {
    InputFile& file = *reading.inputStream;
    const InputRules& rules = rulesOfInput();
    if (rules.decoding) {
        DecodedInput in(file, state.decoder);
        return readTextLineFrom(in, rules.rules, target, overstrikes);
    }
    InputCursor in(file);
    return readTextLineFrom(in, rules.rules, target, overstrikes);
}

} // namespace

bool psPrintable(int code) {
    return printableFor(code, !showsEveryCode(), settings.proportional);
}

namespace {

// readLine for every line the short way does not take; apart, so that the
// short way keeps no registers for it.
[[gnu::noinline]] int16_t readLineTheLongWay(TextLine& line, OverstrikeList& overstrikes) {
    overstrikes.overstrikeChars[0] = '\0';
    if (reading.inputStream == nullptr) {
        line.text[0] = '\0';
        line.length = 0;
        return kInputEnded;
    }
    if (settings.dumpMode != 0) {
        const int16_t r = readDumpLine(line);
        line.length = static_cast<int>(std::strlen(line.text));
        return r;
    }
    return readTextLine(line, overstrikes);
}

} // namespace

int16_t readLine(TextLine& line, OverstrikeList& overstrikes) {
    // Most lines of most inputs are plain, and take a short way.
    InputFile* const file = reading.inputStream;
    // Plain ASCII reads the same through an idle decoder.
    if (file != nullptr && settings.dumpMode == 0 && inputRules.ready &&
        (!inputRules.decoding || decoderIdle(state.decoder)) && state.lookahead == kNoLookahead &&
        inputRules.rules.simpleFull != 0 &&
        takePlainLine(*file, inputRules.rules, line, overstrikes))
        return kLineFeedEnd;
    return readLineTheLongWay(line, overstrikes);
}

namespace {

std::string countText(int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

void noticeDecodingCounts(const std::string& name) {
    const CharDecoder& d = state.decoder;
    if (d.replacedChars == 0 && d.invalidBytes == 0) return;
    notice("%s: %s, %s (printed as small squares)\n", shown(name).c_str(),
           countText(d.replacedChars, "character without a glyph", "characters without a glyph")
               .c_str(),
           countText(d.invalidBytes, "invalid byte", "invalid bytes").c_str());
}

void noticeCharSetJudged(const std::string& name) {
    const CharDecoder& d = state.decoder;
    if (d.judged && settings.verbosity >= 2)
        report("%s: read as %s\n", name.c_str(), charSetName(d.reading));
}

void useGeneralReaderOnly(bool on) {
    generalReaderOnly = on;
    inputRules.ready = false;
}

void resetLineReader() {
    state = LineReaderState{};
    inputRules.ready = false;
    startDecoding(state.decoder, settings.charSet);
}

const LineReaderState& lineReaderState() {
    return state;
}

bool openInputStream(const std::string& name) {
    reading.inputStream =
        openInputFile(name.c_str(), std::string_view(settings.inputOpenMode) == "rb");
    resetLineReader();
    return reading.inputStream != nullptr;
}

bool openFileEntry(FileEntry& entry) {
    if (entry.isStandardInput) {
        useStandardInputStream();
        return true;
    }
    if (entry.unopenable) {
        reading.inputStream = nullptr;
        return false;
    }
    if (openInputStream(entry.name)) return true;
    notice("cannot open %s: %s\n", shown(entry.name).c_str(), openErrorText());
    entry.unopenable = true;
    reading.inputFailed = true;
    return false;
}

void useStandardInputStream() {
    setStandardInputMode(std::string_view(settings.inputOpenMode) == "rb");
    reading.inputStream = &standardInputFile;
    resetLineReader();
}

void reportReadError() {
    InputFile* input = reading.inputStream;
    if (input == nullptr) return;
    // What was read before a failure is printed: the input counts as read.
    if (input->readError == 0 || input->gaveData) reading.inputRead = true;
    if (input->readError == 0) return;
    FileEntry* file = inputFiles.current;
    // A file read again (prescan, even pass) is reported once.
    if (file == nullptr || !file->readFailed) {
        notice("read error: %s: %s\n", file != nullptr ? shown(file->name).c_str() : "stdin",
               readErrorText(*input));
    }
    if (file != nullptr) file->readFailed = true;
    input->readError = 0;
    reading.inputFailed = true;
}

void closeInputStream() {
    reportReadError();
    closeInputFile(reading.inputStream);
    reading.inputStream = nullptr;
}
