#include "output/pcl_device.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "base/settings.h"
#include "fonts/prop_widths.h"
#include "output/output_channel.h"
#include "output/paper_sizes.h"
#include "output/soft_fonts.h"
#include "text/byte_blocks.h"
#include "text/byte_words.h"

namespace {

constexpr char kEsc = '\x1b';

// The printer's state as this driver last made it: the position caches hold
// the last coordinates sent, kUnknownPosition once the printer moved its
// cursor by itself; the font last selected, 0 before the first of a job.
constexpr int32_t kUnknownPosition = INT32_MIN; // no 16-bit coordinate equals it
int32_t cursorXCache = kUnknownPosition;
int32_t cursorYCache = kUnknownPosition;
int16_t currentFontId = 0;

// Commands go straight to the channel: ESC and the command's fixed letters.
template <std::size_t Size>
void sendEscape(const char (&letters)[Size]) {
    sendByte(kEsc);
    sendLiteral(letters);
}

// ESC, the letters, a decimal value and the letter that ends the command;
// the common ones are put together in the buffer at once.
template <std::size_t Size>
void sendEscape(const char (&letters)[Size], long value, char last) {
    constexpr std::size_t kLongest = Size + sizeof(decimal_digits::Slot) + 1;
    if (decimal_digits::inTable(value)) {
        if (unsigned char* out = channelRoom(kLongest)) {
            *out = kEsc;
            std::memcpy(out + 1, letters, Size - 1);
            out = decimal_digits::putDigits(out + Size, value);
            *out = static_cast<unsigned char>(last);
            channelWritten(out + 1);
            return;
        }
    }
    sendEscape(letters);
    sendNumber(value);
    sendByte(last);
}

// The cursor position command ESC * p <value> <letter> written at out,
// which has room for it with a whole digit slot; the end of it. The value
// lies in the ready digits.
unsigned char* putCursorPosition(unsigned char* out, int16_t value, char letter) {
    if constexpr (std::endian::native == std::endian::little) {
        // ESC * p and the digits (five at most) as one store.
        const decimal_digits::Slot& slot =
            decimal_digits::kSlots[static_cast<std::size_t>(value - decimal_digits::kFirst)];
        uint64_t digits;
        std::memcpy(&digits, slot.text, sizeof digits);
        const uint64_t word = uint64_t{0x702a1b} | digits << 24;
        std::memcpy(out, &word, sizeof word);
        out += 3 + slot.length;
    } else {
        std::memcpy(out, "\x1b*p", 3);
        out = decimal_digits::putDigits(out + 3, value);
    }
    *out = static_cast<unsigned char>(letter);
    return out + 1;
}
constexpr std::size_t kPositionRoom = 4 + sizeof(decimal_digits::Slot);

} // namespace

