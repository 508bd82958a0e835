// The character decoder: the cells characters become, literal cells beside
// raw control bytes, invalid UTF-8, Latin-1 with the Windows characters,
// wide characters, dropped characters, combining marks, `auto` detection
// at the 64 KiB edge, and bytes delivered in buffers split anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "text/char_decoder.h"

using namespace std::string_literals;

namespace {

// The bytes of an input delivered in buffers, read the way the line
// reader reads its input: a window of buffered bytes that a peek can
// extend by whole buffers.
class BufferedSource {
  public:
    // ends: where each buffer but the last ends, ascending.
    BufferedSource(std::string data, std::vector<std::size_t> ends)
        : data_(std::move(data)), ends_(std::move(ends)) {
        ends_.push_back(data_.size());
        end_ = ends_.front();
    }
    int next() {
        if (pos_ == end_) {
            if (pos_ == data_.size()) return kEndOfBytes;
            end_ = *std::upper_bound(ends_.begin(), ends_.end(), pos_);
        }
        return static_cast<unsigned char>(data_[pos_++]);
    }
    std::size_t peek(std::size_t want) {
        ++peeks;
        while (end_ - pos_ < want && end_ < data_.size())
            end_ = *std::upper_bound(ends_.begin(), ends_.end(), end_);
        return end_ - pos_;
    }
    const unsigned char* ahead() const { return bytes() + pos_; }
    const unsigned char* aheadEnd() const { return bytes() + end_; }
    void consumeTo(const unsigned char* p) { pos_ = static_cast<std::size_t>(p - bytes()); }
    int peeks = 0;

