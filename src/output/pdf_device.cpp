#include "output/pdf_device.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/file_entry.h"
#include "base/messages.h"
#include "base/settings.h"
#include "fonts/font_ids.h"
#include "fonts/prop_widths.h"
#include "output/code_page_437.h"
#include "output/output_channel.h"
#include "output/page_deflater.h"
#include "output/paper_sizes.h"
#include "output/ps_geometry.h"
#include "output/ps_glyph_font.h"
#include "output/ps_prolog.h"
#include "text/byte_blocks.h"

namespace {

// ---- object numbers

constexpr int kCatalog = 1;
constexpr int kPageTree = 2;
constexpr int kInfo = 3;
constexpr int kPropFont = 4;  // Helvetica
constexpr int kFixedFont = 5; // Courier-Bold
constexpr int kTextMap = 6;   // ToUnicode of both resident fonts
constexpr int kGlyphFont = 7; // the Type 3 font
constexpr int kGlyphMap = 8;  // its ToUnicode
constexpr int kFirstGlyphProc = 9;

int glyphCount() {
    return static_cast<int>(psGlyphFontDrawings().size());
}
int firstPageObject() {
    return kFirstGlyphProc + glyphCount();
}
int pageObject(int32_t index) {
    return firstPageObject() + 2 * index;
}

// ---- fonts as the PostScript device scales them

constexpr int kPropSize = 24500;  // Helvetica at 24.5 dots [1/1000 dot]
constexpr int kFixedWide = 21680; // Courier-Bold 21.68 dots across (27 high) [1/1000 dot]
// The soft fonts' letters stand 15 dots above the cursor, the resident
// fonts' on it: the glyph font's drawings are lowered by those 15 dots, so
// that its cells stand on the line of the letters around them while its
// text keeps their baseline.
constexpr int kGlyphFontDrop = 15;

enum class Face { none, prop, fixed, glyphs };

// The font operators of a face: size, and the horizontal scale that turns
// Courier-Bold's 27 dots into 21.68 across (80.2963% of 27 is 21.680001).
constexpr const char kPropFontCommand[] = "/H 24.5 Tf 100 Tz";
constexpr const char kFixedFontCommand[] = "/C 27 Tf 80.2963 Tz";
constexpr const char kGlyphFontCommand[] = "/G 1 Tf 100 Tz";

// ---- the document being written

struct OutlineEntry {
    std::string title;
    int32_t page = 0; // index
};

struct LabelRange {
    int32_t firstPage = 0; // index
    int32_t number = 0;    // the label of that page; below 1: no number
};

struct Document {
    pdf::JobStart job;
    uint64_t written = 0;
    // By object number; in blocks, so that a long document's table grows
    // without a copy of it.
    std::deque<uint64_t> offsets;
    int32_t pages = 0;        // pages ended
    int32_t pagesWritten = 0; // pages whose objects are written (the others are compressing)
    bool pageOpen = false;
    std::vector<LabelRange> labels;
    int32_t lastLabel = 0;
    std::vector<OutlineEntry> outline;
    std::vector<std::string> pendingFiles; // started while no page was open
};

// The open page's content stream and the text and path state inside it.
struct PageContent {
    std::string bytes;
    bool inText = false; // between BT and ET
    int lineX = 0;       // the text line matrix's origin [dots]
    int lineY = 0;
    int leading = 0; // TL, which TD sets; 0 until then
    Face face = Face::none;
    bool inMarks = false; // a path of ticks is open
    int penX = 0;
    int penY = 0;
    int dashPeriod = 0; // of the dash in force [dots]; 0: solid
};

Document doc;
PageContent page;
std::vector<unsigned char> packed; // a shared object's compressed stream, reused

// The pages' compression, on worker threads; made with the first job.
PageDeflater& deflater() {
    static PageDeflater pages;
    return pages;
}

// ---- bytes out

// Where put writes while the fonts' objects are made (fontObjects): a
// string instead of the channel.
std::string* captured = nullptr;

void put(const char* bytes, std::size_t count) {
    if (captured != nullptr)
        captured->append(bytes, count);
    else
        sendBytes(bytes, count);
    doc.written += count;
}
void put(std::string_view text) {
    put(text.data(), text.size());
}

void appendNumber(std::string& out, long long value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// A non-negative value in thousandths, with at most three decimals.
void appendThousandths(std::string& out, long long thousandths) {
    appendNumber(out, thousandths / 1000);
    long long rest = thousandths % 1000;
    if (rest == 0) return;
    char decimals[4] = {'.', static_cast<char>('0' + rest / 100),
                        static_cast<char>('0' + rest / 10 % 10),
                        static_cast<char>('0' + rest % 10)};
    int length = 4;
    while (decimals[length - 1] == '0')
        --length;
    out.append(decimals, static_cast<std::size_t>(length));
}

void beginObject(int number, std::string& out) {
    doc.offsets[static_cast<std::size_t>(number)] = doc.written + out.size();
    appendNumber(out, number);
    out += " 0 obj\n";
}

// A whole object from its dictionary or value.
void putObject(int number, std::string_view body) {
    std::string out;
    beginObject(number, out);
    out += body;
    out += "\nendobj\n";
    put(out);
}

std::string reference(int number) {
    return std::to_string(number) + " 0 R";
}

// A stream object of the bytes, compressed (FlateDecode) or as they stand.
void putStreamObject(int number, const char* bytes, std::size_t size, bool compressed) {
    std::string head;
    beginObject(number, head);
    head += "<</Length ";
    appendNumber(head, static_cast<long long>(size));
    if (compressed) head += "/Filter/FlateDecode";
    head += ">>\nstream\n";
    put(head);
    put(bytes, size);
    put("\nendstream\nendobj\n");
}

void putCompressedStream(int number, const std::vector<unsigned char>& data) {
    putStreamObject(number, reinterpret_cast<const char*>(data.data()), data.size(), true);
}

void putPlainStream(int number, const std::string& data) {
    putStreamObject(number, data.data(), data.size(), false);
}

// A stream object of the data, compressed now.
void putStream(int number, const std::string& data) {
    deflateNow(data, packed);
    putCompressedStream(number, packed);
}

// ---- text strings of the document's own (Info, outline)

// The characters of valid UTF-8; false for anything else.
bool decodeUtf8(std::string_view bytes, std::u32string& out) {
    constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000}; // by continuation bytes
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i++]);
        const int more = lead < 0x80   ? 0
                         : lead < 0xC2 ? -1
                         : lead < 0xE0 ? 1
                         : lead < 0xF0 ? 2
                         : lead < 0xF5 ? 3
                                       : -1;
        if (more < 0 || bytes.size() - i < static_cast<std::size_t>(more)) return false;
        char32_t c = more == 0 ? lead : lead & (0x3F >> more);
        for (int k = 0; k < more; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i++]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < kLeast[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        out += c;
    }
    return true;
}