namespace pcl {

int beginJob(const JobStart& job) {
    int opened = openChannel(channelJobOf(pclDevice));
    if (opened != 0) return opened;
    sendEscape("E"); // printer reset
    if (job.sides != JobSides::One) // duplex, long- or short-edge binding
        sendEscape("&l", job.sides == JobSides::LongEdge ? 1 : 2, 'S');
    if (job.copies > 0) sendEscape("&l", job.copies, 'X'); // number of copies
    if (job.requestPaper) sendString(pclDevice.paperRequest(*job.paper).c_str());
    // The reset forgets the printer's font and cursor.
    currentFontId = 0;
    forgetCursor(CursorAxes::both);
    downloadFonts();
    if (settings.orientation == 'l') sendEscape("&l1O"); // landscape orientation
    selectFont(settings.proportional ? propFont : fixedFont);
    return 0;
}

void endJob() {
    sendEscape("E"); // printer reset
}

void selectFont(int16_t id) {
    if (id == currentFontId) return;
    sendEscape("(", id, 'X'); // primary font by ID
    currentFontId = id;
}

// The caches hold the last position sent; a coordinate equal to its cache
// is left out. A coordinate is written with its sign: the printer reads a
// signed value as a move relative to its cursor, which is how the job has
// always placed anything left of or above the page's origin.
void moveTo(int16_t x, int16_t y) {
    if (decimal_digits::inTable(x) && decimal_digits::inTable(y)) {
        if (unsigned char* out = channelRoom(2 * kPositionRoom)) {
            if (y != cursorYCache) out = putCursorPosition(out, y, 'Y');
            if (x != cursorXCache) out = putCursorPosition(out, x, 'X');
            channelWritten(out);
            cursorYCache = y;
            cursorXCache = x;
            return;
        }
    }
    if (y != cursorYCache) {
        sendEscape("*p", y, 'Y'); // cursor position
        cursorYCache = y;
    }
    if (x != cursorXCache) {
        sendEscape("*p", x, 'X'); // cursor position
        cursorXCache = x;
    }
}

void forgetCursor(CursorAxes axes) {
    cursorXCache = kUnknownPosition;
    if (axes == CursorAxes::both) cursorYCache = kUnknownPosition;
}

void horizontalRule(int16_t x, int16_t y, int16_t length) {
    moveTo(x, y);
    sendEscape("*c", length, 'A'); // rectangle width
    sendEscape("*c1B");            // rectangle height
    sendEscape("*c0P");            // fill solid black
}

namespace {

constexpr char kDotRule[] = "\x1b*c1A\x1b*c1B\x1b*c0P"; // one dot, filled

// An indentation mark on the line of the previous one: its X position
// and its rectangle put together in the buffer at once. False when it
// must take the general way.
bool putMarkAtX(int16_t x, int16_t y) {
    if (y != cursorYCache || x == cursorXCache) return false;
    if (!decimal_digits::inTable(x)) return false;
    constexpr std::size_t kLongest = 4 + sizeof(decimal_digits::Slot) + sizeof kDotRule;
    unsigned char* out = channelRoom(kLongest);
    if (out == nullptr) return false;
    std::memcpy(out, "\x1b*p", 3);
    out = decimal_digits::putDigits(out + 3, x);
    *out++ = 'X';
    std::memcpy(out, kDotRule, sizeof kDotRule - 1);
    channelWritten(out + sizeof kDotRule - 1);
    cursorXCache = x;
    return true;
}

} // namespace

void verticalRule(int16_t x, int16_t y, int16_t length) {
    if (length == 1) {
        // An indentation mark, the rule drawn most: its commands at once.
        if (putMarkAtX(x, y)) return;
        moveTo(x, y);
        sendLiteral(kDotRule);
        return;
    }
    moveTo(x, y);
    sendEscape("*c1A");            // rectangle width
    sendEscape("*c", length, 'B'); // rectangle height
    sendEscape("*c0P");            // fill solid black
}

namespace {

// The ready bytes of the marks of one row: for x and step, the X move and
// the dot of the mark at each cell 1, 1 + step, ... up to kMarkRowCells,
// one after the other, as the marks of one line send them after its first.
constexpr int kMarkRowCells = 512;
constexpr std::size_t kMarkBytes = 4 + sizeof(decimal_digits::Slot) + sizeof kDotRule;

struct MarkRow {
    int16_t x = 0;
    int16_t step = 0;                                 // 0: not built
    std::array<uint16_t, kMarkRowCells + 1> starts{}; // of the mark of each stop, then the end
    std::array<unsigned char, kMarkRowCells * kMarkBytes> bytes{};
};

// A few rows at once: columns and sides each have their own x.
constexpr int kMarkRows = 8;
std::array<MarkRow, kMarkRows> markRows;
int nextMarkRow = 0;

// Whether every mark of a row from x stands within the ready digits.
bool rowInTable(int16_t x) {
    return decimal_digits::inTable(x) &&
           decimal_digits::inTable(x + kMarkRowCells * kFixedCellWidth);
}

void buildMarkRow(MarkRow& row, int16_t x, int16_t step) {
    row.x = x;
    row.step = step;
    unsigned char* const begin = row.bytes.data();
    unsigned char* out = begin;
    int stop = 0;
    for (int cell = 1; cell <= kMarkRowCells; cell += step, ++stop) {
        row.starts[stop] = static_cast<uint16_t>(out - begin);
        std::memcpy(out, "\x1b*p", 3);
        out = decimal_digits::putDigits(out + 3, x + cell * kFixedCellWidth);
        *out++ = 'X';
        std::memcpy(out, kDotRule, sizeof kDotRule - 1);
        out += sizeof kDotRule - 1;
    }
    row.starts[stop] = static_cast<uint16_t>(out - begin);
}

// The row of x and step, built when it is not at hand.
const MarkRow& markRow(int16_t x, int16_t step) {
    for (const MarkRow& row : markRows)
        if (row.step == step && row.x == x) return row;
    MarkRow& row = markRows[nextMarkRow];
    nextMarkRow = (nextMarkRow + 1) % kMarkRows;
    buildMarkRow(row, x, step);
    return row;
}

} // namespace

// After the first mark, which may need the Y move and must not match the X
// cache, the marks are one copy from their row.
void putMarkStretch(int16_t x, int16_t y, int16_t first, int16_t last, int16_t step,
                    int16_t /*previous*/) {
    verticalRule(wrap16(x + first * kFixedCellWidth), y, 1);
    if (first == last) return;
    if (step < 1 || (first - 1) % step != 0 || last > kMarkRowCells || !rowInTable(x)) {
        for (int cell = first + step; cell <= last; cell += step)
            verticalRule(wrap16(x + cell * kFixedCellWidth), y, 1);
        return;
    }
    const MarkRow& row = markRow(x, step);
    const uint16_t from = row.starts[static_cast<std::size_t>((first - 1) / step + 1)];
    const uint16_t to = row.starts[static_cast<std::size_t>((last - 1) / step + 1)];
    sendPlainBytes(reinterpret_cast<const char*>(row.bytes.data() + from), to - from);
    cursorXCache = wrap16(x + last * kFixedCellWidth);
}

// Codes that no font holds (0, 32, 127, 255) send nothing at all.
void putGlyph(int code, int16_t proportional) {
    GlyphPlace place{};
    if (!glyphPlace(code, proportional, place)) return;
    selectFont(place.fontId);
    sendByte(place.code);
}

namespace {

// glyphPlace for every byte, by spacing: font 0 for the codes no font holds.
struct GlyphByte {
    int16_t fontId;
    unsigned char code;
};
using GlyphBytes = std::array<GlyphByte, 256>;

constexpr GlyphBytes buildGlyphBytes(int16_t proportional) {
    GlyphBytes table{};
    for (int code = 0; code < 256; ++code) {
        GlyphPlace place{};
        if (glyphPlace(code, proportional, place))
            table[code] = {place.fontId, static_cast<unsigned char>(place.code)};
    }
    return table;
}

constexpr std::array<GlyphBytes, 2> kGlyphBytes = {buildGlyphBytes(0), buildGlyphBytes(1)};

// A stretch of a line's cells being sent: where it stands and how far the
// glyphs have advanced.
struct GlyphCursor {
    const char* text;
    int length;
    int next = 0;   // index of the next cell
    int offset = 0; // [dots] from the line's x to the end of the last cell taken
};

// After a glyph in the current font: the glyphs that follow in that font
// go straight into the buffer, up to a blank or another font.
void storeSameFontGlyphs(GlyphCursor& at, const GlyphBytes& glyphs, bool spaced) {
    unsigned char* out = channelRoom(static_cast<std::size_t>(at.length - at.next));
    if (out == nullptr) return;
    const int16_t font = currentFontId;
    int i = at.next;
    int offset = at.offset;
    for (; i < at.length; ++i) {
        const int code = static_cast<unsigned char>(at.text[i]);
        const GlyphByte glyph = glyphs[code];
        if (code == ' ' || glyph.fontId != font) break;
        *out++ = glyph.code;
        offset += cellWidth(code, spaced);
    }
    channelWritten(out);
    at.next = i;
    at.offset = offset;
}

// The longest bytes one cell of a fixed-spacing line stores: an X move
// written with a whole digit slot.
constexpr std::size_t kCellRoom = kPositionRoom;

// The next eight bytes of a text from i on, zeros past its length.
uint64_t wordAt(const char* text, int i, int length) {
    const int left = length - i;
    return left >= 8 ? byte_words::loadWord(text + i) : byte_words::loadPartial(text + i, left);
}

// The next eight bytes of a text that may be read a word past its length,
// from i on, zeros past its length: one load, the bytes past the length
// masked off without a branch. A partial load's test went the wrong way at
// most line ends, costing 6% of the job.
inline uint64_t paddedWordAt(const char* text, int i, int length) {
    const int left = length - i;
    const uint64_t kept = left >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * left)) - 1;
    return byte_words::loadWord(text + i) & kept;
}

