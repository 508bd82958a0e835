#include "text/char_decoder.h"

#include <algorithm>
#include <array>

#include "text/unicode_to_437.h"

namespace {

// What a code point gives besides the results of the header.
constexpr int kDropped = kNoResult;
constexpr int kWideChar = -4;  // two cells: the replacement glyph and a blank
constexpr int kWideBlank = -5; // two blanks (the ideographic space)
constexpr int kNoGlyph = -6;   // the replacement glyph, counted

// ---- What each code point becomes ------------------------------------------

bool inRanges(std::span<const CodePointRange> ranges, char32_t cp) {
    auto it = std::upper_bound(ranges.begin(), ranges.end(), cp,
                               [](char32_t c, const CodePointRange& r) { return c < r.first; });
    return it != ranges.begin() && cp <= (it - 1)->last;
}

bool composes(char32_t mark) {
    const auto all = compositions();
    return std::any_of(all.begin(), all.end(),
                       [mark](const Composition& c) { return c.mark == mark; });
}

// The result for a code point of 128 or more, searched in the tables.
int searchCodePoint(char32_t cp) {
    const auto cells = codePointCells();
    auto it = std::lower_bound(cells.begin(), cells.end(), cp,
                               [](const CodePointCell& c, char32_t v) { return c.codePoint < v; });
    if (it != cells.end() && it->codePoint == cp) return kLiteral + it->cell;
    if (cp >= 0x300 && cp < 0x370 && composes(cp)) return kMark + static_cast<int>(cp - 0x300);
    if (inRanges(droppedCodePoints(), cp)) return kDropped;
    if (cp == 0x3000) return kWideBlank;
    if (inRanges(wideCodePoints(), cp)) return kWideChar;
    return kNoGlyph;
}

// Most text outside ASCII lies below U+2600 (Latin, Greek, Cyrillic,
// punctuation, arrows, mathematical signs, box drawing, blocks), so those
// results are looked up once and kept.
constexpr char32_t kCachedCodePoints = 0x2600;

const std::array<int16_t, kCachedCodePoints>& cachedResults() {
    static const auto table = [] {
        std::array<int16_t, kCachedCodePoints> t{};
        for (char32_t cp = 0; cp < kCachedCodePoints; ++cp)
            t[cp] = static_cast<int16_t>(cp < 128 ? static_cast<int>(cp) : searchCodePoint(cp));
        return t;
    }();
    return table;
}

int resultOfCodePoint(char32_t cp) {
    if (cp < kCachedCodePoints) return cachedResults()[cp];
    return searchCodePoint(cp);
}

// The characters Windows-1252 puts at 0x80 to 0x9F; 0 where it has none.
constexpr char32_t kWindows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

const std::array<int16_t, 128>& latin1Results() {
    static const auto table = [] {
        std::array<int16_t, 128> t{};
        for (int b = 128; b < 256; ++b) {
            const char32_t cp = b < 0xA0 ? kWindows1252[b - 128] : static_cast<char32_t>(b);
            t[b - 128] = static_cast<int16_t>(cp == 0 ? kNoGlyph : resultOfCodePoint(cp));
        }
        return t;
    }();
    return table;
}

// ---- UTF-8 form ----------------------------------------------------------------

// A lead byte: the length of its sequence and the range its second byte
// must lie in, which rules out overlong forms, surrogates and code points
// above U+10FFFF. Length 0: the byte never starts a sequence.
struct LeadRule {
    uint8_t length;
    uint8_t low;
    uint8_t high;
};

constexpr LeadRule leadRule(int b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// How a sequence starting at p, a byte above 127, stands.
enum class Form { Valid, Invalid, Cut };

Form sequenceAt(const unsigned char* p, const unsigned char* end, std::size_t& length) {
    const LeadRule rule = leadRule(*p);
    if (rule.length == 0) return Form::Invalid;
    length = rule.length;
    uint8_t low = rule.low, high = rule.high;
    for (std::size_t i = 1; i < rule.length; ++i) {
        if (p + i == end) return Form::Cut;
        if (p[i] < low || p[i] > high) return Form::Invalid;
        low = 0x80;
        high = 0xBF;
    }
    return Form::Valid;
}

// ---- The decoder's results ---------------------------------------------------

void push(CharDecoder& d, int result) {
    d.queue[(d.queueStart + d.queued) % kDecodeQueueSize] = static_cast<int16_t>(result);
    ++d.queued;
}

// Turns a looked-up result into what the caller sees, counting the glyphs
// that stand in for characters.
int deliver(CharDecoder& d, int result) {
    switch (result) {
    case kNoGlyph:
        ++d.replacedChars;
        return kLiteral + kReplacementCell;
    case kWideChar:
        ++d.replacedChars;
        push(d, kLiteral + kBlankCell);
        return kLiteral + kReplacementCell;
    case kWideBlank:
        push(d, kLiteral + kBlankCell);
        return kLiteral + kBlankCell;
    default:
        return result;
    }
}

int invalidByte(CharDecoder& d) {
    ++d.invalidBytes;
    return kLiteral + kReplacementCell;
}

int feedUtf8(CharDecoder& d, int b);

// The open sequence cannot go on with b: each of its bytes is invalid, and
// b is decoded afresh.
int breakSequence(CharDecoder& d, int b) {
    const int held = d.held;
    d.held = 0;
    const int first = invalidByte(d);
    for (int i = 1; i < held; ++i)
        push(d, invalidByte(d));
    if (b == kEndOfBytes) {
        push(d, kEndOfBytes);
    } else {
        const int r = feedUtf8(d, b); // a single byte makes at most one result
        if (r != kNoResult) push(d, r);
    }
    return first;
}

int feedUtf8(CharDecoder& d, int b) {
    if (d.held == 0) {
        if (b < 0x80) return b;
        const LeadRule rule = leadRule(b);
        if (rule.length == 0) return invalidByte(d);
        d.held = 1;
        d.length = rule.length;
        d.nextLow = rule.low;
        d.nextHigh = rule.high;
        d.partial = static_cast<uint32_t>(b) & (0x7Fu >> rule.length);
        return kNoResult;
    }
    if (b < d.nextLow || b > d.nextHigh) return breakSequence(d, b);
    d.partial = d.partial << 6 | (static_cast<uint32_t>(b) & 0x3F);
    d.nextLow = 0x80;
    d.nextHigh = 0xBF;
    if (++d.held < d.length) return kNoResult;
    d.held = 0;
    return deliver(d, resultOfCodePoint(d.partial));
}

} // namespace

bool findCharSet(std::string_view name, CharSet& set) {
    for (const CharSetName& entry : kCharSetNames) {
        const std::string_view known = entry.name;
        const bool same =
            std::equal(name.begin(), name.end(), known.begin(), known.end(), [](char a, char b) {
                if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
                return a == b;
            });
        if (same) {
            set = entry.set;
            return true;
        }
    }
    return false;
}

std::string knownCharSetNames() {
    std::string out;
    for (const CharSetName& entry : kCharSetNames) {
        if (!entry.main) continue;
        if (!out.empty()) out += ", ";
        out += entry.name;
    }
    return out;
}

const char* charSetName(CharSet set) {
    for (const CharSetName& entry : kCharSetNames)
        if (entry.main && entry.set == set) return entry.name;
    return "";
}

void startDecoding(CharDecoder& decoder, CharSet set) {
    decoder = CharDecoder{};
    decoder.reading = set;
}

int feedDecoder(CharDecoder& d, int b) {
    switch (d.reading) {
    case CharSet::Utf8:
        if (b == kEndOfBytes) return d.held != 0 ? breakSequence(d, b) : kEndOfBytes;
        return feedUtf8(d, b);
    case CharSet::Latin1:
        return b < 128 ? b : deliver(d, latin1Results()[b - 128]);
    case CharSet::Auto:
        // Not settled before its first byte above 127: the bytes as they are.
        if (b >= 128) d.reading = CharSet::Cp437;
        return b;
    case CharSet::Cp437:
        break;
    }
    return b;
}

int takeDecoded(CharDecoder& d) {
    const int r = d.queue[d.queueStart];
    d.queueStart = static_cast<uint8_t>((d.queueStart + 1) % kDecodeQueueSize);
    --d.queued;
    return r;
}

namespace {

// The byte at i of a stretch whose first byte stands apart from the rest.
struct Stretch {
    int first;
    const unsigned char* rest;
    std::size_t size; // the first byte included
    int at(std::size_t i) const { return i == 0 ? first : rest[i - 1]; }
};

// Whether the stretch holds more valid multi-byte sequences than invalid
// bytes, each invalid byte counted as the decoder will print it.
bool mostlyUtf8(const Stretch& s, bool inputEnded) {
    std::size_t valid = 0, invalid = 0;
    for (std::size_t i = 0; i < s.size;) {
        const int b = s.at(i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const LeadRule rule = leadRule(b);
        if (rule.length == 0) {
            ++invalid, ++i;
            continue;
        }
        std::size_t k = 1;
        int low = rule.low, high = rule.high;
        while (k < rule.length && i + k < s.size && s.at(i + k) >= low && s.at(i + k) <= high) {
            ++k;
            low = 0x80, high = 0xBF;
        }
        if (k == rule.length) {
            ++valid;
        } else if (i + k < s.size || inputEnded) {
            invalid += k; // broken, or cut by the input's end
        }
        i += k;
    }
    return valid > invalid;
}

// Three or more equal bytes among the box drawing lines of the code page.
bool holdsCodePageDrawing(const Stretch& s) {
    constexpr int kFirstLine = 0xB3, kLastLine = 0xDA;
    std::size_t run = 0;
    for (std::size_t i = 0; i < s.size; ++i) {
        const int b = s.at(i);
        const bool line = b >= kFirstLine && b <= kLastLine;
        run = line && i > 0 && s.at(i - 1) == b ? run + 1 : (line ? 1 : 0);
        if (run >= 3) return true;
    }
    return false;
}

} // namespace

CharSet judgeStretch(int first, const unsigned char* rest, const unsigned char* restEnd,
                     bool inputEnded) {
    std::size_t restSize = static_cast<std::size_t>(restEnd - rest);
    if (restSize >= kAutoLookahead) {
        restSize = kAutoLookahead - 1;
        inputEnded = false;
    }
    const Stretch stretch{first, rest, restSize + 1};
    if (mostlyUtf8(stretch, inputEnded)) return CharSet::Utf8;
    return holdsCodePageDrawing(stretch) ? CharSet::Cp437 : CharSet::Latin1;
}

void settleCharSet(CharDecoder& decoder, CharSet set) {
    decoder.reading = set;
    decoder.judged = true;
}

int combineMark(int cell, int markResult) {
    const char32_t mark = static_cast<char32_t>(markResult - kMark) + 0x300;
    for (const Composition& c : compositions())
        if (c.mark == mark && static_cast<unsigned char>(c.base) == cell) return c.cell;
    return -1;
}

bool isValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        std::size_t length = 0;
        if (sequenceAt(p, end, length) != Form::Valid) return false;
        p += length;
    }
    return true;
}