// The characters of a name: UTF-8 when it is valid UTF-8, else the code
// page's characters.
std::u32string charactersOf(std::string_view bytes) {
    std::u32string out;
    if (decodeUtf8(bytes, out)) return out;
    out.clear();
    for (char byte : bytes)
        out += cp437Character(static_cast<unsigned char>(byte));
    return out;
}

void appendHex4(std::string& out, unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(value >> shift) & 15];
}

// A character in UTF-16 (a surrogate pair above the first plane), as hex.
void appendUtf16(std::string& out, char32_t c) {
    if (c < 0x10000) {
        appendHex4(out, c);
        return;
    }
    appendHex4(out, 0xD800 + ((c - 0x10000) >> 10));
    appendHex4(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
}

// Printable ASCII as a literal string; anything else as UTF-16 with its
// byte order mark.
void appendTextString(std::string& out, std::string_view bytes) {
    bool ascii = true;
    for (char c : bytes)
        ascii = ascii && c >= 32 && c <= 126;
    if (ascii) {
        out += '(';
        for (char c : bytes) {
            if (c == '(' || c == ')' || c == '\\') out += '\\';
            out += c;
        }
        out += ')';
        return;
    }
    out += "<FEFF";
    for (char32_t c : charactersOf(bytes))
        appendUtf16(out, c);
    out += '>';
}

// "D:YYYYMMDDHHmmSSZ" of a time in seconds since 1970, in UTC.
std::string pdfDate(int64_t seconds) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Days to the civil date (proleptic Gregorian), by eras of 400 years.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shifted = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const int64_t month = shifted < 10 ? shifted + 3 : shifted - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2);
    const int64_t fields[] = {month, day, rest / 3600, rest / 60 % 60, rest % 60};
    std::string out = "D:";
    appendNumber(out, year);
    for (int64_t field : fields) {
        out += static_cast<char>('0' + field / 10);
        out += static_cast<char>('0' + field % 10);
    }
    out += 'Z';
    return out;
}

// ---- the fonts

// The PC characters of the PostScript prolog's dosfont, read from the
// prolog itself so that both devices show the same glyph at each code:
// code and glyph name, in the prolog's order.
std::vector<std::pair<int, std::string_view>> dosfontEntries() {
    std::vector<std::pair<int, std::string_view>> entries;
    const std::string_view prolog(kPsProlog);
    std::size_t at = prolog.find("/dosfont [\n");
    const std::size_t end = prolog.find("] def", at);
    for (at = prolog.find("16#", at); at < end; at = prolog.find("16#", at)) {
        int code = 0;
        std::from_chars(prolog.data() + at + 3, prolog.data() + at + 5, code, 16);
        const std::size_t name = prolog.find('/', at) + 1;
        const std::size_t nameEnd = prolog.find_first_of(" \n", name);
        entries.emplace_back(code, prolog.substr(name, nameEnd - name));
        at = nameEnd;
    }
    return entries;
}

