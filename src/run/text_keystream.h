// The keystream that scrambles the stored usage text: a linear congruential
// generator on a 32-bit state, followed by a 16-entry shuffle table (the
// Bays-Durham shuffle), which yields one byte per call.
//
// State: each TextKeystream object holds its own generator; constructing
// one (or calling restart) starts it from the fixed seed, so every display
// unscrambles with the same sequence.
// Callers: the usage text display, and the build tool that stores the text.
#pragma once

#include <cstdint>

class TextKeystream {
public:
    TextKeystream() { restart(); }
    // Starts again from the fixed seed and refills the shuffle table.
    void restart();
    // The next byte of the sequence, 0 to 255.
    std::uint8_t next();

private:
    std::uint32_t advance();
    std::uint32_t state_ = 0;
    std::uint32_t output_ = 0; // y, the last value taken from the table
    std::uint32_t table_[16] = {};
};