  private:
    const unsigned char* bytes() const {
        return reinterpret_cast<const unsigned char*>(data_.data());
    }
    std::string data_;
    std::vector<std::size_t> ends_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
};

// Every result up to the end, taken as the line reader is to take them:
// plain ASCII straight from the buffer while the decoder is idle.
std::vector<int> readAll(CharDecoder& decoder, BufferedSource& in) {
    std::vector<int> out;
    for (;;) {
        if (decoderIdle(decoder)) {
            const unsigned char* p = in.ahead();
            for (; p < in.aheadEnd() && *p < 128; ++p)
                out.push_back(*p);
            in.consumeTo(p);
        }
        const int r = readDecoded(decoder, in);
        if (r == kEndOfBytes) return out;
        out.push_back(r);
    }
}

std::vector<int> results(const std::string& bytes, CharSet set, CharDecoder* kept = nullptr) {
    CharDecoder decoder;
    startDecoding(decoder, set);
    BufferedSource in(bytes, {});
    std::vector<int> out = readAll(decoder, in);
    if (kept != nullptr) *kept = decoder;
    return out;
}

// Every byte through feedDecoder, with no buffer and no fast path.
std::vector<int> fedByteByByte(const std::string& bytes, CharSet set) {
    CharDecoder decoder;
    startDecoding(decoder, set);
    std::vector<int> out;
    auto take = [&](int r) {
        for (; r != kNoResult; r = decoder.queued != 0 ? takeDecoded(decoder) : kNoResult)
            if (r != kEndOfBytes) out.push_back(r);
    };
    for (unsigned char b : bytes)
        take(feedDecoder(decoder, b));
    take(feedDecoder(decoder, kEndOfBytes));
    return out;
}

constexpr int lit(int code) {
    return kLiteral + code;
}
constexpr int kSquare = kLiteral + kReplacementCell;

std::string cells(std::initializer_list<int> codes) {
    std::string out;
    for (int c : codes)
        out += static_cast<char>(c);
    return out;
}

TEST(CharSetNames, AreFoundWithoutRegardToCase) {
    for (const CharSetName& entry : kCharSetNames) {
        std::string upper = entry.name;
        for (char& c : upper)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        for (const std::string& name : {std::string(entry.name), upper}) {
            SCOPED_TRACE(name);
            CharSet set = CharSet::Cp437;
            ASSERT_TRUE(findCharSet(name, set));
            EXPECT_EQ(set, entry.set);
        }
    }
    CharSet set;
    for (const char* unknown : {"", "utf", "utf-16", "utf_8", "cp4370", "latin", "latin9",
                                "iso-8859-15", "cp850", "autox"}) {
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(findCharSet(unknown, set));
    }
}

TEST(CharSetNames, TakeTheWaysPeopleWriteThem) {
    const struct {
        const char* name;
        CharSet set;
    } cases[] = {
        {"utf8", CharSet::Utf8},         {"utf-8", CharSet::Utf8},
        {"latin1", CharSet::Latin1},     {"latin-1", CharSet::Latin1},
        {"iso-8859-1", CharSet::Latin1}, {"iso8859-1", CharSet::Latin1},
        {"cp1252", CharSet::Latin1},     {"windows-1252", CharSet::Latin1},
        {"cp437", CharSet::Cp437},       {"ibm437", CharSet::Cp437},
        {"437", CharSet::Cp437},         {"auto", CharSet::Auto},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CharSet set = CharSet::Auto;
        ASSERT_TRUE(findCharSet(c.name, set));
        EXPECT_EQ(set, c.set);
    }
    // Messages name the main names only, one per set.
    EXPECT_EQ(knownCharSetNames(), "cp437, utf8, latin1, auto");
    EXPECT_STREQ(charSetName(CharSet::Latin1), "latin1");
}

struct CellCase {
    const char* text; // UTF-8
    std::string cells;
    int replaced; // characters that printed as the replacement glyph
};

TEST(CharDecoder, MapsCharactersToTheCellsOfTheRepertoire) {
    const CellCase cases[] = {
        // The exact character.
        {"é ü ß", cells({130, 32, 129, 32, 225}), 0},
        {"├─│└", cells({195, 196, 179, 192}), 0},
        {"░▒▓█▄▀▌▐", cells({176, 177, 178, 219, 220, 223, 221, 222}), 0},
        {"απΣσµτΦΘΩδ∞φε∩",
         cells({224, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239}), 0},
        {"±≥≤·²÷≈°√ⁿ■", cells({241, 242, 243, 250, 253, 246, 247, 248, 251, 252, 254}), 0},
        {"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼",
         cells({1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}),
         0},
        {"ÇÄÅÉæÆÑñ¿¡«»¢£¥ƒ",
         cells({128, 142, 143, 144, 145, 146, 165, 164, 168, 173, 174, 175, 155, 156, 157, 159}),
         0},
        // Characters whose glyph the code page shares.
        {"β μ ∈", cells({225, 32, 230, 32, 238}), 0},
        {"Ω Å", cells({234, 32, 143}), 0}, // ohm and angstrom signs
        // Letters with a diacritic the repertoire lacks: the base letter, or
        // as much of the diacritic as it has.
        {"Ãłőøđı", "Aloodi", 0},
        {"ŠŽšžŸĆčĘ", "SZszYCcE", 0},
        {"ǻấ", cells({134, 131}), 0},
        // Greek with tonos, dialytika or the polytonic marks, and ligatures
        // with a diacritic: the base letter, where the code page has it.
        {"ά έ Ώ ἀ ᾳ ὲ Ὠ", cells({224, 32, 238, 32, 234, 32, 224, 32, 224, 32, 238, 32, 234}), 0},
        {"ǢǣǼǽ", cells({146, 145, 146, 145}), 0},
        // Greek letters the code page lacks stay without a glyph, accent or not.
        {"ήίόύώϊ", cells({254, 254, 254, 254, 254, 254}), 6},
        // A compatibility form of one printable character: that character.
        {"\u212A \u037E \u212B", cells({'K', 32, ';', 32, 143}), 0},
        {"¹³ⓐ①ℓ", "13a1l", 0},
        // Wide forms keep their two cells, so that columns line up.
        {"\uFF21", cells({254, 32}), 1},
        // Quotes, dashes, spaces, the ellipsis.
        {"‘’‚“”„", "'''\"\"\"", 0},
        {"‐–—−", "----", 0},
        {"\u00A0\u2009\u202F\u2003", "    ", 0},
        {"…", ".", 0},
        // Heavy, dashed and rounded lines as the light ones.
        {"┏━┓┃╭╮╰╯┄┆", cells({218, 196, 191, 179, 218, 191, 192, 217, 196, 179}), 0},
        // No glyph: the house of code 127 and whatever the repertoire lacks.
        {"⌂", cells({254}), 1},
        {"a☃b€c", cells({'a', 254, 'b', 254, 'c'}), 2},
        {"Привет", cells({254, 254, 254, 254, 254, 254}), 6},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.text);
        DecodeCounts counts;
        EXPECT_EQ(decodeText(c.text, CharSet::Utf8, &counts), c.cells);
        EXPECT_EQ(counts.replacedChars, c.replaced);
        EXPECT_EQ(counts.invalidBytes, 0);
    }
}

