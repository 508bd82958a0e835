// A test-side reader of the PCL jobs this program writes: it collects the
// downloaded soft fonts (descriptors, character descriptors, bitmaps), follows
// font selection, cursor positioning, rectangles, form feeds, resets, page
// size and orientation, and renders every page into a 1-bit bitmap at 300
// dpi with the downloaded glyphs. Everything it does not understand is listed in
// `problems`, so a test can assert that a job holds nothing unexpected. That
// includes ink placed before both coordinates were set since the last reset
// or page end, and signed (relative) moves from such an unknown position:
// where the printer's cursor stands then is not the program's to assume.
//
// Pages are rendered in the logical page's coordinates, the x and y that the
// program passes to moveTo, in portrait and in landscape alike; glyphs of a
// landscape font are turned back upright for that.
//
// Callers: the back-end, layout and end-to-end tests, and tests/tools/pcl_render.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/page_bitmap.h"

namespace pcltest {

// The 26-byte font descriptor (format 0), fields in download order.
struct FontDescriptor {
    int size = 0;
    int format = 0;
    int fontType = 0;
    int reserved = 0;
    int baseline = 0;   // dots
    int cellWidth = 0;  // dots
    int cellHeight = 0; // dots
    int orientation = 0;
    int spacing = 0;
    int symbolSet = 0;
    int pitch = 0;  // quarter dots
    int height = 0; // quarter dots
    int xHeight = 0;
    int widthType = 0;
    int style = 0;
    int strokeWeight = 0;
    int typeface = 0;
    std::string raw; // every byte that followed ESC )s#W
};

// The 16-byte character descriptor (format 4).
struct CharDescriptor {
    int format = 0;
    int continuation = 0;
    int size = 0;
    int charClass = 0;
    int orientation = 0;
    int reserved = 0;
    int leftOffset = 0; // dots, signed
    int topOffset = 0;  // dots, signed
    int width = 0;      // dots
    int height = 0;     // dots
    int deltaX = 0;     // quarter dots, signed
};

struct Glyph {
    int code = 0; // the code inside its font (ESC *c#E)
    CharDescriptor descriptor;
    std::vector<uint8_t> bitmap; // rows of (width + 7) / 8 bytes, MSB leftmost
    int rowBytes() const { return (descriptor.width + 7) / 8; }
    // True when the dot at (row, column) of the bitmap is black; false
    // outside the bitmap.
    bool dot(int row, int column) const;
    // The bitmap as rows of '#' and '.', one line per row.
    std::string drawing() const;
};

struct Font {
    int id = 0;
    FontDescriptor descriptor;
    std::vector<Glyph> glyphs; // in download order
    bool permanent = false;    // ESC *c5F was sent for it
    const Glyph* glyph(int code) const;
};

// A landscape glyph (stored a quarter turn counter-clockwise) turned back
// upright, with the portrait metrics it was derived from.
Glyph turnUpright(const Glyph& landscape);

// The character code the program printed, from a font and a code inside it
// (the inverse of putGlyph's table); -1 for a pair no code maps to.
int programCode(int fontId, int fontCode);

// One printed glyph: the cursor it stood on, before the advance.
struct GlyphMark {
    int fontId = 0;
    int code = 0;      // the byte sent
    int character = 0; // programCode(fontId, code)
    int x = 0;
    int y = 0;
};

// One filled rectangle: upper left corner and size in dots.
struct RuleMark {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

enum class PageEnd { FormFeed, Reset, EndOfJob };

struct Page {
    bool landscape = false;
    PageEnd endedBy = PageEnd::FormFeed;
    std::vector<GlyphMark> glyphs;
    std::vector<RuleMark> rules;
    PageBitmap bitmap; // blank unless the job was decoded with rendering
    // The characters printed on baseline y, in order of x (blanks are not
    // printed, so they do not appear).
    std::string textOnBaseline(int y) const;
};

struct DecodeOptions {
    bool render = true; // false: structure only, no bitmaps drawn
};

struct PclJob {
    std::vector<Font> fonts; // in download order, every definition kept
    std::vector<Page> pages;
    // The job-level commands in order: "reset", "page size 2", "font 147"
    // (a font ID assigned), "descriptor 147", "permanent 147",
    // "orientation 1", "select 147", "form feed", "sides 1" (ESC &l1S),
    // "copies 2" (ESC &l2X).
    std::vector<std::string> events;
    // Everything not understood or not sound, each with its byte offset.
    std::vector<std::string> problems;
    // The font that the job downloaded under an ID last; nullptr if none.
    const Font* font(int id) const;
};

PclJob decodePcl(std::string_view bytes, DecodeOptions options = {});

namespace detail {
class Decoder;
}

// The decoding of a job's first bytes, kept for decoding many jobs that
// begin with the same bytes (every PCL job opens with the same font
// download): decode gives what decodePcl gives, without decoding those
// bytes again.
class PclPrefixDecoder {
  public:
    // Decodes bytes up to end; kept only when a command ends exactly there.
    PclPrefixDecoder(std::string_view bytes, std::size_t end, DecodeOptions options = {});
    ~PclPrefixDecoder();
    PclPrefixDecoder(const PclPrefixDecoder&) = delete;
    PclPrefixDecoder& operator=(const PclPrefixDecoder&) = delete;
    // decodePcl(bytes, options), from the kept state when bytes begin with
    // the prefix.
    PclJob decode(std::string_view bytes) const;
    // decode(bytes).problems, without building the rest of the job.
    std::vector<std::string> problems(std::string_view bytes) const;

  private:
    DecodeOptions options_;
    std::string prefix_;
    std::unique_ptr<detail::Decoder> state_;
};

} // namespace pcltest
