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
// State: constant data (generated). Callers: the PostScript driver, when
// the job shows the whole repertoire.
#pragma once

// True for the codes whose glyphs the font holds: 1 to 31 and 128 to 254.
constexpr bool psGlyphFontHas(int code) {
    return (code >= 1 && code <= 31) || (code >= 128 && code <= 254);
}

// The font's definition, from "%%BeginResource: font SmalltxtGlyphs" to
// "%%EndResource", each line ended by a line feed.
const char* psGlyphFontDefinition();
