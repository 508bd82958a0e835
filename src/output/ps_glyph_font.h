// The PostScript font of the glyphs that the resident fonts lack: box
// drawing, shades, blocks, Greek, mathematical signs and the symbols of the
// control codes. SmalltxtGlyphs is a Type 3 font made at build time from the
// drawings of the soft fonts 149 and 150 (tools/fontpack/psglyphs): each
// glyph is its drawing as an image mask, with the soft font's advance of 13
// dots, so that the PostScript page shows the dots of the PCL page and box
// drawing joins across cells and lines.
//
// The font is encoded by the code page's codes: a run of such cells is shown
// with the line's own bytes (octal escapes, as every text run writes them).
// Its unit is one dot, so after the setup's "0.24 0.24 scale" it is used at
// size 1: "/SmalltxtGlyphs findfont setfont". The definition is a resource
// section for the prolog (before "%%EndProlog"); it defines the font with
// definefont and adds no name to the prolog's dictionary, so pages only
// select it and keep standing alone.
//
// The same drawings are also given as data, for a device that builds the
// font in a language of its own (the PDF device's Type 3 font).
//
// State: constant data (generated). Callers: the PostScript driver, when
// the job shows the whole repertoire; the PDF device.
#pragma once

#include <cstdint>
#include <span>

// True for the codes whose glyphs the font holds: 1 to 31 and 128 to 254.
constexpr bool psGlyphFontHas(int code) {
    return (code >= 1 && code <= 31) || (code >= 128 && code <= 254);
}

// The font's definition, from "%%BeginResource: font SmalltxtGlyphs" to
// "%%EndResource", each line ended by a line feed.
const char* psGlyphFontDefinition();

// One glyph of the font: its drawing, which the definition shows as an
// image mask.
struct GlyphDrawing {
    int16_t code;     // the code page code
    int16_t advance;  // [dots]
    int16_t width;    // of the bitmap [dots]
    int16_t height;   // rows of the bitmap
    int16_t left;     // from the cursor to the bitmap's left edge [dots]
    int16_t top;      // from the baseline up to the first row [dots]
    // The rows, top first, each (width + 7) / 8 bytes, ink = 1, the leftmost
    // dot in the high bit.
    const uint8_t* bits;
};

// The glyphs of the definition, ascending by code.
std::span<const GlyphDrawing> psGlyphFontDrawings();