TEST(CharDecoder, KeepsControlMeaningOnlyForTheRawBytes) {
    // The symbols of the control codes come as literal cells; the bytes
    // themselves come raw.
    EXPECT_EQ(results("a\tb\bc\x7f\n\f\r\x1a"s + "\0"s, CharSet::Utf8),
              (std::vector<int>{'a', 9, 'b', 8, 'c', 127, 10, 12, 13, 26, 0}));
    EXPECT_EQ(results("◘○◙♀♪→", CharSet::Utf8),
              (std::vector<int>{lit(8), lit(9), lit(10), lit(12), lit(13), lit(26)}));
    // The no-break space is a blank cell, never the code 255.
    EXPECT_EQ(results("\u00A0", CharSet::Utf8), (std::vector<int>{lit(32)}));
    EXPECT_EQ(results("⌂", CharSet::Utf8), (std::vector<int>{kSquare}));
}

struct InvalidCase {
    const char* name;
    std::string bytes;
    std::vector<int> results;
};

TEST(CharDecoder, GivesOneReplacementPerInvalidByteAndGoesOn) {
    const InvalidCase cases[] = {
        {"stray continuation", "\x80z", {kSquare, 'z'}},
        {"lone lead", "\xC3z", {kSquare, 'z'}},
        {"cut sequence", "\xE2\x82z", {kSquare, kSquare, 'z'}},
        {"cut four-byte sequence", "\xF0\x9F\x98z", {kSquare, kSquare, kSquare, 'z'}},
        {"lead after lead", "\xC3\xC3\xA9", {kSquare, lit(130)}},
        {"overlong two bytes", "\xC0\x80z", {kSquare, kSquare, 'z'}},
        {"overlong slash", "\xC1\xAF", {kSquare, kSquare}},
        {"overlong three bytes", "\xE0\x80\x80", {kSquare, kSquare, kSquare}},
        {"overlong four bytes", "\xF0\x80\x80\x80", {kSquare, kSquare, kSquare, kSquare}},
        {"surrogate", "\xED\xA0\x80z", {kSquare, kSquare, kSquare, 'z'}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {kSquare, kSquare, kSquare, kSquare}},
        {"lead beyond F4", "\xF5\x80z", {kSquare, kSquare, 'z'}},
        {"FE and FF", "\xFE\xFFz", {kSquare, kSquare, 'z'}},
        {"cut by the end", "A\xE2\x82", {'A', kSquare, kSquare}},
        {"line end cuts", "\xE2\x82\n", {kSquare, kSquare, 10}},
        {"highest valid", "\xF4\x8F\xBF\xBF", {kSquare}},
    };
    for (const InvalidCase& c : cases) {
        SCOPED_TRACE(c.name);
        CharDecoder decoder;
        EXPECT_EQ(results(c.bytes, CharSet::Utf8, &decoder), c.results);
        const auto squares = std::count(c.results.begin(), c.results.end(), kSquare);
        EXPECT_EQ(decoder.invalidBytes + decoder.replacedChars, squares);
    }
    CharDecoder decoder;
    results("\xE2\x82z\xFF", CharSet::Utf8, &decoder);
    EXPECT_EQ(decoder.invalidBytes, 3);
    EXPECT_EQ(decoder.replacedChars, 0);
}

TEST(CharDecoder, NeverLosesAnAsciiByteAmongRandomBytes) {
    std::mt19937 random(15);
    for (int round = 0; round < 300; ++round) {
        std::string bytes(1 + random() % 200, '\0');
        for (char& b : bytes)
            // Mostly high bytes, so that sequences start, break and complete.
            b = static_cast<char>(random() % 4 == 0 ? random() % 128 : 128 + random() % 128);
        SCOPED_TRACE(round);
        for (CharSet set : {CharSet::Utf8, CharSet::Latin1, CharSet::Auto}) {
            const std::vector<int> out = results(bytes, set);
            std::vector<int> asciiIn, asciiOut;
            for (unsigned char b : bytes)
                if (b < 128) asciiIn.push_back(b);
            for (int r : out)
                if (r >= 0 && r < 128) asciiOut.push_back(r);
            EXPECT_EQ(asciiOut, asciiIn);
            EXPECT_EQ(std::count(out.begin(), out.end(), kEndOfBytes), 0);
        }
        // Each invalid byte and each character without a glyph is one
        // replacement glyph (unless the small square itself came by).
        if (bytes.find("\xE2\x96\xA0") != std::string::npos) continue;
        CharDecoder decoder;
        const std::vector<int> out = results(bytes, CharSet::Utf8, &decoder);
        EXPECT_EQ(std::count(out.begin(), out.end(), kSquare),
                  decoder.invalidBytes + decoder.replacedChars);
    }
}

