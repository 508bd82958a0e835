// The character decoder: turns the bytes of an input in a named character
// set into cells of the code page 437 repertoire that the fonts draw.
//
// Results. Every result is an int, one per cell, in one of these ranges:
//   -1 (kEndOfBytes)        the input has ended;
//   0 to 255                a raw byte, meaning what it means today: a cell,
//                           or a control (tab, backspace, DEL, line ends,
//                           form feed, Ctrl-Z, NUL). Only bytes below 128
//                           come out raw, except in `cp437`, where every
//                           byte does;
//   256 + code (kLiteral)   a cell holding code 1 to 254 that never acts as
//                           a control: the symbol of code 9 is a cell, not a
//                           tab;
//   512 + offset (kMark)    a combining mark U+0300 + offset: combineMark
//                           joins it with the cell before it, or it is
//                           dropped.
// A character that gives no cell (a byte-order mark, a zero-width
// character, an unknown combining mark, the inner bytes of a sequence)
// gives no result. A wide character gives two literal cells: the
// replacement glyph and a blank.
//
// Invalid UTF-8 gives one replacement glyph per offending byte; the byte
// after them is decoded afresh, so nothing that follows is lost.
//
// Integration into the line reader (not done here):
// - one CharDecoder per input, started with startDecoding when the input is
//   opened; its counts feed the notice after the file;
// - the reader's byte loop takes results through readDecoded instead of
//   nextByte; a NUL comes out as raw 0 and is skipped there, after
//   decoding, so that it cannot join two halves of a sequence;
// - the bulk run over the buffer (scanRun) stays, with run tables in which
//   every byte above 127 ends the run, and is only entered while
//   decoderIdle: plain ASCII then never reaches the decoder;
// - a literal cell goes through its own class table (every code a cell of
//   its width, none a control); a mark result asks combineMark for the
//   composed form of the last cell typed and replaces it, else is ignored;
// - for `auto`, the input layer needs a peek: InputCursor::peek(want) moves
//   the unread bytes to the front of the buffer and reads behind them, by
//   the text-mode rules of refillInput, until at least want bytes are
//   unread or the input has ended, and returns how many are unread. The
//   buffer is 64 KiB, so the 64 KiB stretch from the first byte above 127
//   (that byte already taken, kAutoLookahead - 1 after it) fits whole;
// - file names go through decodeFileName.
//
// State: the CharDecoder each caller owns. Callers: (to come) the line
// reader, the headers and the reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class CharSet : uint8_t { Cp437, Utf8, Latin1, Auto };

struct CharSetName {
    const char* name;
    CharSet set;
    bool main; // named in messages; the others are the ways people write it
};

inline constexpr CharSetName kCharSetNames[] = {
    {"cp437", CharSet::Cp437, true},          {"ibm437", CharSet::Cp437, false},
    {"437", CharSet::Cp437, false},           {"utf8", CharSet::Utf8, true},
    {"utf-8", CharSet::Utf8, false},          {"latin1", CharSet::Latin1, true},
    {"latin-1", CharSet::Latin1, false},      {"iso-8859-1", CharSet::Latin1, false},
    {"iso8859-1", CharSet::Latin1, false},    {"cp1252", CharSet::Latin1, false},
    {"windows-1252", CharSet::Latin1, false}, {"auto", CharSet::Auto, true},
};

// The set with this name, compared without regard to case; false when no
// set has it.
bool findCharSet(std::string_view name, CharSet& set);
// The main names for a message: "cp437, utf8, latin1, auto".
std::string knownCharSetNames();
// The main name of a set ("latin1").
const char* charSetName(CharSet set);

constexpr int kEndOfBytes = -1;
constexpr int kNoResult = -3; // the byte completed nothing (only from feedDecoder)
constexpr int kLiteral = 256;
constexpr int kMark = 512;
constexpr int kReplacementCell = 254; // the small square
constexpr int kBlankCell = 32;

// How far `auto` looks from the first byte above 127, that byte included.
constexpr std::size_t kAutoLookahead = 64 * 1024;

constexpr int kDecodeQueueSize = 8;

