// The width of a character cell in dots, and the advance widths of the
// proportional font (ID 148) for the codes 33 to 126. The line reader
// measures, the line renderer places and the fonts' own delta X advance by
// these same values, so they agree dot for dot. Smallest 6, largest 25.
#pragma once

#include <cstdint>

inline constexpr uint8_t kPropWidths[94] = {
    8,  8,  19, 14, 21, 17, 6,  8,  8,  13, 13, 7,  13, 7,  13, 14, // 33 to 48
    14, 14, 14, 14, 14, 14, 14, 14, 14, 7,  7,  21, 13, 21, 13, 25, // 49 to 64
    16, 17, 18, 18, 16, 15, 19, 18, 6,  13, 16, 13, 21, 18, 19, 16, // 65 to 80
    19, 17, 16, 14, 18, 15, 23, 15, 16, 16, 9,  13, 9,  14, 14, 6,  // 81 to 96
    14, 15, 13, 15, 14, 7,  15, 15, 6,  6,  12, 6,  22, 15, 15, 15, // 97 to 112
    15, 8,  12, 7,  15, 11, 17, 13, 13, 12, 14, 14, 14, 13,         // 113 to 126
};

// The advance of a code from 33 to 126.
constexpr int propWidths(int code) { return kPropWidths[code - 33]; }

constexpr int kFixedCellWidth = 13; // every cell with fixed spacing [dots]
constexpr int kPropBlankWidth = 7;  // a blank with proportional spacing [dots]

// The width of the cell that holds a code: 13 dots with fixed spacing; with
// proportional spacing 7 for a blank, the code's advance for 33 to 126, and
// 13 for any other code.
constexpr int cellWidth(int code, bool proportional) {
    if (!proportional) return kFixedCellWidth;
    if (code == 32) return kPropBlankWidth;
    if (code >= 33 && code <= 126) return propWidths(code);
    return kFixedCellWidth;
}
