#include "output/ps_device.h"

#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>

#include "base/file_entry.h"
#include "base/settings.h"
#include "fonts/font_ids.h"
#include "output/output_channel.h"
#include "output/paper_sizes.h"
#include "output/ps_geometry.h"
#include "output/ps_glyph_font.h"
#include "output/ps_prolog.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "text/byte_blocks.h"
#include "text/byte_words.h"

namespace {

// Landscape: the origin moves 2400 dots along the foot of the sheet and the
// page turns a quarter turn counter-clockwise about it.
constexpr const char kLandscapeTurn[] = "2400 0 translate 90 rotate\n";

// The job's state: its paper, the font in force (0 before the first
// text run), the pages ended so far.
const Paper* jobPaper = &kPapers[0];
int16_t currentFontId = 0;
int32_t pagesEnded = 0;

bool landscape() { return settings.orientation == 'l'; }

// Every y is flipped against the page top, since PostScript's y grows
// upward; it keeps each mark as far from the sheet's top as on A4.
int psTop() {
    return psPageTop(*jobPaper, landscape());
}

// Coordinates are taken as int, so that a rule's y + 12 and the flipped y
// are not folded into 16 bits.
using decimal_digits::fitsField4;

// Room the move's bytes take when both fields fit.
constexpr std::size_t kMoveLength = 11; // "XXXX YYYY m"

// The move to (x, flipped), both fitting a field of four, written at out
// (room for kMoveLength bytes).
unsigned char* putMove(unsigned char* out, int x, int flipped) {
    out = decimal_digits::putField4(out, x);
    *out++ = ' ';
    out = decimal_digits::putField4(out, flipped);
    std::memcpy(out, " m", 2);
    return out + 2;
}

void sendMove(int x, int y) {
    const int flipped = psTop() - y;
    if (fitsField4(x) && fitsField4(flipped)) {
        if (unsigned char* out = channelRoom(kMoveLength)) {
            channelWritten(putMove(out, x, flipped));
            return;
        }
    }
    sendNumber(x, 4);
    sendByte(' ');
    sendNumber(flipped, 4);
    sendLiteral(" m");
}

// The length of a horizontal rule follows the move's "m" directly; one
// that fills its field gets a blank of its own, or the two would run
// together into one unknown name.
void sendHorizontalLength(int length) {
    if (length <= -1000 || length >= 10000) sendByte(' ');
    sendNumber(length, 5);
}

// A value from the environment inside a header comment: a line end in it
// would end the comment and hand the rest to the printer as program text,
// so line ends are shown as "?".
void sendCommentValue(const char* value) {
    for (; *value != '\0'; ++value) sendByte(*value == '\n' || *value == '\r' ? '?' : *value);
}

// With -C the glyph font joins the prolog as a resource of its own, right
// before the prolog's end, so that every page may select it.
void sendProlog() {
    if (!settings.charSetGiven) {
        sendString(kPsProlog);
        return;
    }
    const std::string_view prolog(kPsProlog);
    const std::size_t end = prolog.rfind("%%EndProlog");
    for (char c : prolog.substr(0, end))
        sendByte(c);
    sendString(psGlyphFontDefinition());
    sendString(kPsProlog + end);
}

// The font choice of the glyph font in currentFontId.
constexpr int16_t kGlyphFontChoice = -1;
// The soft fonts' letters stand on a line 15 dots above the cursor, the
// resident fonts' on the cursor: the glyph font is moved down by those 15
// dots, so that its cells stand on the line of the letters around them.
constexpr const char kSelectGlyphFont[] =
    " /SmalltxtGlyphs findfont [1 0 0 1 0 -15] makefont setfont\n";

// Whether a resident font shows the code as the fonts of the PCL job do:
// printable ASCII, and with fixed spacing the code page letters and signs
// of the prolog's dosfont (not the blanks it puts at 169 to 172, nor the P
// it puts at 158).
bool residentShows(int code, bool proportional) {
    if (code >= 32 && code <= 126) return true;
    if (proportional) return false;
    return (code >= 128 && code <= 168 && code != 158) || (code >= 173 && code <= 175) ||
           code == 225;
}

// The title as a comment's text: characters outside printable ASCII become
// "?", and the parentheses and backslashes that would end or escape a text
// in parentheses get a backslash.
void sendTitle(const char* title) {
    for (const char* p = title; *p != '\0'; ++p) {
        int code = static_cast<unsigned char>(*p);
        if (code == '(' || code == ')' || code == '\\') sendByte('\\');
        sendByte(code >= 32 && code <= 126 ? code : '?');
    }
}

void sendHeaderComments() {
    const char* user = environmentValue("USER");
    const char* host = environmentValue("HOST");
    sendString("%!PS-Adobe-3.0\n");
    sendString("%%Title: ");
    sendTitle(inputFiles.first != nullptr ? inputFiles.first->name.c_str() : "stdin");
    sendByte('\n');
    sendString("%%Creator: smalltxt Version 2.0");
    if (host != nullptr) {
        sendString(" on ");
        sendCommentValue(host);
    }
    sendByte('\n');
    if (user != nullptr) {
        sendString("%%For: ");
        sendCommentValue(user);
        sendByte('\n');
    }
    char date[25];
    formatTime24(settings.startTime, date);
    sendString("%%Date: ");
    sendString(date);
    sendByte('\n');
    sendString(psBoundingBoxComment(*jobPaper).c_str());
    sendString(psDocumentMediaComment(*jobPaper).c_str());
    sendString("%%Pages: (atend)\n"); // the count comes with the trailer
    sendString("%%PageOrder: Ascend\n");
    sendString(landscape() ? "%%Orientation: Landscape\n" : "%%Orientation: Portrait\n");
    sendString("%%EndComments\n");
}

// The sides and copies the job asks for, each a feature of its own that a
// printer without setpagedevice (or a viewer) passes over.
void sendJobFeatures(const JobStart& job) {
    if (job.sides != JobSides::One) {
        bool tumble = job.sides == JobSides::ShortEdge;
        sendString(tumble ? "%%BeginFeature: *Duplex DuplexTumble\n"
                          : "%%BeginFeature: *Duplex DuplexNoTumble\n");
        sendString("/setpagedevice where {pop 2 dict dup /Duplex true put dup /Tumble ");
        sendString(tumble ? "true" : "false");
        sendString(" put setpagedevice} if\n%%EndFeature\n");
    }
    if (job.copies > 0) {
        sendString("%%BeginNonPPDFeature: NumCopies ");
        sendNumber(job.copies);
        sendString("\n/setpagedevice where {pop 1 dict dup /NumCopies ");
        sendNumber(job.copies);
        sendString(" put setpagedevice} if\n%%EndNonPPDFeature\n");
    }
}

} // namespace

