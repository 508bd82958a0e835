// The IDs of the four soft fonts: the PCL driver selects them, the
// PostScript driver takes them as its font choice, and tools/fontpack
// writes them into the stored sets, so all three name the same fonts.
#pragma once

#include <cstdint>

constexpr int16_t fixedFont = 147; // printable ASCII, fixed pitch
constexpr int16_t propFont = 148;  // printable ASCII, proportionally spaced
constexpr int16_t upperFont = 149; // code page 437, 128 to 221
constexpr int16_t extraFont = 150; // code page 437, 222 to 254; symbols of 1 to 31
