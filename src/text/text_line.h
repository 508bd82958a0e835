// The line buffers that the line reader fills and the renderer draws, and
// the reader's result codes.
#pragma once

#include <cstdint>

constexpr int kTextLineCells = 512;          // cells of a TextLine at most
constexpr int kTextLineStorage = 513;        // the cells and a terminating zero
constexpr int kTextLineReadable = 520;       // and room for a word read past the last cell
constexpr int kOverstrikeLimit = 511;        // entries of an OverstrikeList at most
constexpr int kOverstrikeCharsStorage = 512; // its characters and a terminating zero

// One output line: its cells (a byte each, blank 32), then a zero. A dump
// line is one too. The reader also leaves the count of cells, so that the
// renderer need not look for the zero.
struct TextLine {
    char text[kTextLineReadable]; // cells used up to kTextLineStorage
    int length = 0; // cells before the zero

    bool empty() const { return text[0] == '\0'; }
};

// The characters typed over cells already filled, in the order read: entry
// i is overstrikeChars[i] on the cell overstrikeCells[i] (1-based). The
// characters end with a zero; an empty list is a single zero.
struct OverstrikeList {
    char overstrikeChars[kOverstrikeCharsStorage];
    int16_t overstrikeCells[kOverstrikeLimit];

    bool empty() const { return overstrikeChars[0] == '\0'; }
};

// Result codes of readLine.
constexpr int16_t kLineFeedEnd = 10;     // an ordinary line end (LF or CR, or a wrap)
constexpr int16_t kCarriageReturnEnd = 13; // a cut line whose dropped rest ended with CR
constexpr int16_t kFormFeedEnd = 12;     // the line ended with a form feed
constexpr int16_t kInputEnded = -1;      // the input has ended with this line
