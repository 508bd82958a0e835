// The PDF device: one PDF 1.7 document, written as it goes, whose pages
// show the marks of the PostScript device's pages at the same places. The
// unit of every page is the dot (1/300 inch), its MediaBox the paper in
// points; a landscape page carries the PostScript page's turn and a /Rotate
// that shows it upright. Text is shown in the standard Helvetica and
// Courier-Bold (not embedded, re-encoded as the PostScript prolog re-encodes
// them, advancing by the widths the layout measures with) and, for the
// codes those lack, in a Type 3 font drawn from the soft fonts' drawings;
// every font maps its codes back to Unicode. Each page's content is
// gathered, compressed on its own and sent at the page's end; the objects
// that name all pages (the page tree, the outline, the labels) and the
// cross-reference table follow at the job's end.
//
// Object numbers: the catalog, the page tree and the document's shared
// objects (fonts, glyph procedures, maps) come first, in a fixed count;
// page i (from 0) is the two objects after them numbered 2i and 2i + 1 (the
// page and its content), so the page tree names its pages from their count
// alone; the outline follows the last page.
//
// State: the document being written (offsets of the objects, the open
// page's content, the files and labels the end names), reset by beginJob.
// Callers: the device operations; tests through this interface.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "output/device.h"

// The device: -Mpdf.
extern const Device pdfDevice;

namespace pdf {

// The document's own start: what beginJob writes from.
struct JobStart {
    const Paper* paper = nullptr; // the sheet (MediaBox)
    bool landscape = false;
    // The geometry the PostScript device draws with: every y is flipped
    // against pageTop; a landscape page is moved by landscapeShift along
    // the sheet's foot and turned a quarter counter-clockwise [dots].
    int pageTop = 0;
    int landscapeShift = 0;
    std::string title;        // the first file's name, or "stdin"
    int64_t creationTime = 0; // seconds since 1970-01-01 UTC
    // Codes that the resident fonts do not show come from the glyph font
    // (the whole repertoire, -C).
    bool glyphFont = false;
    // What the job asks of the printer, as the print dialog's presets
    // (ViewerPreferences): both sides, turning on the long or the short
    // edge, and copies (0: none asked).
    enum class Sides { one, longEdge, shortEdge } sides = Sides::one;
    int copies = 0;
};

// Writes the header and the shared objects; no page is open. The output
// channel must take the bytes as they are (no text mode), since the
// cross-reference table counts them.
void beginJob(const JobStart& job);
// Opens a page labelled by its own number (the page range's number).
void beginPage(int32_t pageNumber);
// Compresses the page's content and writes the page.
void endPage();

// The font of the lines that follow: a no-op, since every line names its
// own spacing, which chooses the face.
void selectFont(int16_t id);
// A line's cells at (x, y), y the baseline's row from the page's top [dots].
void textLine(int16_t x, int16_t y, bool proportional, const char* text, int length);
// One glyph (an overstrike) at (x, y).
void putGlyph(int16_t x, int16_t y, int code, bool proportional);

// A glyph typed over a line's cell, where the layout places it.
struct Overstrike {
    int16_t x, y;
    int code;
};
// A line with its overstrikes: those first, each at its own place, then the
// cells, as the PostScript device draws them.
void textLine(int16_t x, int16_t y, bool proportional, const char* text, int length,
              std::span<const Overstrike> overstrikes);
// Rules: from 12 dots below (x, y), length dots to the right or downward,
// one dot wide.
void horizontalRule(int16_t x, int16_t y, int16_t length);
void verticalRule(int16_t x, int16_t y, int16_t length);
// A line's indentation marks at the cells first, first + step, ... up to
// last, placed from (x, y), where the mark of a cell 0 would stand: a
// one-dot tick at each cell; previous is the cell of the line's mark
// before these, 0 when these are the line's first (the pen then starts at
// (x, y)). marksEnd ends the line's marks.
void putMarkStretch(int16_t x, int16_t y, int16_t first, int16_t last, int16_t step,
                    int16_t previous);
void marksEnd();
// A file starts: the outline names it, pointing at the page where it lands
// (the open page, else the next one opened).
void fileStart(const std::string& name);

// Writes the page tree, the outline, the labels, the catalog, the
// cross-reference table and the trailer; a job that opened no page gets
// one blank page, since a document without pages is no document to a
// reader.
void endJob();

// The document's offset so far (the bytes written by this device).
uint64_t bytesWritten();

} // namespace pdf
