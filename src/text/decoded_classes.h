// What each result of the character decoder does in a text line, as one
// table per device kind, spacing and ctrlZEndsFile: the raw bytes below 128 as
// their byte classes say, the literal cells (kLiteral + code) as cells that
// never act as controls (a blank where the device cannot show the code),
// the combining marks as marks. The run tables end a run at every byte
// above 127: those bytes go through the decoder.
//
// State: none. Callers: the line reader, for an input read through the
// decoder.
#pragma once

#include <array>

#include "text/byte_classes.h"
#include "text/char_decoder.h"

// The highest mark result the decoder gives: U+036F.
constexpr int kLastMarkResult = kMark + 0x6F;

// Indexed by result + 1: entry 0 is the end of the input.
using DecodedClassTable = std::array<ByteClass, kLastMarkResult + 2>;

constexpr ByteClass classifyResult(int result, bool ps, bool proportional, bool ctrlZEnds) {
    if (result >= kMark) return {kCombiningMark, static_cast<uint8_t>(result - kMark), 0};
    if (result >= kLiteral) {
        const int code = result - kLiteral;
        if (code == byte_classes::kBlank || code == 0 || !printableFor(code, ps, proportional))
            return {kAppendBlank, byte_classes::kBlank,
                    static_cast<uint8_t>(cellWidth(byte_classes::kBlank, proportional))};
        return {kAppendOrStrike, static_cast<uint8_t>(code),
                static_cast<uint8_t>(cellWidth(code, proportional))};
    }
    // A raw byte above 127 never comes out of a decoding reader.
    if (result >= 128) return {kSkipped, 0, 0};
    return classifyByte(result, ps, proportional, ctrlZEnds);
}

// Indexed like the byte tables, by tableVariant.
constexpr std::array<DecodedClassTable, 8> buildDecodedClassTables() {
    std::array<DecodedClassTable, 8> tables{};
    for (int variant = 0; variant < 8; ++variant)
        for (int result = -1; result <= kLastMarkResult; ++result)
            tables[variant][result + 1] =
                classifyResult(result, (variant & 1) != 0, (variant & 2) != 0, (variant & 4) != 0);
    return tables;
}

inline constexpr std::array<DecodedClassTable, 8> kDecodedClassTables = buildDecodedClassTables();

// The run tables of the byte reader, without the bytes above 127.
constexpr std::array<RunTable, 8> buildDecodedRunTables() {
    std::array<RunTable, 8> tables{};
    for (int variant = 0; variant < 8; ++variant) {
        tables[variant] = kRunTables[variant];
        for (int code = 128; code < 256; ++code)
            tables[variant][code] = 0;
    }
    return tables;
}

inline constexpr std::array<RunTable, 8> kDecodedRunTables = buildDecodedRunTables();
