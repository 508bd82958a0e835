// The word test of the reader's fast path: any byte outside 32 to 126, at
// any place in the word, keeps the word from being copied whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "text/byte_classes.h"

namespace {

uint64_t wordWith(unsigned char byte, int place) {
    unsigned char bytes[8];
    std::memset(bytes, 'a', sizeof bytes);
    bytes[place] = byte;
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

TEST(AllPlainAscii, TrueExactlyWhenEveryByteLiesIn32To126) {
    for (int place = 0; place < 8; ++place) {
        for (int byte = 0; byte < 256; ++byte) {
            SCOPED_TRACE(testing::Message() << "byte " << byte << " at " << place);
            EXPECT_EQ(allPlainAscii(wordWith(static_cast<unsigned char>(byte), place)),
                      byte >= 32 && byte <= 126);
        }
    }
    // Neighbours that borrow or carry do not hide each other.
    EXPECT_FALSE(allPlainAscii(0x7f20202020202000));
    EXPECT_FALSE(allPlainAscii(0x20202020202020ff));
    EXPECT_TRUE(allPlainAscii(0x7e7e7e7e20202020));
}

} // namespace