TEST(CharDecoder, DecodesSequencesSplitAtEveryBufferBoundary) {
    const std::string text = "a\u00E9b\u20ACc\U0001F600d\xE2\x82!e\u0301f"
                             "\xC3\xC3\xA9\u4E2D\xF0\x9F\x98g\u2500\u00A0h";
    const std::vector<int> whole = fedByteByByte(text, CharSet::Utf8);
    EXPECT_EQ(results(text, CharSet::Utf8), whole);
    for (std::size_t split = 1; split < text.size(); ++split) {
        SCOPED_TRACE(split);
        CharDecoder decoder;
        startDecoding(decoder, CharSet::Utf8);
        BufferedSource in(text, {split});
        EXPECT_EQ(readAll(decoder, in), whole);
    }
    // Every buffer size from one byte, so that boundaries also fall twice
    // into one sequence.
    for (std::size_t size = 1; size <= 4; ++size) {
        SCOPED_TRACE(size);
        std::vector<std::size_t> ends;
        for (std::size_t e = size; e < text.size(); e += size)
            ends.push_back(e);
        CharDecoder decoder;
        startDecoding(decoder, CharSet::Utf8);
        BufferedSource in(text, ends);
        EXPECT_EQ(readAll(decoder, in), whole);
    }
}

// Bytes in buffers of 4 KiB, as a pipe might deliver them.
std::vector<std::size_t> pipeBuffers(std::size_t size) {
    std::vector<std::size_t> ends;
    for (std::size_t e = 4096; e < size; e += 4096)
        ends.push_back(e);
    return ends;
}

std::vector<int> autoResults(const std::string& bytes, int* peeks = nullptr) {
    CharDecoder decoder;
    startDecoding(decoder, CharSet::Auto);
    BufferedSource in(bytes, pipeBuffers(bytes.size()));
    std::vector<int> out = readAll(decoder, in);
    if (peeks != nullptr) *peeks = in.peeks;
    return out;
}

TEST(AutoCharSet, ReadsUtf8AfterAsciiWhenTheStretchIsValid) {
    const std::string ascii(70000, 'x');
    int peeks = 0;
    const std::vector<int> out = autoResults(ascii + "caf\u00E9 \u2500\n", &peeks);
    EXPECT_EQ(std::vector<int>(out.end() - 7, out.end()),
              (std::vector<int>{'c', 'a', 'f', lit(130), ' ', lit(196), '\n'}));
    EXPECT_EQ(peeks, 1); // settled once, at the first byte above 127
}

TEST(AutoCharSet, ToleratesStrayBytesInUtf8) {
    // Two valid sequences outweigh one invalid byte, which prints as the
    // small square.
    EXPECT_EQ(autoResults("caf\xC3\xA9 \xFF na\xC3\xAFve"),
              (std::vector<int>{'c', 'a', 'f', lit(130), ' ', kSquare, ' ', 'n', 'a', lit(139), 'v',
                                'e'}));
}

TEST(AutoCharSet, ReadsLatin1WhenInvalidBytesOutnumberTheSequences) {
    // French and German prose in Latin-1: every accent stands alone.
    EXPECT_EQ(
        autoResults("tr\xE8s d\xE9j\xE0 \xE7"
                    "a, gr\xF6\xDF"
                    "er \xDC"
                    "bel"),
        (std::vector<int>{'t', 'r',      lit(138), 's',      ' ', 'd', lit(130), 'j',      lit(133),
                          ' ', lit(135), 'a',      ',',      ' ', 'g', 'r',      lit(148), lit(225),
                          'e', 'r',      ' ',      lit(154), 'b', 'e', 'l'}));
    // One valid-looking pair among two invalid bytes is still Latin-1.
    EXPECT_EQ(autoResults("ab caf\xE9\n\xFC\xC3\xA9"),
              (std::vector<int>{'a', 'b', ' ', 'c', 'a', 'f', lit(130), '\n', lit(129), lit('A'),
                                kSquare}));
    // A file that ends in the middle of its first sequence is no UTF-8.
    EXPECT_EQ(autoResults("caf\xE9"), (std::vector<int>{'c', 'a', 'f', lit(130)}));
}

