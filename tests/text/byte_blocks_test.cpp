/*
 * Checks the block-wise byte tests against a plain loop over the same bytes. expectedBits works
 * out the masks for a block, and the test compares them with the answers of the default functions
 * and of those in byte_blocks::portable. Both forms are thus held to one reference, not merely to
 * each other.
 */
#include "text/byte_blocks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using Bytes = std::array<unsigned char, byte_blocks::kBlockBytes>;

// The masks one block should give, a field for each kind of query. All start at zero because
// expectedBits only adds bits.
struct Expected {
    unsigned outsidePrintable = 0; // outside ' '..'~'
    unsigned outsideDigits = 0;    // outside '0'..'9'
    unsigned blanks = 0;
    unsigned tabs = 0;
    unsigned outsideOrParens = 0; // outside ' '..'~', or '(' or ')'
};

Expected expectedBits(const Bytes& bytes) {
    Expected e;
    for (int k = 0; k < byte_blocks::kBlockBytes; ++k) {
        const unsigned b = bytes[static_cast<std::size_t>(k)];
        // Byte k answers in bit k: digits everywhere but a blank at place 3 give blanks = 8 and
        // outsideDigits = 8. The shift needs a block of at most 32 bytes, the usual width of
        // unsigned.
        const unsigned bit = 1u << k;
        if (b < ' ' || b > '~') e.outsidePrintable |= bit;
        if (b < '0' || b > '9') e.outsideDigits |= bit;
        if (b == ' ') e.blanks |= bit;
        if (b == '\t') e.tabs |= bit;
        // Parentheses are printable, so they set a bit here that outsidePrintable lacks.
        if (b < ' ' || b > '~' || b == '(' || b == ')') e.outsideOrParens |= bit;
    }
    return e;
}

// Every byte value in every place of a block, among neighbours that lie at
// the edges of the ranges (where a borrow or a sign would show), in the
// native and the portable form alike.
TEST(ByteBlocks, BitsOfEveryByteInEveryPlace) {
    // 0x7F lies one past '~', 0x80 is the first value with the top bit set, and '(' makes all the
    // surrounding bytes match in outsideOrEqualBits.
    const unsigned char neighbours[] = {' ', '~', '0', '9', '(', 0x7F, 0x80, 0xFF, 0x00};
    for (unsigned char around : neighbours)
        for (int place = 0; place < byte_blocks::kBlockBytes; ++place)
            for (int value = 0; value < 256; ++value) {
                Bytes bytes;
                bytes.fill(around);
                bytes[static_cast<std::size_t>(place)] = static_cast<unsigned char>(value);
                // Names the failing combination, as the same expectations run for 9 * 256 = 2304
                // blocks at each place.
                SCOPED_TRACE(testing::Message() << "byte " << value << " at " << place
                                                << " among " << int{around});
                const Expected e = expectedBits(bytes);
                const auto native = byte_blocks::loadBlock(bytes.data());
                EXPECT_EQ(byte_blocks::outsideBits(native, ' ', '~'), e.outsidePrintable);
                EXPECT_EQ(byte_blocks::outsideBits(native, '0', '9'), e.outsideDigits);
                EXPECT_EQ(byte_blocks::equalBits(native, ' '), e.blanks);
                EXPECT_EQ(byte_blocks::equalBits(native, '\t'), e.tabs);
                EXPECT_EQ(byte_blocks::outsideOrEqualBits(native, ' ', '~', '(', ')'),
                          e.outsideOrParens);
                const auto portable = byte_blocks::portable::loadBlock(bytes.data());
                EXPECT_EQ(byte_blocks::portable::outsideBits(portable, ' ', '~'),
                          e.outsidePrintable);
                EXPECT_EQ(byte_blocks::portable::outsideBits(portable, '0', '9'),
                          e.outsideDigits);
                EXPECT_EQ(byte_blocks::portable::equalBits(portable, ' '), e.blanks);
                EXPECT_EQ(byte_blocks::portable::equalBits(portable, '\t'), e.tabs);
                EXPECT_EQ(byte_blocks::portable::outsideOrEqualBits(portable, ' ', '~', '(', ')'),
                          e.outsideOrParens);
                // EXPECT_EQ lets the test go on, so without this return one fault could repeat its
                // message for thousands of blocks.
                if (testing::Test::HasFailure()) return;
            }
}

} // namespace