// The encoding of both resident fonts: their standard encoding with the
// dosfont's codes replaced, as the prolog's ReEncode makes it.
std::string residentEncoding() {
    std::string out = "<</Type/Encoding/Differences[";
    int next = -1;
    for (const auto& [code, name] : dosfontEntries()) {
        if (code != next) {
            out += ' ';
            appendNumber(out, code);
        }
        out += '/';
        out += name;
        next = code + 1;
    }
    out += "]>>";
    return out;
}

// Widths of codes 32 to 255 in glyph units (1/1000 of the font size),
// from the cell widths the layout measures with.
std::string residentWidths(bool proportional) {
    std::string out = "/FirstChar 32/LastChar 255/Widths[";
    const long long size = proportional ? kPropSize : kFixedWide;
    for (int code = 32; code <= 255; ++code) {
        // Thousandths of glyph units, rounded.
        const long long units = (cellWidth(code, proportional) * 1000000000LL + size / 2) / size;
        if (code > 32) out += ' ';
        appendThousandths(out, units);
    }
    out += ']';
    return out;
}

void putResidentFont(int number, const char* baseFont, bool proportional) {
    std::string body = "<</Type/Font/Subtype/Type1/BaseFont/";
    body += baseFont;
    body += "/Encoding";
    body += residentEncoding();
    body += residentWidths(proportional);
    body += "/ToUnicode " + reference(kTextMap) + ">>";
    putObject(number, body);
}

// Whether a resident font shows the code as the other devices do:
// printable ASCII, and with fixed spacing the code page letters and signs
// of the dosfont (not the blanks it puts at 169 to 172, nor the P it puts
// at 158).
bool residentShows(int code, bool proportional) {
    if (code >= 32 && code <= 126) return true;
    if (proportional) return false;
    return (code >= 128 && code <= 168 && code != 158) || (code >= 173 && code <= 175) ||
           code == 225;
}

