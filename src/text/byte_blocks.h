// Sixteen bytes at a time: the bits of the bytes of a block that lie
// outside a range of ASCII codes or equal one byte, bit k for byte k. One
// compare and one gathering of bits per block where eight-byte words need a
// dozen operations and a multiply: the reader's plain runs, the PCL line's
// blanks and the PostScript string's escapes are found this way. Without
// SSE2 (or built with SMALLTXT_PORTABLE_BLOCKS, which CI does to test it)
// the portable form, two words, stands in.
//
// State: none. Callers: the line reader, the PCL and PostScript drivers.
#pragma once

#include <cstdint>

#include "text/byte_words.h"

#if defined(__SSE2__) && !defined(SMALLTXT_PORTABLE_BLOCKS)
#include <emmintrin.h>
#endif

namespace byte_blocks {

constexpr int kBlockBytes = 16;

namespace portable {

struct Block {
    uint64_t low;
    uint64_t high;
};

inline Block loadBlock(const void* p) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    return {byte_words::loadWord(bytes), byte_words::loadWord(bytes + 8)};
}

inline void storeBlock(void* p, Block block) {
    auto* bytes = static_cast<unsigned char*>(p);
    byte_words::storeWord(bytes, block.low);
    byte_words::storeWord(bytes + 8, block.high);
}

inline unsigned outsideBits(Block block, char first, char last) {
    const auto bits = [first, last](uint64_t word) {
        const uint64_t inside = byte_words::insideMarksExact(
            word, static_cast<unsigned char>(first), static_cast<unsigned char>(last));
        return byte_words::gatherMarks(inside ^ byte_words::kHighs);
    };
    return bits(block.low) | bits(block.high) << 8;
}

inline unsigned equalBits(Block block, char b) {
    const auto c = static_cast<unsigned char>(b);
    return byte_words::gatherMarks(byte_words::equalMarksExact(block.low, c)) |
           byte_words::gatherMarks(byte_words::equalMarksExact(block.high, c)) << 8;
}

// Bytes outside first..last or equal to any of the others.
template <class... Bytes>
inline unsigned outsideOrEqualBits(Block block, char first, char last, Bytes... bytes) {
    return (outsideBits(block, first, last) | ... | equalBits(block, bytes));
}

} // namespace portable

#if defined(__SSE2__) && !defined(SMALLTXT_PORTABLE_BLOCKS)

using Block = __m128i;

// The sixteen bytes at p.
inline Block loadBlock(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

inline void storeBlock(void* p, Block block) {
    _mm_storeu_si128(static_cast<__m128i*>(p), block);
}

// Bytes outside first..last (1 <= first <= last <= 127). The compares are
// signed, so every byte above 127 counts as below first.
inline unsigned outsideBits(Block block, char first, char last) {
    const __m128i below = _mm_cmplt_epi8(block, _mm_set1_epi8(first));
    const __m128i above = _mm_cmpgt_epi8(block, _mm_set1_epi8(last));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(below, above)));
}

inline unsigned equalBits(Block block, char b) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(b))));
}

// Bytes outside first..last or equal to any of the others: the compares
// joined before one gathering of bits.
template <class... Bytes>
inline unsigned outsideOrEqualBits(Block block, char first, char last, Bytes... bytes) {
    const __m128i outside = _mm_or_si128(_mm_cmplt_epi8(block, _mm_set1_epi8(first)),
                                         _mm_cmpgt_epi8(block, _mm_set1_epi8(last)));
    const __m128i any =
        (outside | ... | _mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(bytes))));
    return static_cast<unsigned>(_mm_movemask_epi8(any));
}

#else

using portable::Block;
using portable::equalBits;
using portable::loadBlock;
using portable::outsideBits;
using portable::outsideOrEqualBits;
using portable::storeBlock;

#endif

} // namespace byte_blocks
