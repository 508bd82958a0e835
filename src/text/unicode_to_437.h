// What the code page 437 repertoire offers each Unicode character: a cell,
// nothing (the character is dropped), two cells (wide characters), or a
// composed letter for a base letter and a combining mark. The data are
// generated (text/unicode_to_437.cpp, made by tools/unicode_to_437/); the
// character decoder looks them up.
//
// State: none. Callers: the character decoder.
#pragma once

#include <cstdint>
#include <span>

struct CodePointCell {
    char32_t codePoint;
    uint8_t cell; // the code page code that shows it (32 for a blank)
};

struct CodePointRange {
    char32_t first;
    char32_t last; // inclusive
};

struct Composition {
    char base;     // an ASCII letter
    char32_t mark; // a combining mark, U+0300 to U+036F
    uint8_t cell;  // the composed letter's code
};

// Code points from 128 on that have a cell, ascending; the others print as
// the replacement glyph unless they are dropped or wide.
std::span<const CodePointCell> codePointCells();
// Combining marks and format characters (zero-width spaces and joiners,
// direction marks, the byte-order mark, variation selectors), ascending.
std::span<const CodePointRange> droppedCodePoints();
// East Asian wide and fullwidth characters and emoji, ascending.
std::span<const CodePointRange> wideCodePoints();
// The code page's composed letters, ascending by base letter, then mark.
std::span<const Composition> compositions();