namespace ps {

int beginJob(const JobStart& job) {
    jobPaper = job.paper;
    currentFontId = 0;
    pagesEnded = 0;
    int opened = openChannel(channelJobOf(postScriptDevice));
    if (opened != 0) return opened;
    sendHeaderComments();
    sendProlog();
    sendString("%%BeginSetup\n");
    if (job.requestPaper) sendString(postScriptDevice.paperRequest(*jobPaper).c_str());
    sendJobFeatures(job);
    sendString(kPsSetup);
    // Resources every page shares are defined here, before the setup ends.
    sendString("%%EndSetup\n");
    // No font yet: the first text run selects one.
    return 0;
}

void endJob() {
    sendString("%%Trailer\n");
    sendString("end\n");               // the prolog's dictionary
    sendString("SaveState restore\n"); // the prolog's save
    sendString("%%Pages: ");
    sendNumber(pagesEnded);
    sendByte('\n');
    sendString("%%EOF\n");
}

void selectFont(int16_t id) {
    if (id == currentFontId) return;
    sendString(id == propFont ? " prop\n" : " fixed\n");
    currentFontId = id;
}

void moveTo(int16_t x, int16_t y) { sendMove(x, y); }

void horizontalRule(int16_t x, int16_t y, int16_t length) {
    sendMove(x, y + 12);
    sendHorizontalLength(length);
    sendString("     0 rlineto s\n");
}

void verticalRule(int16_t x, int16_t y, int16_t length) {
    sendMove(x, y + 12);
    sendString("    0 ");
    sendNumber(-length, 5); // downward on the page
    sendString(" rlineto s\n");
}

void putPsChar(int code) {
    if (code >= 32 && code <= 126) {
        sendByte(code);
        return;
    }
    sendByte('\\');
    sendNumber(code & 0xFF, 3, '0', 8);
}

namespace {

// The bytes that stand for themselves inside a string: 32 to 126 but the
// four that get a backslash.
constexpr std::array<bool, 256> buildPlainBytes() {
    std::array<bool, 256> plain{};
    for (int code = 32; code <= 126; ++code)
        plain[code] = code != '\\' && code != '%' && code != '(' && code != ')';
    return plain;
}

constexpr std::array<bool, 256> kPlainBytes = buildPlainBytes();

// Each byte's form inside a string, as putPsChar and its backslash make it:
// itself, a backslash and itself, or a backslash and three octal digits.
struct ShownByte {
    char text[4];
    uint8_t length;
};

constexpr std::array<ShownByte, 256> buildShownBytes() {
    std::array<ShownByte, 256> shown{};
    for (int code = 0; code < 256; ++code) {
        ShownByte& form = shown[code];
        if (kPlainBytes[code]) {
            form = {{static_cast<char>(code)}, 1};
        } else if (code >= 32 && code <= 126) {
            form = {{'\\', static_cast<char>(code)}, 2};
        } else {
            form = {{'\\', static_cast<char>('0' + (code >> 6)),
                     static_cast<char>('0' + ((code >> 3) & 7)),
                     static_cast<char>('0' + (code & 7))},
                    4};
        }
    }
    return shown;
}

constexpr std::array<ShownByte, 256> kShownBytes = buildShownBytes();

// The high bit of each byte that a string cannot hold as it is, exact for
// every byte.
inline uint64_t escapedMarks(uint64_t word) {
    using namespace byte_words;
    static_assert(('(' | 1) == ')' && ('(' & 1) == 0); // a pair that differs in the low bit
    const uint64_t plain = insideMarksExact(word, 32, 126);
    return (~plain & kHighs) | equalMarksExact(word, '\\') | equalMarksExact(word, '%') |
           equalMarksExact(word & ~kOnes, '(');
}

// The shown forms of the count bytes (1 to 8) of a word written at out,
// which has room for four bytes per byte and eight more, the bytes to
// escape given as bits (bit k for byte k): the plain ones at once (the
// word whole from the last escape on), the others from the table.
inline unsigned char* putShownWordByBits(unsigned char* out, uint64_t word, unsigned escapes,
                                         int count) {
    int from = 0; // the first byte not yet written
    while (escapes != 0) {
        const int at = std::countr_zero(escapes);
        byte_words::storeWord(out, word >> (8 * from));
        out += at - from;
        const ShownByte& form = kShownBytes[(word >> (8 * at)) & 0xFF];
        std::memcpy(out, form.text, sizeof form.text);
        out += form.length;
        from = at + 1;
        escapes &= escapes - 1;
    }
    if (from < 8) byte_words::storeWord(out, word >> (8 * from));
    return out + (count - from);
}

// putShownWordByBits finding the bytes to escape itself.
unsigned char* putShownWord(unsigned char* out, uint64_t word, int count) {
    const unsigned escapes = byte_words::gatherMarks(escapedMarks(word)) & ((1u << count) - 1);
    return putShownWordByBits(out, word, escapes, count);
}

// The high bit of some byte when any byte of the word needs an escape, and
// of none when none does: each term is clear at a plain byte (32 to 126 but
// the four) and sets the high bit at the byte it tests for, and borrows and
// carries only run upward from such a byte. Far cheaper than escapedMarks;
// a word that has marks takes the exact walk.
inline uint64_t anyEscaped(uint64_t word) {
    using byte_words::kOnes;
    const uint64_t tested = (word - kOnes * 32) | ((word ^ (kOnes * '\\')) - kOnes) |
                            ((word ^ (kOnes * '%')) - kOnes) |
                            (((word | kOnes) ^ (kOnes * ')')) - kOnes); // ( and )
    return (tested | word | (word + kOnes)) & byte_words::kHighs;
}

// The shown forms of the count bytes (0 to 8) of a word written at out, as
// putShownWord writes them: a word without escapes is stored whole.
unsigned char* putShownPart(unsigned char* out, uint64_t word, int count) {
    uint64_t marks = anyEscaped(word);
    if (count < 8) marks &= (uint64_t{1} << (8 * count)) - 1; // the zeros above are no text
    if (marks == 0) {
        byte_words::storeWord(out, word);
        return out + count;
    }
    return putShownWord(out, word, count);
}

// The bits of the bytes of a block that a string cannot hold as they are.
inline unsigned escapedBits(byte_blocks::Block block) {
    return byte_blocks::outsideOrEqualBits(block, ' ', '~', '\\', '%', '(', ')');
}

// The shown forms of [p, end) written at out, which has room for four bytes
// per byte and eight more, a word at a time. Returns the end of what was
// written.
inline unsigned char* putShownWords(unsigned char* out, const unsigned char* p,
                                    const unsigned char* end) {
    if (end - p < 8) {
        const int count = static_cast<int>(end - p);
        return count == 0 ? out : putShownPart(out, byte_words::loadPartial(p, count), count);
    }
    for (const unsigned char* const lastWord = end - 8; p <= lastWord; p += 8)
        out = putShownPart(out, byte_words::loadWord(p), 8);
    const int count = static_cast<int>(end - p);
    if (count == 0) return out;
    // The last eight bytes. When none needs an escape, those before the last
    // few were stored as they are, and are stored again in their place.
    const uint64_t last = byte_words::loadWord(end - 8);
    if (anyEscaped(last) == 0) {
        byte_words::storeWord(out - (8 - count), last);
        return out + count;
    }
    return putShownWord(out, last >> (8 * (8 - count)), count);
}

// putShownWords a block at a time for a text of sixteen bytes or more. The
// last few bytes are taken with the block that ends the text: when none of
// its bytes needs an escape, those before the last few were stored as they
// are and are stored again in their place; else its bits tell the escapes
// of the last few.
inline unsigned char* putShownBytes(unsigned char* out, const unsigned char* p,
                                    const unsigned char* end) {
    using byte_blocks::kBlockBytes;
    if (end - p < kBlockBytes) return putShownWords(out, p, end);
    for (; end - p >= kBlockBytes; p += kBlockBytes) {
        const byte_blocks::Block block = byte_blocks::loadBlock(p);
        const unsigned escapes = escapedBits(block);
        if (escapes == 0) {
            byte_blocks::storeBlock(out, block);
            out += kBlockBytes;
        } else {
            out = putShownWordByBits(out, byte_words::loadWord(p), escapes & 0xFF, 8);
            out = putShownWordByBits(out, byte_words::loadWord(p + 8), escapes >> 8, 8);
        }
    }
    int count = static_cast<int>(end - p);
    if (count == 0) return out;
    const byte_blocks::Block last = byte_blocks::loadBlock(end - kBlockBytes);
    unsigned escapes = escapedBits(last);
    if (escapes == 0) {
        byte_blocks::storeBlock(out - (kBlockBytes - count), last);
        return out + count;
    }
    escapes >>= kBlockBytes - count;
    if (count > 8) {
        out = putShownWordByBits(out, byte_words::loadWord(p), escapes & 0xFF, 8);
        escapes >>= 8;
        count -= 8;
    }
    return putShownWordByBits(out, byte_words::loadWord(end - 8) >> (8 * (8 - count)), escapes,
                              count);
}

// The opening of a string, its shown cells, its closing and show, and the
// line end written at out, which has room for showRoom(count) bytes; the
// end of them.
constexpr std::size_t showRoom(std::size_t count) {
    return 2 + 4 * count + 8 + 6;
}

inline unsigned char* putShow(unsigned char* out, const char* begin, const char* end) {
    std::memcpy(out, " (", 2);
    out = putShownBytes(out + 2, reinterpret_cast<const unsigned char*>(begin),
                        reinterpret_cast<const unsigned char*>(end));
    // The line end with it: CR LF in text mode, else LF.
    std::memcpy(out, ") sh\r\n", 6);
    if (outputChannel.textMode) return out + 6;
    out[4] = '\n';
    return out + 5;
}

} // namespace

// Shows the cells [begin, end) in the current font: runs of plain bytes are
// sent at once, every other byte escaped.
void sendShow(const char* begin, const char* end) {
    const auto count = static_cast<std::size_t>(end - begin);
    if (unsigned char* out = channelRoom(showRoom(count))) {
        channelWritten(putShow(out, begin, end));
        return;
    }
    sendLiteral(" (");
    const char* p = begin;
    while (p < end) {
        const char* run = p;
        while (p < end && kPlainBytes[static_cast<unsigned char>(*p)]) ++p;
        sendPlainBytes(run, static_cast<std::size_t>(p - run));
        if (p == end) break;
        int code = static_cast<unsigned char>(*p++);
        if (code == '\\' || code == '%' || code == '(' || code == ')') sendByte('\\');
        putPsChar(code);
    }
    sendLiteral(") sh");
    sendLineEnd();
}

// With -C: each stretch of cells in the font that has them. The glyph
// font's advance is the PCL cell's 13 dots, so positions hold. A code that
// neither font has (127, 255) is a blank, as in PCL.
void showWholeRepertoire(int16_t proportional, const char* text) {
    const bool prop = proportional != 0;
    auto inGlyphFont = [prop](const char* p) {
        const int code = static_cast<unsigned char>(*p);
        return !residentShows(code, prop) && psGlyphFontHas(code);
    };
    std::string cells;
    for (const char* p = text; *p != '\0';) {
        const bool glyphs = inGlyphFont(p);
        cells.clear();
        for (; *p != '\0' && inGlyphFont(p) == glyphs; ++p) {
            const int code = static_cast<unsigned char>(*p);
            cells += glyphs || residentShows(code, prop) ? *p : ' ';
        }
        if (!glyphs) {
            selectFont(prop ? propFont : fixedFont);
        } else if (currentFontId != kGlyphFontChoice) {
            sendString(kSelectGlyphFont);
            currentFontId = kGlyphFontChoice;
        }
        sendShow(cells.data(), cells.data() + cells.size());
    }
}

void psTextRun(int16_t proportional, const char* text, int length) {
    if (settings.charSetGiven) {
        showWholeRepertoire(proportional, text);
        return;
    }
    selectFont(proportional != 0 ? propFont : fixedFont);
    sendShow(text, text + length);
}

void psTextRun(int16_t proportional, const char* text) {
    psTextRun(proportional, text, static_cast<int>(std::strlen(text)));
}

// What moveTo and psTextRun send; in the common case (the line's font in
// force, no -C, a move whose fields fit) with one reservation for the move,
// the string and the line end.
void psTextLine(int16_t x, int16_t y, int16_t proportional, const char* text, int length) {
    const int flipped = psTop() - y;
    const int16_t font = proportional != 0 ? propFont : fixedFont;
    if (font == currentFontId && !settings.charSetGiven && fitsField4(x) &&
        fitsField4(flipped)) {
        if (unsigned char* out =
                channelRoom(kMoveLength + showRoom(static_cast<std::size_t>(length)))) {
            out = putMove(out, x, flipped);
            channelWritten(putShow(out, text, text + length));
            return;
        }
    }
    sendMove(x, y);
    psTextRun(proportional, text, length);
}

void psMarkStep(int16_t cells) {
    sendByte(' ');
    sendNumber(cells);
    sendLiteral(" g");
}

namespace {

// The ticks after a stretch's first: " <step> g" again and again, ready for
// the step last used.
struct TickRun {
    int16_t step = 0;     // 0: not built
    std::size_t size = 0; // of one tick
    std::string bytes;
};
TickRun tickRun;

constexpr int kTickRunLength = 512; // ticks ready at once

const TickRun& ticksOf(int16_t step) {
    if (tickRun.step != step) {
        const std::string tick = " " + std::to_string(step) + " g";
        tickRun.step = step;
        tickRun.size = tick.size();
        tickRun.bytes.clear();
        for (int i = 0; i < kTickRunLength; ++i)
            tickRun.bytes += tick;
    }
    return tickRun;
}

} // namespace

void putMarkStretch(int16_t x, int16_t y, int16_t first, int16_t last, int16_t step,
                    int16_t previous) {
    if (previous == 0) moveTo(x, y);
    psMarkStep(wrap16(first - previous));
    if (step < 1) return;
    const TickRun& ticks = ticksOf(step);
    for (int count = (last - first) / step; count > 0; count -= kTickRunLength) {
        const int now = count < kTickRunLength ? count : kTickRunLength;
        sendPlainBytes(ticks.bytes.data(), ticks.size * static_cast<std::size_t>(now));
    }
}

void psMarksEnd() {
    sendLiteral(" s");
    sendLineEnd();
}

// The page's setup gives it everything it depends on, so that it prints
// alike alone, in any order or among other documents' pages: the saved
// state that its f restores, the scale, the lines, the turn and the font in
// force where it starts.
void psPageComment(int32_t pageNumber) {
    sendString("%%Page: ");
    sendNumber(pageNumber);
    sendByte(' ');
    sendNumber(static_cast<long>(pagesEnded) + 1);
    sendByte('\n');
    sendString(kPsPageSetup);
    if (landscape()) sendString(kLandscapeTurn);
    if (currentFontId == kGlyphFontChoice)
        sendString(kSelectGlyphFont + 1); // without its separating blank
    else if (currentFontId != 0)
        sendString(currentFontId == propFont ? "prop\n" : "fixed\n");
    sendString("%%EndPageSetup\n");
}

void ejectPage() {
    sendString("f\n");
    ++pagesEnded;
}

int16_t fontInForce() { return currentFontId; }

void assumeFont(int16_t id) { currentFontId = id; }

void assumePagesEnded(int32_t count) { pagesEnded = count; }

namespace {

void glyph(int16_t x, int16_t y, int code, int16_t proportional) {
    moveTo(x, y);
    const char single[2] = {static_cast<char>(code), '\0'};
    psTextRun(proportional, single);
}

void markStretch(int16_t x, int16_t y, const MarkStretch& stretch, int16_t step,
                 int16_t previous) {
    putMarkStretch(psMarkX(x), psMarkY(y), stretch.first, stretch.last, step, previous);
}


} // namespace

void textCells(int16_t x, int16_t y, int16_t proportional, const char* text, int length,
               bool /*padded*/) {
    if (length > 0) psTextLine(x, y, proportional, text, length);
}

void textLine(const LineDrawing& line) {
    drawOverstrikesAndMarks(line, glyph, markStretch, psMarksEnd);
    textCells(line.x, line.y, line.proportional, line.text, line.length, line.padded);
}

// ---- the plain forms

void psTextLineByParts(int16_t x, int16_t y, int16_t proportional, const char* text,
                       int length) {
    moveTo(x, y);
    psTextRun(proportional, text, length);
}

void putMarkStretchByMarks(int16_t x, int16_t y, int16_t first, int16_t last, int16_t step,
                           int16_t previous) {
    for (int cell = first; cell <= last; cell += step) {
        if (previous == 0) moveTo(x, y);
        psMarkStep(wrap16(cell - previous));
        previous = static_cast<int16_t>(cell);
    }
}

void textLineByParts(const LineDrawing& line) {
    for (int i = 0; i < line.overstrikeCount; ++i) {
        const OverstrikeGlyph& over = line.overstrikes[i];
        glyph(over.x, over.y, over.code, line.proportional);
    }
    int16_t previous = 0;
    for (int i = 0; i < line.markCount; ++i) {
        putMarkStretchByMarks(psMarkX(line.x), psMarkY(line.y), line.marks[i].first,
                              line.marks[i].last, line.markStep, previous);
        previous = line.marks[i].last;
    }
    if (line.markCount > 0) psMarksEnd();
    if (line.length > 0)
        psTextLineByParts(line.x, line.y, line.proportional, line.text, line.length);
}

} // namespace ps

const Device postScriptDevice = {
    .name = "PostScript",
    .modelWord = "ps",
    // The resident fonts lack much of the code page; -C adds the glyph font.
    .showsEveryCode = false,
    .textJob = true,
    .rawToQueue = false,
    .forDriverQueues = true,
    .textInk = kPsTextInk,
    .wholeRepertoireInk = kPsWholeRepertoireInk,
    .labelInk = kPsLabelInk,
    .placement = psPlacement,
    .printableArea = printableArea,
    .paperRequest = psPageSizeFeature,
    .beginJob = ps::beginJob,
    .endJob = ps::endJob,
    .beginPage = ps::psPageComment,
    .endPage = ps::ejectPage,
    .textLine = ps::textLine,
    .textCells = ps::textCells,
    .glyph = ps::glyph,
    .horizontalRule = ps::horizontalRule,
    .verticalRule = ps::verticalRule,
    .markStretch = ps::markStretch,
    .selectFont = ps::selectFont,
};
