// The usage text: shown by direct console output, paged on a terminal with
// the "more" prompt. It is stored as the plain text (src/run/usage.txt)
// combined byte by byte with the text keystream, generated at build time by
// tools/scramble_text; each byte is unscrambled only as it is shown. The
// mark @ in it shows the paper in use.
//
// State: constant data. Callers: the option parser (the word "h"), the
// program run (--help, --version).
#pragma once

#include <cstddef>

extern const unsigned char kStoredUsageText[];
extern const std::size_t kStoredUsageTextSize;

// Shows the usage text a screenful at a time while direct console output
// reaches a terminal (its height less the prompt's row; 20 lines when it
// does not tell); Esc, "n" or "q" at the prompt stop the display.
void showUsageText();

// Shows the name, the version and the licence line, by direct console
// output.
void showVersionText();
