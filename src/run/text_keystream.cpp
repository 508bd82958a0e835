#include "run/text_keystream.h"

namespace {

// state' = (a * state + c) mod M, with M = 2^32 (full period for this a, c).
constexpr std::uint64_t kModulus = std::uint64_t{1} << 32;
constexpr std::uint32_t kMultiplier = 1664525u;
constexpr std::uint32_t kIncrement = 1013904223u;
constexpr std::uint32_t kSeed = 0x2f6b1d37u;
constexpr int kTableSize = 16;

} // namespace

std::uint32_t TextKeystream::advance() {
    // Unsigned 32-bit arithmetic is exactly the reduction mod 2^32.
    state_ = kMultiplier * state_ + kIncrement;
    return state_;
}

void TextKeystream::restart() {
    state_ = kSeed;
    for (std::uint32_t& entry : table_) entry = advance();
    output_ = advance();
}

std::uint8_t TextKeystream::next() {
    std::uint64_t index = std::uint64_t{output_} * kTableSize / kModulus;
    if (index > kTableSize - 1) index = kTableSize - 1;
    output_ = table_[index];
    table_[index] = advance();
    return static_cast<std::uint8_t>(std::uint64_t{output_} * 256 / kModulus);
}
