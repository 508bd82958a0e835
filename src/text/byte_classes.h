// What each input byte does in a text line: a cell (with the byte it shows
// and its width), a blank, a line end, a tab, a backspace, the end. One
// table per combination of device, spacing and ctrlZEndsFile, built at
// compile time, so the reader classifies a byte with one lookup.
//
// State: none. Callers: the line reader.
#pragma once

#include <array>
#include <cstdint>

#include "fonts/prop_widths.h"

namespace byte_classes {

constexpr int kTab = 9;
constexpr int kLF = 10;
constexpr int kFF = 12;
constexpr int kCR = 13;
constexpr int kCtrlZ = 26;
constexpr int kBlank = 32;
constexpr int kDel = 127;

} // namespace byte_classes

// What a byte does in a text line. The two kinds that add a cell come
// first, so one comparison finds them.
enum ByteKind : uint8_t {
    kAppendOrStrike, // printable: a new cell, or typed over one after backspaces
    kAppendBlank,    // 32 and every byte the driver cannot show
    kLineFeed,
    kReturn,
    kFormFeed,
    kTabulator,
    kBackspace,  // BS and DEL
    kEndOfInput, // the input's end, and Ctrl-Z while ctrlZEndsFile is set
    kSkipped,    // NUL, which never reaches a line
    // Decoded input only: a mark that joins the cell typed last (its cell
    // field holds the mark's offset from U+0300).
    kCombiningMark,
};

struct ByteClass {
    ByteKind kind;
    uint8_t cell;  // the byte its cell holds
    uint8_t width; // of its cell [dots]
    uint8_t unused = 0;
};

// Whether a device shows a byte: PCL every byte; PostScript 33 to 126,
// and with fixed spacing also 127 to 175 and 225.
constexpr bool printableFor(int code, bool ps, bool proportional) {
    if (!ps) return true;
    if (code >= 33 && code <= 126) return true;
    if (proportional) return false;
    return (code >= 127 && code <= 175) || code == 225;
}

constexpr ByteClass classifyByte(int code, bool ps, bool proportional, bool ctrlZEnds) {
    using namespace byte_classes;
    switch (code) {
    case kLF:
        return {kLineFeed, 0, 0};
    case kCR:
        return {kReturn, 0, 0};
    case kFF:
        return {kFormFeed, 0, 0};
    case kTab:
        return {kTabulator, 0, 0};
    case 8:
    case kDel:
        return {kBackspace, 0, 0};
    default:
        break;
    }
    if (code == 0) return {kSkipped, 0, 0};
    if (code < 0 || (code == kCtrlZ && ctrlZEnds)) return {kEndOfInput, 0, 0};
    if (code == kBlank || !printableFor(code, ps, proportional))
        return {kAppendBlank, kBlank, static_cast<uint8_t>(cellWidth(kBlank, proportional))};
    return {kAppendOrStrike, static_cast<uint8_t>(code),
            static_cast<uint8_t>(cellWidth(code, proportional))};
}

// Indexed by byte + 1: entry 0 is the end of the input (-1).
using ClassTable = std::array<ByteClass, 257>;

constexpr std::array<ClassTable, 8> buildClassTables() {
    std::array<ClassTable, 8> tables{};
    for (int variant = 0; variant < 8; ++variant)
        for (int code = -1; code < 256; ++code)
            tables[variant][code + 1] =
                classifyByte(code, (variant & 1) != 0, (variant & 2) != 0, (variant & 4) != 0);
    return tables;
}

inline constexpr std::array<ClassTable, 8> kClassTables = buildClassTables();

// For runs of cells: the byte each input byte puts into its cell, or 0 for
// a byte that does not simply add a cell. A cell never holds 0.
using RunTable = std::array<uint8_t, 256>;

constexpr std::array<RunTable, 8> buildRunTables() {
    std::array<RunTable, 8> tables{};
    for (int variant = 0; variant < 8; ++variant)
        for (int code = 0; code < 256; ++code) {
            const ByteClass c = kClassTables[variant][code + 1];
            tables[variant][code] = c.kind <= kAppendBlank ? c.cell : 0;
        }
    return tables;
}

inline constexpr std::array<RunTable, 8> kRunTables = buildRunTables();

// Every table keeps the bytes 32 to 126 as they are, so the reader may copy
// eight of them at once when a word holds nothing else.
constexpr bool plainAsciiKeptEverywhere() {
    for (const RunTable& table : kRunTables)
        for (int code = 32; code <= 126; ++code)
            if (table[code] != code) return false;
    return true;
}
static_assert(plainAsciiKeptEverywhere());

// Whether each of the eight bytes of a word lies in 32 to 126.
constexpr bool allPlainAscii(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101;
    constexpr uint64_t kHighs = 0x8080808080808080;
    const uint64_t below32 = (word - kOnes * 32) & ~word;     // high bit: a byte below 32
    const uint64_t above126 = (word + kOnes * (127 - 126)) | word; // high bit: above 126
    return ((below32 | above126) & kHighs) == 0;
}

// For the dropped rest of a cut line: which bytes end it, which count
// (all but NUL, which is skipped) and which are more than blanks and tabs.
constexpr uint8_t kRestCounts = 1;
constexpr uint8_t kRestNonBlank = 2;
constexpr uint8_t kRestEnds = 4;

constexpr std::array<uint8_t, 256> buildRestTable() {
    using namespace byte_classes;
    std::array<uint8_t, 256> table{};
    for (int code = 1; code < 256; ++code) {
        if (code == kLF || code == kCR || code == kFF)
            table[code] = kRestEnds;
        else if (code == kBlank || code == kTab)
            table[code] = kRestCounts;
        else
            table[code] = kRestCounts | kRestNonBlank;
    }
    return table;
}

inline constexpr std::array<uint8_t, 256> kRestBytes = buildRestTable();

constexpr int tableVariant(bool ps, bool proportional, bool ctrlZEnds) {
    return (ps ? 1 : 0) | (proportional ? 2 : 0) | (ctrlZEnds ? 4 : 0);
}
