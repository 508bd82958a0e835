#include "output/soft_fonts.h"

// Placeholder until the glyph drawings are turned into the stored sets.
const FontSet portraitFontSet = {"p6pt", nullptr, 0};
const FontSet landscapeFontSet = {"l6pt", nullptr, 0};