// The cells of a fixed-spacing line from text[i] on while they are graphic
// ASCII bytes in the fixed font or blanks, stored at out: the glyphs eight
// at a time (each word whole, the room covers what lies past the run), each
// run of blanks that a cell follows as one X move. The end of the line needs
// no byte-wise tail: the zeros past it stop either kind of run. Padded: the
// text may be read a word past its length (a TextLine's cells). Returns the
// index where it stopped; out is left after the bytes written.
template <bool Padded>
int storeCells(unsigned char*& out, int16_t x, const char* text, int i, int length) {
    const auto wordFrom = [text, length](int at) {
        return Padded ? paddedWordAt(text, at, length) : wordAt(text, at, length);
    };
    int32_t cursorX = cursorXCache;
    for (;;) {
        int taken = 0;
        do {
            const uint64_t word = wordFrom(i);
            byte_words::storeWord(out, word);
            taken = byte_words::unmarkedBytes(byte_words::outsideMarks(word, '!', '~'));
            out += taken;
            i += taken;
        } while (taken == 8);
        if (i == length || text[i] != ' ') break;
        // Most runs are one blank: a longer one is measured eight at a time.
        if (++i < length && text[i] == ' ') {
            int run = 0;
            do {
                run = byte_words::unmarkedBytes(byte_words::outsideMarks(wordFrom(i), ' ', ' '));
                i += run;
            } while (run == 8);
        }
        if (i == length) break;
        const int16_t to = wrap16(x + i * kFixedCellWidth);
        if (to != cursorX) {
            out = putCursorPosition(out, to, 'X');
            cursorX = to;
        }
    }
    cursorXCache = cursorX;
    return i;
}