// A ToUnicode map of single-byte codes; codes mapped to 0 are left out.
std::string unicodeMap(const std::array<char32_t, 256>& characters) {
    std::string out = "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                      "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<00><FF>\nendcodespacerange\n";
    std::vector<int> codes;
    for (int code = 0; code < 256; ++code)
        if (characters[static_cast<std::size_t>(code)] != 0) codes.push_back(code);
    // At most 100 entries to a block.
    for (std::size_t from = 0; from < codes.size(); from += 100) {
        const std::size_t to = std::min(codes.size(), from + 100);
        appendNumber(out, static_cast<long long>(to - from));
        out += " beginbfchar\n";
        for (std::size_t i = from; i < to; ++i) {
            const int code = codes[i];
            const char32_t c = characters[static_cast<std::size_t>(code)];
            out += '<';
            out += "0123456789ABCDEF"[code >> 4];
            out += "0123456789ABCDEF"[code & 15];
            out += "><";
            appendUtf16(out, c);
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
    return out;
}

// The resident fonts' codes as text: the code page's characters; a blank
// where the glyph is blank (127, and the dosfont's blanks).
std::array<char32_t, 256> residentCharacters() {
    std::array<char32_t, 256> characters{};
    for (int code = 32; code < 256; ++code)
        characters[static_cast<std::size_t>(code)] =
            residentShows(code, false) || code == 158 ? cp437Character(code) : U' ';
    return characters;
}

std::array<char32_t, 256> glyphCharacters() {
    std::array<char32_t, 256> characters{};
    for (const GlyphDrawing& glyph : psGlyphFontDrawings())
        characters[static_cast<std::size_t>(glyph.code)] = cp437Character(glyph.code);
    return characters;
}

std::string glyphName(int code) {
    std::string name = "/g";
    name += static_cast<char>('0' + code / 100);
    name += static_cast<char>('0' + code / 10 % 10);
    name += static_cast<char>('0' + code % 10);
    return name;
}

// A glyph's procedure: d1 with the advance and the bitmap's box, then the
// drawing as an image mask stretched over that box, its first row at the
// top, as the PostScript font's BuildChar draws it. The rows go as
// hexadecimal text, which no reader mistakes for the end of the image.
std::string glyphProcedure(const GlyphDrawing& g) {
    const int top = g.top - kGlyphFontDrop;
    std::string proc;
    for (int value : {static_cast<int>(g.advance), 0, static_cast<int>(g.left), top - g.height,
                      g.left + g.width, top})
        proc += std::to_string(value) + ' ';
    proc += "d1\n";
    if (g.width <= 0 || g.height <= 0) return proc;
    proc += "q " + std::to_string(g.width) + " 0 0 " + std::to_string(g.height) + ' ' +
            std::to_string(g.left) + ' ' + std::to_string(top - g.height) + " cm\n";
    proc += "BI/W " + std::to_string(g.width) + "/H " + std::to_string(g.height) +
            "/IM true/D[1 0]/F/AHx ID\n";
    const int bytes = (g.width + 7) / 8 * g.height;
    for (int i = 0; i < bytes; ++i) {
        proc += "0123456789abcdef"[g.bits[i] >> 4];
        proc += "0123456789abcdef"[g.bits[i] & 15];
    }
    proc += ">\nEI Q\n";
    return proc;
}

// The Type 3 font: each glyph its drawing, one unit a dot, advancing by its
// drawing's advance; a code without a glyph advances by a cell, as in the
// PostScript font.
void putGlyphFont() {
    int left = 0, bottom = 0, right = 0, top = 0;
    std::string procs = "/CharProcs<<";
    std::string differences = "/Encoding<</Type/Encoding/Differences[";
    std::array<int, 256> advances;
    advances.fill(kFixedCellWidth);
    int number = kFirstGlyphProc;
    int next = -1;
    for (const GlyphDrawing& g : psGlyphFontDrawings()) {
        left = std::min(left, static_cast<int>(g.left));
        right = std::max(right, g.left + g.width);
        top = std::max(top, g.top - kGlyphFontDrop);
        bottom = std::min(bottom, g.top - kGlyphFontDrop - g.height);
        procs += glyphName(g.code) + ' ' + reference(number++);
        if (g.code != next) differences += ' ' + std::to_string(g.code);
        differences += glyphName(g.code);
        next = g.code + 1;
        advances[static_cast<std::size_t>(g.code)] = g.advance;
    }
    std::string body = "<</Type/Font/Subtype/Type3/FontBBox[" + std::to_string(left) + ' ' +
                       std::to_string(bottom) + ' ' + std::to_string(right) + ' ' +
                       std::to_string(top) + "]/FontMatrix[1 0 0 1 0 0]";
    body += procs + ">>" + differences + "]>>";
    body += "/FirstChar 1/LastChar 254/Widths[";
    for (int code = 1; code <= 254; ++code)
        body += std::to_string(advances[static_cast<std::size_t>(code)]) + (code < 254 ? " " : "]");
    body += "/Resources<<>>/ToUnicode " + reference(kGlyphMap) + ">>";
    putObject(kGlyphFont, body);
    putStream(kGlyphMap, unicodeMap(glyphCharacters()));
    number = kFirstGlyphProc;
    for (const GlyphDrawing& g : psGlyphFontDrawings())
        putPlainStream(number++, glyphProcedure(g));
}

// The objects of the three fonts and their maps (kPropFont up to the
// first page's): the same bytes in every job, so they are made once, with
// each object's offset from the block's start.
struct FontObjects {
    std::string bytes;
    std::vector<uint64_t> starts; // of objects kPropFont on
};

const FontObjects& fontObjects() {
    static const FontObjects fonts = [] {
        FontObjects made;
        // Made on a document of its own, its bytes captured; the job's
        // document and put's destination come back however this ends.
        Document own;
        own.offsets.assign(static_cast<std::size_t>(firstPageObject()), 0);
        struct Restore {
            Document& own;
            ~Restore() {
                std::swap(doc, own);
                captured = nullptr;
            }
        };
        std::swap(doc, own);
        const Restore restore{own};
        captured = &made.bytes;
        putResidentFont(kPropFont, "Helvetica", true);
        putResidentFont(kFixedFont, "Courier-Bold", false);
        putStream(kTextMap, unicodeMap(residentCharacters()));
        putGlyphFont();
        for (int number = kPropFont; number < firstPageObject(); ++number)
            made.starts.push_back(doc.offsets[static_cast<std::size_t>(number)]);
        return made;
    }();
    return fonts;
}

void putFontObjects() {
    const FontObjects& fonts = fontObjects();
    for (std::size_t i = 0; i < fonts.starts.size(); ++i)
        doc.offsets[static_cast<std::size_t>(kPropFont) + i] = doc.written + fonts.starts[i];
    put(fonts.bytes);
}

// ---- the page's content

void leaveMarks() {
    if (!page.inMarks) return;
    page.bytes += "S\n";
    page.inMarks = false;
}

void leaveText() {
    if (!page.inText) return;
    page.bytes += "ET\n";
    page.inText = false;
}

void enterText() {
    leaveMarks();
    if (page.inText) return;
    page.bytes += "BT\n";
    page.inText = true;
    page.lineX = 0; // BT starts the line matrix anew
    page.lineY = 0;
}

void setFace(Face face) {
    if (face == page.face) return;
    if (face == Face::prop) page.bytes += kPropFontCommand;
    if (face == Face::fixed) page.bytes += kFixedFontCommand;
    if (face == Face::glyphs) page.bytes += kGlyphFontCommand;
    page.bytes += '\n';
    page.face = face;
}

// The bytes that a literal string cannot hold as they are: its delimiters,
// the backslash, and the line ends that a reader would turn into LF.
constexpr std::array<char, 256> buildEscapes() {
    std::array<char, 256> escapes{};
    escapes['('] = '(';
    escapes[')'] = ')';
    escapes['\\'] = '\\';
    escapes['\r'] = 'r';
    escapes['\n'] = 'n';
    return escapes;
}
constexpr std::array<char, 256> kEscapes = buildEscapes();

void appendString(const char* text, std::size_t length) {
    std::string& out = page.bytes;
    out += '(';
    const char* run = text; // the first byte not yet appended
    auto escapeAt = [&](const char* p) {
        const char escape = kEscapes[static_cast<unsigned char>(*p)];
        if (escape == 0) return;
        out.append(run, p);
        out += '\\';
        out += escape;
        run = p + 1;
    };
    // Sixteen bytes at a time: only bytes outside printable ASCII and the
    // delimiters can need an escape.
    const char* p = text;
    const char* const end = text + length;
    for (; end - p >= byte_blocks::kBlockBytes; p += byte_blocks::kBlockBytes) {
        unsigned bits =
            byte_blocks::outsideOrEqualBits(byte_blocks::loadBlock(p), ' ', '~', '(', ')', '\\');
        for (; bits != 0; bits &= bits - 1)
            escapeAt(p + std::countr_zero(bits));
    }
    for (; p < end; ++p)
        escapeAt(p);
    out.append(run, end);
    out += ')';
}

// Moves the line matrix to (x, y) of the page's text space and shows the
// cells there. A line one leading below the last takes the ' operator; the
// first move straight down sets the leading (TD), every other move keeps
// it (Td), so that a column's lines after an empty one stay one operator.
void showAt(int x, int y, const char* text, std::size_t length) {
    const int dx = x - page.lineX;
    const int dy = y - page.lineY;
    if (dx == 0 && dy == -page.leading && page.leading != 0) {
        appendString(text, length);
        page.bytes += "'\n";
    } else {
        const bool setsLeading = dx == 0 && dy < 0 && page.leading == 0;
        appendNumber(page.bytes, dx);
        page.bytes += ' ';
        appendNumber(page.bytes, dy);
        page.bytes += setsLeading ? " TD" : " Td";
        appendString(text, length);
        page.bytes += "Tj\n";
        if (setsLeading) page.leading = -dy;
    }
    page.lineX = x;
    page.lineY = y;
}

int pageY(int y) {
    return doc.job.pageTop - y;
}

// With the whole repertoire: each stretch of cells in the font that has
// them, one after another from the line's start; a code neither font has
// is a blank.
void showRepertoire(int x, int y, bool proportional, const char* text, int length) {
    auto inGlyphFont = [proportional](char c) {
        const int code = static_cast<unsigned char>(c);
        return !residentShows(code, proportional) && psGlyphFontHas(code);
    };
    std::string cells;
    bool first = true;
    for (int i = 0; i < length;) {
        const bool glyphs = inGlyphFont(text[i]);
        cells.clear();
        for (; i < length && inGlyphFont(text[i]) == glyphs; ++i) {
            const int code = static_cast<unsigned char>(text[i]);
            cells += glyphs || residentShows(code, proportional) ? text[i] : ' ';
        }
        setFace(glyphs ? Face::glyphs : proportional ? Face::prop : Face::fixed);
        if (first) {
            showAt(x, y, cells.data(), cells.size());
            first = false;
        } else {
            appendString(cells.data(), cells.size());
            page.bytes += "Tj\n";
        }
    }
}

// A value and a half, from twice it: "-3.5" for -7.
void appendHalf(std::string& out, long long twice) {
    if (twice < 0) out += '-';
    appendNumber(out, (twice < 0 ? -twice : twice) / 2);
    out += ".5";
}

// The dash in force for the strokes that follow: a dot on and the rest of
// the period off, or solid (period 0). Graphics state cannot change inside
// a path, so an open path of ticks is stroked first.
void useDash(int period) {
    if (page.dashPeriod == period) return;
    leaveMarks();
    std::string& out = page.bytes;
    if (period == 0) {
        out += "[]0 d\n";
    } else {
        out += "[1 ";
        appendNumber(out, period - 1);
        out += "]0 d\n";
    }
    page.dashPeriod = period;
}

// Ticks from the pen's x on, count more every period dots: each one dot
// wide and one dot up from the pen's y, as the PostScript device strokes
// them one by one. They are one dashed line through the middle of the
// ticks' row, a dash a tick, since the dash pattern starts anew with every
// subpath. The pen ends on the last tick.
void appendTicks(int count, int period) {
    if (count > 0) useDash(period); // a single tick is the first dash of any pattern
    const int last = page.penX + count * period;
    std::string& out = page.bytes;
    appendHalf(out, 2LL * page.penX - 1);
    out += ' ';
    appendHalf(out, 2LL * page.penY + 1);
    out += " m ";
    appendHalf(out, 2LL * last + 1);
    out += ' ';
    appendHalf(out, 2LL * page.penY + 1);
    out += " l\n";
    page.inMarks = true;
    page.penX = last;
}

void appendRule(int x, int y, int dx, int dy) {
    leaveMarks();
    leaveText();
    useDash(0);
    std::string& out = page.bytes;
    appendNumber(out, x);
    out += ' ';
    appendNumber(out, y);
    out += " m ";
    appendNumber(out, x + dx);
    out += ' ';
    appendNumber(out, y + dy);
    out += " l S\n";
}

void startPageContent() {
    page = PageContent{std::move(page.bytes)};
    page.bytes.clear();
    // The unit becomes one dot (0.24 point); a landscape page is turned as
    // the PostScript page is. Lines are one dot wide with butt ends.
    page.bytes += "0.24 0 0 0.24 0 0 cm\n";
    if (doc.job.landscape) {
        page.bytes += "0 1 -1 0 ";
        appendNumber(page.bytes, doc.job.landscapeShift);
        page.bytes += " 0 cm\n";
    }
    page.bytes += "1 w 0 J\n";
}

// How a page names its paper: the sheet in points, portrait also in
// landscape, since the content turns itself.
std::string mediaBox(const Paper& paper) {
    return "/MediaBox[0 0 " + std::to_string(paper.widthPoints) + ' ' +
           std::to_string(paper.heightPoints) + ']';
}

std::string pageDictionary(int32_t index) {
    std::string out = "<</Type/Page/Parent " + reference(kPageTree) + mediaBox(*doc.job.paper);
    // The content is turned as on the PostScript sheet; the viewer turns it
    // back upright.
    if (doc.job.landscape) out += "/Rotate 90";
    out += "/Resources<</Font<</H " + reference(kPropFont) + "/C " + reference(kFixedFont) + "/G " +
           reference(kGlyphFont) + ">>>>/Contents " + reference(pageObject(index) + 1) + ">>";
    return out;
}

// The pages whose content is compressed, in order: the page and its
// content stream. wait: at least the oldest page, waiting for it.
void writePages(bool wait) {
    PageDeflater& pages = deflater();
    while (!pages.empty() && (wait || pages.oldestDone())) {
        const int number = pageObject(doc.pagesWritten);
        doc.offsets.resize(static_cast<std::size_t>(number) + 2);
        putObject(number, pageDictionary(doc.pagesWritten));
        putCompressedStream(number + 1, pages.oldest());
        pages.pop();
        ++doc.pagesWritten;
        wait = false;
    }
}

// ---- the end of the document

// The page tree names every page from the count alone.
void putPageTree() {
    std::string out;
    beginObject(kPageTree, out);
    out += "<</Type/Pages/Count ";
    appendNumber(out, doc.pages);
    out += "/Kids[";
    for (int32_t index = 0; index < doc.pages; ++index) {
        if (index > 0) out += ' ';
        out += reference(pageObject(index));
        if (out.size() >= 4096) {
            put(out);
            out.clear();
        }
    }
    out += "]>>\nendobj\n";
    put(out);
}

// The outline follows the last page: its root, then one item per file.
// Returns the root's number, 0 when no file reached a page.
int putOutline() {
    if (doc.outline.empty()) return 0;
    const int root = pageObject(doc.pages);
    const int count = static_cast<int>(doc.outline.size());
    putObject(root, "<</Type/Outlines/First " + reference(root + 1) + "/Last " +
                        reference(root + count) + "/Count " + std::to_string(count) + ">>");
    for (int i = 0; i < count; ++i) {
        std::string body = "<</Title";
        appendTextString(body, doc.outline[static_cast<std::size_t>(i)].title);
        body += "/Parent " + reference(root);
        if (i > 0) body += "/Prev " + reference(root + i);
        if (i + 1 < count) body += "/Next " + reference(root + i + 2);
        body += "/Dest[" + reference(pageObject(doc.outline[static_cast<std::size_t>(i)].page)) +
                "/Fit]>>";
        putObject(root + 1 + i, body);
    }
    return root;
}

void putCatalog(int outline) {
    std::string body = "<</Type/Catalog/Pages " + reference(kPageTree);
    if (!doc.labels.empty()) {
        body += "/PageLabels<</Nums[";
        for (const LabelRange& range : doc.labels) {
            if (&range != &doc.labels.front()) body += ' ';
            body += std::to_string(range.firstPage);
            body += range.number >= 1 ? "<</S/D/St " + std::to_string(range.number) + ">>" : "<<>>";
        }
        body += "]>>";
    }
    if (outline != 0) body += "/Outlines " + reference(outline) + "/PageMode/UseOutlines";
    const pdf::JobStart& job = doc.job;
    if (job.sides != pdf::JobStart::Sides::one || job.copies > 0) {
        body += "/ViewerPreferences<<";
        if (job.sides == pdf::JobStart::Sides::longEdge) body += "/Duplex/DuplexFlipLongEdge";
        if (job.sides == pdf::JobStart::Sides::shortEdge) body += "/Duplex/DuplexFlipShortEdge";
        if (job.copies > 0) body += "/NumCopies " + std::to_string(job.copies);
        body += ">>";
    }
    body += ">>";
    putObject(kCatalog, body);
}

void putCrossReferences() {
    const uint64_t start = doc.written;
    std::string out = "xref\n0 ";
    appendNumber(out, static_cast<long long>(doc.offsets.size()));
    out += "\n0000000000 65535 f \n";
    for (std::size_t number = 1; number < doc.offsets.size(); ++number) {
        char entry[21];
        uint64_t offset = doc.offsets[number];
        for (int i = 9; i >= 0; --i, offset /= 10)
            entry[i] = static_cast<char>('0' + offset % 10);
        std::memcpy(entry + 10, " 00000 n \n", 10);
        out.append(entry, 20);
        if (out.size() >= 4096) {
            put(out);
            out.clear();
        }
    }
    out += "trailer\n<</Size ";
    appendNumber(out, static_cast<long long>(doc.offsets.size()));
    out += "/Root " + reference(kCatalog) + "/Info " + reference(kInfo) + ">>\nstartxref\n";
    appendNumber(out, static_cast<long long>(start));
    out += "\n%%EOF\n";
    put(out);
}

} // namespace

namespace pdf {

void beginJob(const JobStart& job) {
    assert(!outputChannel.textMode && "a PDF job is binary: its offsets count every byte");
    // Pages of a job that ended before its end are dropped.
    while (!deflater().empty()) {
        deflater().oldest();
        deflater().pop();
    }
    Document fresh;
    fresh.job = job;
    doc = std::move(fresh);
    doc.offsets.assign(static_cast<std::size_t>(firstPageObject()), 0);
    page = PageContent{};
    // A comment of bytes above 127 tells transfer programs that the file
    // is binary.
    put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
    std::string info = "<</Title";
    appendTextString(info, job.title);
    info += "/Creator(smalltxt Version 2.0)/Producer(smalltxt " SMALLTXT_VERSION ")/CreationDate";
    appendTextString(info, pdfDate(job.creationTime));
    info += ">>";
    putObject(kInfo, info);
    putFontObjects();
}

void beginPage(int32_t pageNumber) {
    if (doc.pageOpen) endPage();
    doc.pageOpen = true;
    const bool continues =
        !doc.labels.empty() && doc.lastLabel >= 1 && pageNumber == doc.lastLabel + 1;
    if (!continues) doc.labels.push_back({doc.pages, pageNumber});
    doc.lastLabel = pageNumber;
    for (std::string& name : doc.pendingFiles)
        doc.outline.push_back({std::move(name), doc.pages});
    doc.pendingFiles.clear();
    startPageContent();
}

void endPage() {
    if (!doc.pageOpen) return;
    leaveMarks();
    leaveText();
    if (deflater().full()) writePages(true);
    deflater().submit(page.bytes);
    ++doc.pages;
    doc.pageOpen = false;
    writePages(false);
}

// Each line names its spacing, which chooses the face: nothing to keep.
void selectFont(int16_t) {}

void textLine(int16_t x, int16_t y, bool proportional, const char* text, int length) {
    if (length <= 0) return;
    enterText();
    if (doc.job.glyphFont) {
        showRepertoire(x, pageY(y), proportional, text, length);
        return;
    }
    setFace(proportional ? Face::prop : Face::fixed);
    showAt(x, pageY(y), text, static_cast<std::size_t>(length));
}

void putGlyph(int16_t x, int16_t y, int code, bool proportional) {
    const char cell = static_cast<char>(code);
    textLine(x, y, proportional, &cell, 1);
}

void textLine(int16_t x, int16_t y, bool proportional, const char* text, int length,
              std::span<const Overstrike> overstrikes) {
    for (const Overstrike& over : overstrikes)
        putGlyph(over.x, over.y, over.code, proportional);
    textLine(x, y, proportional, text, length);
}

void horizontalRule(int16_t x, int16_t y, int16_t length) {
    appendRule(x, pageY(y + 12), length, 0);
}

void verticalRule(int16_t x, int16_t y, int16_t length) {
    appendRule(x, pageY(y + 12), 0, -length); // downward on the page
}

void putMarkStretch(int16_t x, int16_t y, int16_t first, int16_t last, int16_t step,
                    int16_t previous) {
    leaveText();
    if (!page.inMarks || previous == 0) {
        page.penX = x;
        page.penY = pageY(y);
    }
    page.penX += kFixedCellWidth * static_cast<int16_t>(first - previous);
    if (step < 1) {
        appendTicks(0, 0);
        return;
    }
    appendTicks((last - first) / step, kFixedCellWidth * step);
}

void marksEnd() {
    leaveMarks();
}

void fileStart(const std::string& name) {
    if (doc.pageOpen)
        doc.outline.push_back({name, doc.pages});
    else
        doc.pendingFiles.push_back(name);
}

void endJob() {
    endPage();
    // A document without a page is refused by viewers and interpreters
    // alike: a job that printed none (a page range past its files) gets
    // one blank page, unlabelled and named by no file, as a converter of
    // the PostScript job makes it.
    if (doc.pages == 0) {
        startPageContent();
        doc.pageOpen = true;
        endPage();
    }
    while (!deflater().empty())
        writePages(true);
    doc.offsets.resize(static_cast<std::size_t>(pageObject(doc.pages)) +
                       (doc.outline.empty() ? 0 : doc.outline.size() + 1));
    putPageTree();
    const int outline = putOutline();
    putCatalog(outline);
    putCrossReferences();
    // The document's tables and buffers go with it; its size stays.
    Document emptied;
    emptied.written = doc.written;
    doc = std::move(emptied);
    page = PageContent{};
    std::vector<unsigned char>().swap(packed);
    deflater().release();
}

uint64_t bytesWritten() {
    return doc.written;
}

} // namespace pdf

// ---- the device: the layout's operations on the writer

namespace {

// The files the outline has named: each printed file once, at the page
// where it first shows (a two-sided job prints it in both passes). The
// file in print is noted whenever a line, a header or a glyph is drawn.
struct FileWatch {
    bool started = false;
    const FileEntry* file = nullptr; // nullptr: standard input without an entry
    std::unordered_set<const FileEntry*> named;
};
FileWatch watch;

void noteFile() {
    const FileEntry* file = inputFiles.current;
    if (watch.started && file == watch.file) return;
    watch.started = true;
    watch.file = file;
    if (!watch.named.insert(file).second) return;
    // The name as the header shows it for standard input.
    pdf::fileStart(file != nullptr && !file->isStandardInput ? file->name : "(standard input)");
}

int beginJob(const JobStart& start) {
    // A port printer takes PCL or PostScript.
    if (settings.outputName.empty()) {
        notice("a PDF job cannot go to the printer port: print it through a queue with "
               "-P@QUEUE, or into a file with -PFILE (-P for standard output)\n");
        return 1;
    }
    const int opened = openChannel(channelJobOf(pdfDevice));
    if (opened != 0) return opened;
    pdf::JobStart job;
    job.paper = start.paper;
    job.landscape = settings.orientation == 'l';
    job.pageTop = psPageTop(*start.paper, job.landscape);
    job.landscapeShift = psLandscapeShift(*start.paper);
    job.title = inputFiles.first != nullptr ? inputFiles.first->name : "stdin";
    job.creationTime = settings.startTime;
    job.glyphFont = settings.charSetGiven;
    job.sides = start.sides == JobSides::LongEdge    ? pdf::JobStart::Sides::longEdge
                : start.sides == JobSides::ShortEdge ? pdf::JobStart::Sides::shortEdge
                                                     : pdf::JobStart::Sides::one;
    job.copies = start.copies;
    watch = FileWatch{};
    pdf::beginJob(job);
    return 0;
}

void endJob() {
    pdf::endJob();
    watch = FileWatch{};
}

void textCells(int16_t x, int16_t y, int16_t proportional, const char* text, int length,
               bool /*padded*/) {
    noteFile();
    pdf::textLine(x, y, proportional != 0, text, length);
}

void glyph(int16_t x, int16_t y, int code, int16_t proportional) {
    noteFile();
    pdf::putGlyph(x, y, code, proportional != 0);
}

void markStretch(int16_t x, int16_t y, const MarkStretch& stretch, int16_t step, int16_t previous) {
    pdf::putMarkStretch(psMarkX(x), psMarkY(y), stretch.first, stretch.last, step, previous);
}

void textLine(const LineDrawing& line) {
    drawOverstrikesAndMarks(line, glyph, markStretch, pdf::marksEnd);
    textCells(line.x, line.y, line.proportional, line.text, line.length, line.padded);
}

} // namespace

const Device pdfDevice = {
    .name = "PDF",
    .modelWord = "pdf",
    // The PostScript device's fonts; -C adds the glyph font.
    .showsEveryCode = false,
    .textJob = false,
    // The spooler takes PDF and prints it as it is.
    .rawToQueue = false,
    // A queue with a driver gets PostScript unless -Mpdf is given.
    .forDriverQueues = false,
    .textInk = kPsTextInk,
    .wholeRepertoireInk = kPsWholeRepertoireInk,
    .labelInk = kPsLabelInk,
    .placement = psPlacement,
    .printableArea = printableArea,
    // Every page names its paper.
    .paperRequest = mediaBox,
    .beginJob = beginJob,
    .endJob = endJob,
    .beginPage = pdf::beginPage,
    .endPage = pdf::endPage,
    .textLine = textLine,
    .textCells = textCells,
    .glyph = glyph,
    .horizontalRule = pdf::horizontalRule,
    .verticalRule = pdf::verticalRule,
    .markStretch = markStretch,
    .selectFont = pdf::selectFont,
};