struct CharDecoder {
    CharSet reading = CharSet::Cp437; // `auto` until its first byte above 127
    bool judged = false;              // `auto` chose `reading` from the input
    uint8_t held = 0;                 // bytes of the open UTF-8 sequence so far
    uint8_t length = 0;               // bytes the open sequence has
    uint8_t nextLow = 0x80;           // range of its next byte
    uint8_t nextHigh = 0xBF;
    uint32_t partial = 0;   // its code point so far
    uint8_t queueStart = 0; // results made and not yet taken
    uint8_t queued = 0;
    int16_t queue[kDecodeQueueSize] = {};
    int64_t replacedChars = 0; // valid characters printed as the replacement glyph
    int64_t invalidBytes = 0;  // bytes that were not valid UTF-8 (each one glyph)
};

// Starts a decoder afresh for an input in this set, its counts at zero.
void startDecoding(CharDecoder& decoder, CharSet set);

// Feeds one byte (0 to 255) or kEndOfBytes; returns the first result this
// completes, or kNoResult. Further results wait for takeDecoded; take them
// all before feeding the next byte. An `auto` decoder must be settled
// before its first byte above 127 is fed (else it reads as `cp437`).
int feedDecoder(CharDecoder& decoder, int byte);
// The next waiting result; only while decoder.queued is not 0.
int takeDecoded(CharDecoder& decoder);

// Whether a byte below 128 is itself, with nothing open or waiting: the
// caller may then take plain ASCII without the decoder.
inline bool decoderIdle(const CharDecoder& decoder) {
    return decoder.held == 0 && decoder.queued == 0;
}

// The set `auto` reads an input in, judged on the stretch from its first
// byte above 127 (first; rest the bytes after it, inputEnded whether the
// input ends at restEnd). Only the first kAutoLookahead bytes count.
// UTF-8 when the stretch holds more valid multi-byte sequences than
// invalid bytes (a sequence cut where the stretch ends counts as neither,
// one cut by the input's end is invalid); else `cp437` when it holds a
// run of three or more equal box-drawing bytes (0xB3 to 0xDA), the lines
// of a code page drawing; else `latin1`.
CharSet judgeStretch(int first, const unsigned char* rest, const unsigned char* restEnd,
                     bool inputEnded);
// Makes an `auto` decoder read in the set it was judged to be.
void settleCharSet(CharDecoder& decoder, CharSet set);

// The composed letter of a cell and a mark result, or -1 when the
// repertoire has none (the mark is then dropped).
int combineMark(int cell, int markResult);

// The next result from a source, never kNoResult. Source has int next()
// (a byte or -1 at the end); for `auto` also std::size_t peek(std::size_t
// want), as described above, and const unsigned char* ahead(), where the
// peeked bytes begin.
template <class Source> int readDecoded(CharDecoder& decoder, Source& in) {
    if (decoder.queued != 0) return takeDecoded(decoder);
    for (;;) {
        const int b = in.next();
        if (static_cast<unsigned>(b) < 128 && decoder.held == 0) return b;
        if (b >= 128 && decoder.reading == CharSet::Auto) {
            const std::size_t want = kAutoLookahead - 1;
            const std::size_t n = in.peek(want);
            settleCharSet(decoder, judgeStretch(b, in.ahead(), in.ahead() + n, n < want));
        }
        const int r = feedDecoder(decoder, b);
        if (r != kNoResult) return r;
    }
}

// Whether the bytes are valid UTF-8 throughout.
bool isValidUtf8(std::string_view bytes);

struct DecodeCounts {
    int64_t replacedChars = 0;
    int64_t invalidBytes = 0;
};

// Decodes a whole string into cell codes, marks joined. A cell below 32 in
// the result is a symbol; raw control bytes stay as they were.
std::string decodeText(std::string_view bytes, CharSet set, DecodeCounts* counts = nullptr);
// A file name as headers and reports show it: decoded when the set is
// `utf8` or `auto` and the name is valid UTF-8, else its bytes as they are.
std::string decodeFileName(std::string_view name, CharSet set);