int storeFixedCells(unsigned char*& out, int16_t x, const char* text, int i, int length) {
    return storeCells<false>(out, x, text, i, length);
}

// The cells a line is stored by bits for: two words of bits.
constexpr int kBitCells = 128;

// The X position command to a cell of a line at x, ready in a slot of 16
// bytes with its length last: the move before each stretch is one copy.
struct XMoveSlot {
    unsigned char bytes[15];
    uint8_t length;
};
static_assert(sizeof(XMoveSlot) == 16);

// The moves to the cells 0 to kBitCells of a line at x; cell 0's is empty,
// the cursor standing there when the line's cells begin, after the move
// to x itself.
struct XMoveRow {
    int16_t x = 0;
    bool built = false;
    XMoveSlot toX{};
    std::array<XMoveSlot, kBitCells + 1> moves{};
};

// A page's columns and sides use a few x positions; the row of the last
// line is tried first.
constexpr int kXMoveRows = 8;
std::array<XMoveRow, kXMoveRows> xMoveRows;
int nextXMoveRow = 0;
const XMoveRow* lastXMoveRow = &xMoveRows[0];

// Whether a row for x holds every move it has: each within the ready digits.
bool xMoveRowInTable(int16_t x) {
    return decimal_digits::inTable(x) && decimal_digits::inTable(x + kBitCells * kFixedCellWidth);
}

