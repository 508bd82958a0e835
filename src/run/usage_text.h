// The usage text as stored: the plain text (src/run/usage.txt) combined
// byte by byte with the text keystream, generated at build time by
// tools/scramble_text. Each byte is unscrambled only as it is shown.
//
// State: constant data. Callers: showUsageText.
#pragma once

#include <cstddef>

extern const unsigned char kStoredUsageText[];
extern const std::size_t kStoredUsageTextSize;
