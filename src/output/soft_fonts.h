// The soft fonts: the two stored font sets (portrait "p6pt", landscape
// "l6pt"), each a finished stream of PCL soft-font download commands for the
// four fonts 147, 149, 150 and 148, and their download with progress.
//
// State: none; the sets are constant data built from the glyph drawings in
// fonts/. Callers: the PCL driver's beginJob.
#pragma once

#include <cstddef>

struct FontSet {
    const char* name;
    const unsigned char* bytes;
    std::size_t length;
};

extern const FontSet portraitFontSet;  // "p6pt"
extern const FontSet landscapeFontSet; // "l6pt"

// Sends the set's bytes with the progress display of the verbosity.
void downloadFontSet(const FontSet& set);
// Sends the portrait set, or the landscape set when orientation is 'l'.
void downloadFonts();
