// Ready decimal forms of the numbers jobs send most (coordinates, lengths,
// font IDs, counts), built at compile time: a number in the table is
// written with two small copies instead of a conversion. PostScript's moves
// also find their coordinates ready right-aligned in fields of four.
//
// State: none. Callers: the output channel's number writer.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace decimal_digits {

constexpr long kFirst = -1024;
constexpr long kLast = 9999;

// The form in a fixed slot, so that it is copied with one fixed-size copy.
struct Slot {
    char text[7];
    uint8_t length;
};
static_assert(sizeof(Slot) == 8);

constexpr Slot formOf(long value) {
    Slot slot{};
    char reversed[7]{};
    int n = 0;
    long rest = value < 0 ? -value : value;
    do {
        reversed[n++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0) slot.text[slot.length++] = '-';
    while (n > 0)
        slot.text[slot.length++] = reversed[--n];
    return slot;
}

constexpr std::array<Slot, kLast - kFirst + 1> buildSlots() {
    std::array<Slot, kLast - kFirst + 1> slots{};
    for (long value = kFirst; value <= kLast; ++value)
        slots[value - kFirst] = formOf(value);
    return slots;
}

inline constexpr std::array<Slot, kLast - kFirst + 1> kSlots = buildSlots();

constexpr bool inTable(long value) {
    return value >= kFirst && value <= kLast;
}

// Writes the form of a value in the table at out, which has room for
// sizeof(Slot) bytes; returns the end of the form.
inline unsigned char* putDigits(unsigned char* out, long value) {
    const Slot& slot = kSlots[static_cast<std::size_t>(value - kFirst)];
    std::memcpy(out, slot.text, sizeof slot.text);
    return out + slot.length;
}

// The numbers that fill at most a field of four, each right-aligned in one
// padded with blanks: a PostScript move's coordinates.
constexpr long kFirstField4 = -999;
constexpr long kLastField4 = 9999;

constexpr std::array<std::array<char, 4>, kLastField4 - kFirstField4 + 1> buildFields4() {
    std::array<std::array<char, 4>, kLastField4 - kFirstField4 + 1> fields{};
    for (long value = kFirstField4; value <= kLastField4; ++value) {
        const Slot form = formOf(value);
        std::array<char, 4>& field = fields[value - kFirstField4];
        const int pad = 4 - form.length;
        for (int i = 0; i < 4; ++i)
            field[i] = i < pad ? ' ' : form.text[i - pad];
    }
    return fields;
}

inline constexpr std::array<std::array<char, 4>, kLastField4 - kFirstField4 + 1> kFields4 =
    buildFields4();

constexpr bool fitsField4(long value) {
    return value >= kFirstField4 && value <= kLastField4;
}

// Writes the field of a value that fits at out (four bytes); the end of it.
inline unsigned char* putField4(unsigned char* out, long value) {
    std::memcpy(out, kFields4[static_cast<std::size_t>(value - kFirstField4)].data(), 4);
    return out + 4;
}

} // namespace decimal_digits