namespace {

// A whole string as a source for readDecoded.
struct StringSource {
    const unsigned char* p;
    const unsigned char* end;
    int next() { return p < end ? *p++ : kEndOfBytes; }
    std::size_t peek(std::size_t) const { return static_cast<std::size_t>(end - p); }
    const unsigned char* ahead() const { return p; }
};

} // namespace

std::string decodeText(std::string_view bytes, CharSet set, DecodeCounts* counts) {
    CharDecoder decoder;
    startDecoding(decoder, set);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    StringSource in{data, data + bytes.size()};
    std::string out;
    for (int r = readDecoded(decoder, in); r != kEndOfBytes; r = readDecoded(decoder, in)) {
        if (r >= kMark) {
            const int composed =
                out.empty() ? -1 : combineMark(static_cast<unsigned char>(out.back()), r);
            if (composed >= 0) out.back() = static_cast<char>(composed);
        } else {
            out += static_cast<char>(r >= kLiteral ? r - kLiteral : r);
        }
    }
    if (counts != nullptr) *counts = {decoder.replacedChars, decoder.invalidBytes};
    return out;
}

std::string decodeFileName(std::string_view name, CharSet set) {
    if ((set != CharSet::Utf8 && set != CharSet::Auto) || !isValidUtf8(name))
        return std::string(name);
    return decodeText(name, CharSet::Utf8);
}
