// The settings record: every option value of a run, with its defaults, as
// the options and the settling leave them. What a run counts as it goes
// lives with the module that counts it (the reader's `reading`, the page
// loop's `sheets`, the file list's `inputFiles`).
//
// State: the one global record, `writableSettings` to the run and a const
// view, `settings`, to everyone else. `writableSettings = PrintSettings{}`
// restores the defaults (tests do this between cases).
// Callers: the option parser writes the options, the program run settles
// them; every module reads the record through `settings`.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "base/papers.h"

enum class CharSet : uint8_t; // text/char_decoder

struct PrintSettings {
    int16_t linePitch = 24;          // vertical distance between lines [dots]
    int16_t columnWidth = 80;        // characters per column, 1 to 511
    bool prescanOnly = false;        // measure and report the files, print nothing
    bool ctrlZEndsFile = false;      // the byte 26 ends a text file
    int16_t columnWidthDots = 0;     // columnWidth * 13, set after all options [dots]
    bool dumpDots = false;           // dump fields show zero digits as dots
    bool formFeedSkipsLine = false;  // a form feed drops the rest of its input line
    int16_t evenOffset = 50;         // page offset of even sides [dots]
    bool evenSidesOnly = false;      // a two-sided job prints its even sides only
    bool gridAll = false;            // marks considered at every cell, not only at tab stops
    int16_t firstPage = 0;           // first page of the range to print
    int16_t frameStyle = 3;          // which frame rules are drawn
    int16_t gridMode = 0;            // indentation mark mode, 0 = none
    int16_t headerLevel = 3;         // what column headers and footers show
    int16_t lastPage = 32767;        // last page of the range to print, once lastPageGiven
    bool lastPageGiven = false;      // -z was read; without it the range has no upper end
    int16_t linesPerColumn = 132;    // lines per column
    bool linesGiven = false;         // an -l option set linesPerColumn
    int16_t columnsPerPage = 2;      // columns per page
    bool columnsGiven = false;       // an -s option set columnsPerPage
    int16_t lineNumbering = 0;       // numbering interval, 0 = none, negative = ruler
    int16_t oddOffset = 135;         // page offset of odd sides [dots]
    bool oddSidesOnly = false;       // a two-sided job prints its odd sides only
    bool evenLayoutAlways = false;   // one-sided, every page laid out as an even side
    bool proportional = false;       // proportional spacing
    bool prescan = false;            // measure the files before printing
    int16_t tabWidth = 3;            // step of tab stops and indentation marks [cells]
    int16_t topOffset = 0;           // top offset of the page [dots]
    bool topGiven = false;           // a -u option set topOffset
    bool twoSided = false;           // two-sided printing in two passes
    bool duplex = false;             // -2d: one pass, the printer prints both sides
    int16_t copies = 0;              // -#: copies, 1 to 999; 0 = not asked for
    int16_t verbosity = 1;           // 0 quiet, 1 normal, higher adds progress
    int16_t wrapMode = 0;            // long lines: >0 wrapped, 0 cut, <0 not limited
    bool charSetGiven = false;       // -C named charSet: PostScript shows every glyph
    CharSet charSet{};               // the inputs' set, -C's or the locale's (cp437: the bytes)
    char dumpMode = 0;               // dump radix X, x, o or b; 0 = text
    char orientation = 'p';          // 'l' landscape, anything else portrait
    char sortMode = 0;               // nonzero: the file list is ordered by name
    char newFileMode = 'c';          // where each following file starts
    std::string configDir;           // directory of the configuration file (a path)
    const char* inputOpenMode = "r"; // "r" text, "rb" binary while a dump radix is set
    int16_t printerPort = 0;         // 0-based printer port
    std::string printerModel;        // the -M word that picks the device; cut at 80 characters
    bool fontsShowEveryCode = true;  // settled from the device: its fonts show every code without -C
    std::string outputName;          // empty = printer port, "stdout", or a file (a path)
    std::vector<std::string> queueOptions; // -Q: options for the print queue, in order
    std::string programDir;          // directory of the program's own file (a path)
    std::time_t startTime = 0;       // moment the run began [s]
    const Paper* paper = &kPapers[0]; // the paper of the job, A4 until settled
    PaperSource paperSource = PaperSource::Default; // where it came from
    std::string papersizePath = kPapersizeFile;     // the paper file consulted without -p (a path)
};

// The record as the run writes it: parsing and settling (run/), and tests
// and fuzz targets setting up a case; no other layer names it.
extern PrintSettings writableSettings;
// The record as every layer reads it once the options are settled.
inline const PrintSettings& settings = writableSettings;

// The low 16 bits of a value, read as a signed 16-bit number.
constexpr int16_t wrap16(int32_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value)));
}