TEST(AutoCharSet, ReadsTheCodePageForABoxDrawing) {
    // A frame drawn in the code page: its lines are runs of equal bytes.
    EXPECT_EQ(autoResults("\xC9\xCD\xCD\xCD\xBB\n\xBA ok\xBA"),
              (std::vector<int>{0xC9, 0xCD, 0xCD, 0xCD, 0xBB, '\n', 0xBA, ' ', 'o', 'k', 0xBA}));
    // Two equal line bytes, or a run outside the lines, make no drawing.
    EXPECT_EQ(autoResults("\xCD\xCD x")[0], lit('I'));
    EXPECT_EQ(autoResults("\xE9\xE9\xE9")[0], lit(130));
}

TEST(AutoCharSet, JudgesOnlyTheFirst64KiBFromTheFirstHighByte) {
    const std::string prefix = "head ";
    const std::string euro = "\u20AC"; // three bytes
    // The stretch holds the first euro, then ASCII up to where the last two
    // of its 64 KiB hold the start of another euro.
    std::string stretch = euro + std::string(kAutoLookahead - euro.size() - 2, 'y');
    stretch += euro.substr(0, 2);
    ASSERT_EQ(stretch.size(), kAutoLookahead);
    // The euro cut by the stretch's edge counts for neither side, the
    // invalid bytes past the edge not at all.
    const std::string cutAtEdge = prefix + stretch + euro.substr(2) + "\xFF\xFF";
    std::vector<int> out = autoResults(cutAtEdge);
    EXPECT_EQ(out[prefix.size()], kSquare); // the euro sign: read as UTF-8
    EXPECT_EQ(out.back(), kSquare);         // the invalid bytes past the edge
    EXPECT_EQ(out[out.size() - 3], kSquare);
    // An invalid byte just inside the edge ties with the one sequence: Latin-1.
    std::string invalidInside = prefix + stretch;
    invalidInside[invalidInside.size() - 3] = '\xFF';
    out = autoResults(invalidInside + euro.substr(2));
    EXPECT_EQ(out[prefix.size()], lit(131)); // 0xE2, a with circumflex
    // A sequence cut where the input ends, inside the stretch, is invalid.
    out = autoResults(prefix + stretch.substr(0, stretch.size() - 1));
    EXPECT_EQ(out[prefix.size()], lit(131));
}

TEST(AutoCharSet, DropsTheByteOrderMark) {
    EXPECT_EQ(autoResults("\xEF\xBB\xBFok"), (std::vector<int>{'o', 'k'}));
}

struct Latin1Case {
    unsigned char byte;
    int result;
};

TEST(Latin1, ReadsTheWindowsCharactersAt0x80To0x9F) {
    const Latin1Case cases[] = {
        {0x80, kSquare},  {0x81, kSquare},  {0x82, lit('\'')}, {0x83, lit(159)},  {0x84, lit('"')},
        {0x85, lit('.')}, {0x86, kSquare},  {0x88, lit('^')},  {0x8A, lit('S')},  {0x8B, lit('\'')},
        {0x8C, kSquare},  {0x8E, lit('Z')}, {0x91, lit('\'')}, {0x92, lit('\'')}, {0x93, lit('"')},
        {0x94, lit('"')}, {0x95, lit(7)},   {0x96, lit('-')},  {0x97, lit('-')},  {0x98, lit('~')},
        {0x99, kSquare},  {0x9A, lit('s')}, {0x9B, lit('\'')}, {0x9D, kSquare},   {0x9E, lit('z')},
        {0x9F, lit('Y')}, {0xA0, lit(32)},  {0xAD, lit('-')},  {0xC3, lit('A')},  {0xD7, lit('x')},
        {0xE9, lit(130)}, {0xFF, lit(152)}, {0xB5, lit(230)},  {0xA7, lit(21)},   {0xB6, lit(20)},
        {0xFE, kSquare},
    };
    for (const Latin1Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        CharDecoder decoder;
        EXPECT_EQ(
            results(std::string(1, static_cast<char>(c.byte)) + "a", CharSet::Latin1, &decoder),
            (std::vector<int>{c.result, 'a'}));
        EXPECT_EQ(decoder.replacedChars, c.result == kSquare ? 1 : 0);
        EXPECT_EQ(decoder.invalidBytes, 0);
    }
}

