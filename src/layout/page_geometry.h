// Where a layout lands on the sheet: the sheet box of every column's text,
// frame, header, footer and line numbers on a device (by its placement and
// ink), the defaults that fit a paper (lines per column, top offset,
// landscape columns), and the notice for a layout that runs off the
// printable area.
//
// Every mark keeps, on every paper, the distance from the sheet's top left
// corner (the turned sheet's in landscape) that it has on A4: in PostScript
// the page top moves with the sheet's height, in PCL nothing changes, since
// the printer measures from its logical page, which sits at the same place
// on every sheet.
//
// State: none; pure functions of the values passed. Callers: settling,
// after the options and the paper are known: the top offset without -u
// (defaultTopOffset), the columns of a landscape page without -s
// (defaultColumnsPerPage), the lines per column without -l
// (defaultLinesPerColumn), then, at verbosity 1 and up, the notice of
// fitNotice once (also for the prescan-only run).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/papers.h"
#include "base/settings.h"
#include "output/device.h"

// What the geometry measures: the options record itself (its defaults are
// the layout's), and what the record does not hold.
struct LayoutValues : PrintSettings {
    // PostScript shows the glyph font's characters too (the whole repertoire).
    bool glyphFont = false;
    // The widest line number expected [digits]; 0: the ruler's widest
    // with a negative lineNumbering, else 5.
    int16_t lineNumberDigits = 0;
};

// The layout of a record as it stands.
LayoutValues layoutValuesOf(const PrintSettings& settings);

enum class MarkKind { Text, Frame, Header, Footer, LineNumbers };

struct MarkExtent {
    MarkKind kind;
    int16_t column; // 1 to columnsPerPage
    bool evenSide;  // on the even sides of two-sided printing (or with -2e)
    SheetBox box;   // the ink it may make, on the sheet [dots]
};

// Every mark of a full column of every column of every kind of side the
// job prints.
std::vector<MarkExtent> layoutExtents(const LayoutValues& values, const Paper& paper,
                                      const Device& device);

// The smallest box holding every mark.
SheetBox layoutBounds(const std::vector<MarkExtent>& marks);

// The most lines per column, from linesPerColumn down, with which no mark
// passes the bottom of the printable area; 0 when not even one line fits.
int16_t mostLinesThatFit(const LayoutValues& values, const Paper& paper, const Device& device);

// The most lines per column that fit on every device of the list, so that
// a file breaks into the same pages whichever prints it; 0 as above.
int16_t mostLinesThatFitEvery(const LayoutValues& values, const Paper& paper);

// Lines per column when -l is not given: linesPerColumn (132) when they
// fit, else the most that fit every device (at least 1), in either
// orientation.
int16_t defaultLinesPerColumn(const LayoutValues& values, const Paper& paper);

// The top offset when -u is not given: 0, or the least that keeps every
// mark whose top it sets (the header first) inside the printable area on
// every device, so that all place every mark alike [dots].
int16_t defaultTopOffset(const LayoutValues& values, const Paper& paper);

// Columns per page when -s is not given: in portrait columnsPerPage (2); in
// landscape as many as fit across the printable area on every device at
// the column width and offsets of values (at least 1).
int16_t defaultColumnsPerPage(const LayoutValues& values, const Paper& paper);

// What runs off the device's printable area, by how much (in its own ink)
// and which option fits it (lines: on every device), one line per edge;
// empty when the layout fits.
std::string fitNotice(const LayoutValues& values, const Paper& paper, const Device& device);