void buildXMoveRow(XMoveRow& row, int16_t x) {
    row.x = x;
    row.built = true;
    row.toX.length = static_cast<uint8_t>(putCursorPosition(row.toX.bytes, x, 'X') - row.toX.bytes);
    row.moves[0] = {};
    for (int cell = 1; cell <= kBitCells; ++cell) {
        XMoveSlot& move = row.moves[static_cast<std::size_t>(cell)];
        const unsigned char* end =
            putCursorPosition(move.bytes, static_cast<int16_t>(x + cell * kFixedCellWidth), 'X');
        move.length = static_cast<uint8_t>(end - move.bytes);
    }
}

// The row for x, which xMoveRowInTable allows.
const XMoveRow& xMoveRow(int16_t x) {
    if (lastXMoveRow->built && lastXMoveRow->x == x) return *lastXMoveRow;
    for (const XMoveRow& row : xMoveRows)
        if (row.built && row.x == x) return *(lastXMoveRow = &row);
    XMoveRow& row = xMoveRows[static_cast<std::size_t>(nextXMoveRow)];
    nextXMoveRow = (nextXMoveRow + 1) % kXMoveRows;
    buildXMoveRow(row, x);
    return *(lastXMoveRow = &row);
}

// The cells of a line as bits, the first 64 in low, the rest in high.
struct CellBits {
    uint64_t low = 0;
    uint64_t high = 0;
};

// The lowest set bit of two words taken off them, as a cell index; of the
// low word only unless Wide.
template <bool Wide> inline int takeLowestCell(CellBits& bits) {
    if (!Wide || bits.low != 0) {
        const int cell = std::countr_zero(bits.low);
        bits.low &= bits.low - 1;
        return cell;
    }
    const int cell = 64 + std::countr_zero(bits.high);
    bits.high &= bits.high - 1;
    return cell;
}

// The bits of a line's first `length` cells (0 to 128).
inline CellBits cellsOf(int length) {
    const auto ones = [](int n) {
        return n >= 64 ? ~uint64_t{0} : n <= 0 ? uint64_t{0} : (uint64_t{1} << n) - 1;
    };
    return {ones(length), ones(length - 64)};
}

// For a padded line of at most kBitCells cells that are all graphic ASCII
// bytes or blanks: the bits of its blanks are gathered a block at a time,
// then each stretch of glyphs is found by counting bits (its first and its
// last cell) and stored at once, an X move before each that follows
// blanks, from the row of moves for x (which xMoveRowInTable must allow).
// The cursor must stand at x on the line's y. False, with nothing stored,
// for a line with any other byte. The blocks are independent of each
// other, where a walk from cell to cell waits for every stretch before it.
template <bool Wide>
[[gnu::always_inline]] inline bool storeLineByBits(unsigned char*& stored, int16_t x,
                                                   const char* text, int length,
                                                   const XMoveRow& row) {
    CellBits blanks;
    CellBits others;
    int k = 0;
    for (; k < length && k < 64; k += byte_blocks::kBlockBytes) {
        const byte_blocks::Block block = byte_blocks::loadBlock(text + k);
        others.low |= uint64_t{byte_blocks::outsideBits(block, ' ', '~')} << k;
        blanks.low |= uint64_t{byte_blocks::equalBits(block, ' ')} << k;
    }
    for (; Wide && k < length; k += byte_blocks::kBlockBytes) {
        const byte_blocks::Block block = byte_blocks::loadBlock(text + k);
        others.high |= uint64_t{byte_blocks::outsideBits(block, ' ', '~')} << (k - 64);
        blanks.high |= uint64_t{byte_blocks::equalBits(block, ' ')} << (k - 64);
    }
    const CellBits cells = cellsOf(length);
    if (((others.low & cells.low) | (others.high & cells.high)) != 0) return false;
    const CellBits glyphs{~blanks.low & cells.low, ~blanks.high & cells.high};
    // A stretch's first cell has no glyph before it, its last none after it.
    CellBits starts{glyphs.low & ~(glyphs.low << 1),
                    glyphs.high & ~(glyphs.high << 1 | glyphs.low >> 63)};
    CellBits ends{glyphs.low & ~(glyphs.low >> 1 | glyphs.high << 63),
                  glyphs.high & ~(glyphs.high >> 1)};
    unsigned char* out = stored;
    // The cursor stands at x: a stretch needs a move exactly when blanks
    // come before it, and the first cell's move is empty. A move's slot is
    // stored whole, the glyphs then written over the rest of it.
    const XMoveSlot* const moves = row.moves.data();
    int first = 0;
    while ((starts.low | starts.high) != 0) {
        first = takeLowestCell<Wide>(starts);
        const int last = takeLowestCell<Wide>(ends);
        const XMoveSlot& move = moves[first];
        std::memcpy(out, &move, sizeof move);
        out += move.length;
        // Most stretches are a word or two: one block, and a loop for longer.
        const int count = last - first + 1;
        byte_blocks::storeBlock(out, byte_blocks::loadBlock(text + first));
        for (int done = byte_blocks::kBlockBytes; done < count; done += byte_blocks::kBlockBytes)
            byte_blocks::storeBlock(out + done, byte_blocks::loadBlock(text + first + done));
        out += count;
    }
    cursorXCache = wrap16(x + first * kFixedCellWidth);
    stored = out;
    return true;
}

