// Eight bytes at a time: how many bytes at the start of a 64-bit word lie
// in a range of ASCII codes, the exact marks of the bytes of a word that
// are one byte or lie in a range, and the loads of a text's last few bytes.
// Scans of plain text (the reader, the drivers' glyph and string runs)
// take runs this way instead of byte by byte.
//
// State: none. Callers: the line reader, the PCL and PostScript drivers.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace byte_words {

constexpr uint64_t kOnes = 0x0101010101010101;
constexpr uint64_t kHighs = 0x8080808080808080;

// The high bit of each byte of the word that lies outside first..last
// (1 <= first <= last <= 127). Borrows and carries only run towards higher
// bytes, from a byte that is itself marked, so the lowest mark is exact;
// marks above it may not be.
constexpr uint64_t outsideMarks(uint64_t word, unsigned first, unsigned last) {
    const uint64_t below = (word - kOnes * first) & ~word;
    const uint64_t above = (word + kOnes * (127 - last)) | word;
    return (below | above) & kHighs;
}

// The high bit of each byte of the word equal to b; the lowest mark is
// exact, as above.
constexpr uint64_t equalMarks(uint64_t word, unsigned char b) {
    const uint64_t x = word ^ (kOnes * b);
    return (x - kOnes) & ~x & kHighs;
}

// The eight bytes at p as a word whose lowest byte is p[0].
inline uint64_t loadWord(const void* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    if constexpr (std::endian::native != std::endian::little) {
        const auto* bytes = static_cast<const unsigned char*>(p);
        word = 0;
        for (int i = 7; i >= 0; --i)
            word = word << 8 | bytes[i];
    }
    return word;
}

// The count bytes at p (0 to 8) as a word like loadWord's, zero above them;
// no byte past them is read. Two overlapping loads, so that a line's last
// few bytes need no loop.
inline uint64_t loadPartial(const void* p, int count) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    if (count >= 4) {
        const auto half = [](const unsigned char* q) {
            return uint64_t{q[0]} | uint64_t{q[1]} << 8 | uint64_t{q[2]} << 16 |
                   uint64_t{q[3]} << 24;
        };
        return half(bytes) | half(bytes + count - 4) << (8 * (count - 4));
    }
    if (count == 0) return 0;
    return uint64_t{bytes[0]} | uint64_t{bytes[count / 2]} << (8 * (count / 2)) |
           uint64_t{bytes[count - 1]} << (8 * (count - 1));
}

// Stores a word (as loadWord gives it) as the eight bytes at p.
inline void storeWord(void* p, uint64_t word) {
    if constexpr (std::endian::native != std::endian::little) {
        auto* bytes = static_cast<unsigned char*>(p);
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<unsigned char>(word >> (8 * i));
        return;
    }
    std::memcpy(p, &word, 8);
}

// The high bit of each byte of the word that lies in first..last
// (first <= last <= 127), exact for every byte: no sum crosses into the
// next byte. Walks over every mark of a word need these.
constexpr uint64_t insideMarksExact(uint64_t word, unsigned first, unsigned last) {
    constexpr uint64_t kLows = ~kHighs;
    const uint64_t low7 = word & kLows;
    const uint64_t atLeastFirst = low7 + kOnes * (128 - first);
    const uint64_t aboveLast = low7 + kOnes * (127 - last);
    return atLeastFirst & ~aboveLast & ~word & kHighs;
}

// The high bit of each byte of the word equal to b, exact for every byte.
constexpr uint64_t equalMarksExact(uint64_t word, unsigned char b) {
    constexpr uint64_t kLows = ~kHighs;
    const uint64_t x = word ^ (kOnes * b);
    return ~(((x & kLows) + kLows) | x) & kHighs;
}

// The high bit of each byte of a word of marks (as loadWord gives them)
// gathered into bit k for byte k: the marks of eight cells as bits.
inline unsigned gatherMarks(uint64_t marks) {
    return static_cast<unsigned>(((marks >> 7) * 0x0102040810204080) >> 56);
}

// How many bytes at the start of a word (as loadWord gives it) come before
// the lowest mark (0 to 8).
inline int unmarkedBytes(uint64_t marks) {
    return std::countr_zero(marks) / 8;
}

// How many bytes at the start of the eight at p lie in first..last (0 to 8).
inline int leadingInRange(const void* p, unsigned first, unsigned last) {
    return unmarkedBytes(outsideMarks(loadWord(p), first, last));
}

} // namespace byte_words