TEST(Cp437, DeliversEveryByteAsItIs) {
    std::string all;
    std::vector<int> expected;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
        expected.push_back(b);
    }
    EXPECT_EQ(results(all, CharSet::Cp437), expected);
}

TEST(CharDecoder, GivesWideCharactersAndEmojiTwoCells) {
    const CellCase cases[] = {
        {"a\u4E2Db", cells({'a', 254, 32, 'b'}), 1},    // an ideograph
        {"\U0001F600!", cells({254, 32, '!'}), 1},      // an emoji
        {"\uFF21\uAC00", cells({254, 32, 254, 32}), 2}, // fullwidth A, a syllable
        {"\u2764\uFE0F.", cells({254, '.'}), 1},        // narrow, its selector dropped
        {"a\u3000b", cells({'a', 32, 32, 'b'}), 0},     // the ideographic space
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.text);
        DecodeCounts counts;
        EXPECT_EQ(decodeText(c.text, CharSet::Utf8, &counts), c.cells);
        EXPECT_EQ(counts.replacedChars, c.replaced);
    }
}

TEST(CharDecoder, DropsZeroWidthCharactersAndTheByteOrderMark) {
    DecodeCounts counts;
    EXPECT_EQ(decodeText("\uFEFFa\u200Bb\u200Cc\u200Dd\u200Ee\u200Ff\u2060g\uFEFFh\uFE0Fi",
                         CharSet::Utf8, &counts),
              "abcdefghi");
    EXPECT_EQ(counts.replacedChars, 0);
    EXPECT_EQ(results("\xEF\xBB\xBFx", CharSet::Utf8), (std::vector<int>{'x'}));
}

TEST(CharDecoder, JoinsCombiningMarksWithTheLetterBefore) {
    const CellCase cases[] = {
        {"e\u0301", cells({130}), 0},
        {"A\u030A", cells({143}), 0},
        {"n\u0303N\u0303", cells({164, 165}), 0},
        {"c\u0327u\u0308y\u0308", cells({135, 129, 152}), 0},
        {"x\u0301", "x", 0}, // no composed form: the mark is dropped
        {"e\u0323", "e", 0}, // a mark no letter composes with
        {"e\u0301\u0301", cells({130}), 0},
        {"\u0301a", "a", 0}, // nothing before it
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decodeText(c.text, CharSet::Utf8), c.cells);
    }
    // The mark comes as its own result, for the reader to join.
    EXPECT_EQ(results("e\u0301", CharSet::Utf8), (std::vector<int>{'e', kMark + 1}));
    EXPECT_EQ(combineMark('e', kMark + 1), 130);
    EXPECT_EQ(combineMark(130, kMark + 1), -1);
}

TEST(CharDecoder, StartsEachInputWithItsCountsAtZero) {
    CharDecoder decoder;
    results("\xFF\u2603", CharSet::Utf8, &decoder);
    EXPECT_EQ(decoder.invalidBytes, 1);
    EXPECT_EQ(decoder.replacedChars, 1);
    startDecoding(decoder, CharSet::Utf8);
    EXPECT_EQ(decoder.invalidBytes, 0);
    EXPECT_EQ(decoder.replacedChars, 0);
}

TEST(FileNames, AreDecodedOnlyInUtf8OrAutoAndWhenValid) {
    const std::string name = "r\u00E9sum\u00E9.c";
    EXPECT_EQ(decodeFileName(name, CharSet::Utf8), cells({'r', 130, 's', 'u', 'm', 130, '.', 'c'}));
    EXPECT_EQ(decodeFileName(name, CharSet::Auto), decodeFileName(name, CharSet::Utf8));
    EXPECT_EQ(decodeFileName(name, CharSet::Cp437), name);
    EXPECT_EQ(decodeFileName(name, CharSet::Latin1), name);
    EXPECT_EQ(decodeFileName("r\xE9sum\xE9.c", CharSet::Utf8), "r\xE9sum\xE9.c");
    EXPECT_TRUE(isValidUtf8(name));
    EXPECT_FALSE(isValidUtf8("a\xE2\x82"));
}

} // namespace