// storeLineByBits for a line of at most kBitCells cells: the lines of one
// word of bits take a walk without the second.
inline bool storeLineByBits(unsigned char*& out, int16_t x, const char* text, int length) {
    const XMoveRow& row = xMoveRow(x);
    return length <= 64 ? storeLineByBits<false>(out, x, text, length, row)
                        : storeLineByBits<true>(out, x, text, length, row);
}

// storeFixedCells from the first cell of a TextLine's text, which may be
// read a word past its length.
int storePaddedFixedCells(unsigned char*& out, int16_t x, const char* text, int length) {
    if (xMoveRowInTable(x) && length <= kBitCells && storeLineByBits(out, x, text, length))
        return length;
    return storeCells<true>(out, x, text, 0, length);
}

// putGlyphRun with fixed spacing: every cell is as wide as the next. The
// common cells are stored into the buffer at once, while the fixed font is
// selected and the cursor stands on the line's y; the rest go one by one.
void putFixedGlyphRun(int16_t x, int16_t y, const char* text, int length, int from = 0) {
    const GlyphBytes& glyphs = kGlyphBytes[0];
    const bool inTable =
        decimal_digits::inTable(x) && decimal_digits::inTable(x + length * kFixedCellWidth);
    int i = from;
    while (i < length) {
        unsigned char* out = nullptr;
        if (inTable && currentFontId == fixedFont && y == cursorYCache)
            out = channelRoom(static_cast<std::size_t>(length - i) * kCellRoom + 8);
        if (out != nullptr) {
            i = storeFixedCells(out, x, text, i, length);
            channelWritten(out);
            if (i == length) break;
        }
        const int code = static_cast<unsigned char>(text[i++]);
        if (code == ' ') {
            if (i < length && text[i] != ' ') moveTo(wrap16(x + i * kFixedCellWidth), y);
            continue;
        }
        const GlyphByte glyph = glyphs[code];
        if (glyph.fontId == 0) continue; // no font holds it: nothing is sent
        if (glyph.fontId != currentFontId) selectFont(glyph.fontId);
        sendByte(glyph.code);
    }
}

} // namespace

// putGlyphRunByGlyphs without a call per cell.
void putGlyphRun(int16_t x, int16_t y, int16_t proportional, const char* text, int length) {
    const bool spaced = proportional != 0;
    if (!spaced) {
        putFixedGlyphRun(x, y, text, length);
        return;
    }
    const GlyphBytes& glyphs = kGlyphBytes[1];
    GlyphCursor at{text, length};
    while (at.next < length) {
        const int code = static_cast<unsigned char>(text[at.next++]);
        at.offset += cellWidth(code, spaced);
        if (code == ' ') {
            if (at.next < length && text[at.next] != ' ') moveTo(wrap16(x + at.offset), y);
            continue;
        }
        const GlyphByte glyph = glyphs[code];
        if (glyph.fontId == 0) continue; // no font holds it: nothing is sent
        if (glyph.fontId != currentFontId) selectFont(glyph.fontId);
        sendByte(glyph.code);
        storeSameFontGlyphs(at, glyphs, spaced);
    }
}

namespace {

// cells for the lines the short way below does not take. With fixed
// spacing, the fixed font in force and every position within the ready
// digits, the moves and the cells go into one reservation of the buffer;
// a cell the stored run stops at takes putGlyphRun's own way from there.
[[gnu::noinline]] void textLineTheLongWay(int16_t x, int16_t y, int16_t proportional,
                                          const char* text, int length, bool padded) {
    if (proportional == 0 && currentFontId == fixedFont && decimal_digits::inTable(x) &&
        decimal_digits::inTable(y) && decimal_digits::inTable(x + length * kFixedCellWidth)) {
        // A block of glyphs or a move's slot may be stored past the last byte.
        const auto room = 2 * kPositionRoom + static_cast<std::size_t>(length) * kCellRoom +
                          byte_blocks::kBlockBytes;
        if (unsigned char* out = channelRoom(room)) {
            if (y != cursorYCache) out = putCursorPosition(out, y, 'Y');
            if (x != cursorXCache) out = putCursorPosition(out, x, 'X');
            cursorYCache = y;
            cursorXCache = x;
            const int stopped = padded ? storePaddedFixedCells(out, x, text, length)
                                       : storeFixedCells(out, x, text, 0, length);
            channelWritten(out);
            if (stopped < length) putFixedGlyphRun(x, y, text, length, stopped);
            forgetCursor(CursorAxes::both);
            return;
        }
    }
    moveTo(x, y);
    putGlyphRun(x, y, proportional, text, length);
    forgetCursor(CursorAxes::both);
}

} // namespace

// moveTo, putGlyphRun and forgetCursor(both) of a line's cells. The common line (a
// TextLine's, fixed spacing in the fixed font, at most kBitCells cells of
// graphic ASCII bytes and blanks, at an x whose row of moves is the last
// one used) is stored by bits with no call and nothing kept for the long
// way; what it stored is only given to the buffer when the line is whole.
void cells(int16_t x, int16_t y, int16_t proportional, const char* text, int length,
           bool padded) {
    if (padded && proportional == 0 && currentFontId == fixedFont && length <= kBitCells &&
        decimal_digits::inTable(y) && lastXMoveRow->built && lastXMoveRow->x == x) {
        const auto room = 2 * kPositionRoom + static_cast<std::size_t>(length) * kCellRoom +
                          byte_blocks::kBlockBytes;
        if (unsigned char* out = channelRoom(room)) {
            const XMoveRow& row = *lastXMoveRow;
            if (y != cursorYCache) out = putCursorPosition(out, y, 'Y');
            if (x != cursorXCache) {
                std::memcpy(out, &row.toX, sizeof row.toX);
                out += row.toX.length;
            }
            if (length <= 64 ? storeLineByBits<false>(out, x, text, length, row)
                             : storeLineByBits<true>(out, x, text, length, row)) {
                channelWritten(out);
                forgetCursor(CursorAxes::both);
                return;
            }
        }
    }
    textLineTheLongWay(x, y, proportional, text, length, padded);
}

void ejectPage() {
    sendByte(12); // form feed
    // The printer's cursor is now at the top of the new page.
    forgetCursor(CursorAxes::both);
}

// A LaserJet's logical page starts at the paper's left edge for it and
// its y 0 lies 1/2 inch below the page top.
SheetPlacement placement(const Paper& paper, bool landscape) {
    constexpr int kTopMargin = 150; // [dots]
    const int left = landscape ? paper.pclLeftLandscape : paper.pclLeftPortrait;
    return {left, kTopMargin, kTopMargin, 0};
}

int16_t fontInForce() { return currentFontId; }

void assumeFont(int16_t id) { currentFontId = id; }

namespace {

constexpr int kMarkRise = 21;     // a mark's dot stands this far above the line's y [dots]
constexpr int kMarkToCellMid = 7; // a mark stands this far left of its cell's end [dots]

// Where the mark of a cell 0 would stand for a line at (x, y); a mark's y
// computed from an origin of 0 or more is held at 0 (its x, x + 13 * cell
// - 7, is never below 0 there).
int16_t markX(int16_t x) { return wrap16(x - kMarkToCellMid); }
int16_t markY(int16_t y) { return layoutDots(y, y - kMarkRise); }

void glyph(int16_t x, int16_t y, int code, int16_t proportional) {
    moveTo(x, y);
    putGlyph(code, proportional);
    // The glyph moved the printer's cursor; the next overstrike may stand
    // at this very place.
    forgetCursor(CursorAxes::horizontal);
}

void markStretch(int16_t x, int16_t y, const MarkStretch& stretch, int16_t step,
                 int16_t previous) {
    putMarkStretch(markX(x), markY(y), stretch.first, stretch.last, step, previous);
}

void beginPage(int32_t /*pageNumber*/) {}

} // namespace

// The glyphs move the printer's cursor: the next move sends both
// coordinates, also after an empty line.
void textCells(int16_t x, int16_t y, int16_t proportional, const char* text, int length,
               bool padded) {
    if (length > 0)
        cells(x, y, proportional, text, length, padded);
    else
        forgetCursor(CursorAxes::both);
}

void textLine(const LineDrawing& line) {
    drawOverstrikesAndMarks(line, glyph, markStretch, [] {});
    textCells(line.x, line.y, line.proportional, line.text, line.length, line.padded);
}

// ---- the plain forms, one glyph or one mark a call

void putGlyphRunByGlyphs(int16_t x, int16_t y, int16_t proportional, const char* text,
                         int length) {
    int offset = 0;
    for (int i = 0; i < length; ++i) {
        int code = static_cast<unsigned char>(text[i]);
        offset += cellWidth(code, proportional != 0);
        if (code != ' ')
            putGlyph(code, proportional);
        else if (i + 1 < length && text[i + 1] != ' ')
            moveTo(wrap16(x + offset), y);
    }
}

void cellsByParts(int16_t x, int16_t y, int16_t proportional, const char* text, int length) {
    moveTo(x, y);
    putGlyphRunByGlyphs(x, y, proportional, text, length);
    forgetCursor(CursorAxes::both);
}

void putMarkStretchByMarks(int16_t x, int16_t y, int16_t first, int16_t last, int16_t step) {
    for (int cell = first; cell <= last; cell += step)
        verticalRule(wrap16(x + kFixedCellWidth * cell), y, 1);
}

void textLineByParts(const LineDrawing& line) {
    for (int i = 0; i < line.overstrikeCount; ++i) {
        const OverstrikeGlyph& over = line.overstrikes[i];
        glyph(over.x, over.y, over.code, line.proportional);
    }
    for (int i = 0; i < line.markCount; ++i)
        putMarkStretchByMarks(markX(line.x), markY(line.y), line.marks[i].first,
                              line.marks[i].last, line.markStep);
    if (line.length > 0)
        cellsByParts(line.x, line.y, line.proportional, line.text, line.length);
    else
        forgetCursor(CursorAxes::both);
}

} // namespace pcl

const Device pclDevice = {
    .name = "PCL",
    .modelWord = nullptr,
    .showsEveryCode = true,
    .textJob = false,
    .rawToQueue = true,
    .forDriverQueues = false,
    // The drawings of the soft fonts (147 to 150; 148 alone for labels).
    .textInk = {35, -9, 0, 0},
    .wholeRepertoireInk = {35, -9, 0, 0},
    .labelInk = {34, -9, 0, 0},
    .placement = pcl::placement,
    .printableArea = printableArea,
    .paperRequest = pclPageSizeCommand,
    .beginJob = pcl::beginJob,
    .endJob = pcl::endJob,
    .beginPage = pcl::beginPage,
    .endPage = pcl::ejectPage,
    .textLine = pcl::textLine,
    .textCells = pcl::textCells,
    .glyph = pcl::glyph,
    .horizontalRule = pcl::horizontalRule,
    .verticalRule = pcl::verticalRule,
    .markStretch = pcl::markStretch,
    .selectFont = pcl::selectFont,
};

