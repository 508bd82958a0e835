// The papers a job can be printed on (A4, US Letter, Legal), found by name,
// what each device sends to name one, and where the paper comes from:
// -p<paper> over the environment variable PAPERSIZE over the first word of
// /etc/papersize (the libpaper convention) over A4.
//
// State: none; the table is constant data. Callers (intended): the option
// parser stores the -p word, settling calls choosePaper once and reports
// what it returns (an option error for -p, a notice for the others); the
// PCL driver sends pclPageSizeCommand after the reset, the PostScript back
// end writes the media comments and the page size feature; the page
// geometry (layout/page_geometry) measures the layout against the sheet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct Paper {
    const char* name;         // as -p and PAPERSIZE spell it, lower case
    int16_t widthPoints;      // portrait [points]
    int16_t heightPoints;     // portrait [points]
    int16_t widthDots;        // the sheet, portrait [dots]
    int16_t heightDots;       // the sheet, portrait [dots]
    int16_t pclSizeCode;      // the page size command ESC &l#A
    const char* psMediaName;  // %%DocumentMedia: and *PageSize
    int16_t pclLeftPortrait;  // left edge of a LaserJet's logical page on the sheet [dots]
    int16_t pclLeftLandscape; // the same on the turned sheet [dots]
};

inline constexpr Paper kPapers[] = {
    {"a4", 595, 842, 2480, 3508, 26, "A4", 71, 59},
    {"letter", 612, 792, 2550, 3300, 2, "Letter", 75, 60},
    {"legal", 612, 1008, 2550, 4200, 3, "Legal", 75, 60},
};

// LaserJet-class printers leave this much of every edge unprinted [dots].
constexpr int16_t kUnprintableEdge = 50;

// Where the paper comes from when no -p names it.
constexpr const char* kPapersizeFile = "/etc/papersize";

// The paper of that name, any case; nullptr for a name that is none.
const Paper* findPaper(std::string_view name);
const Paper& a4Paper();
// "a4, letter, legal", for messages.
std::string knownPaperNames();

// A rectangle on the sheet, half-open, x across and y down from the top
// left corner (of the turned sheet in landscape) [dots].
struct SheetBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
SheetBox sheetBox(const Paper& paper, bool landscape);
// The sheet less the unprintable edges.
SheetBox printableArea(const Paper& paper, bool landscape);

// ESC &l#A, the page size command.
std::string pclPageSizeCommand(const Paper& paper);
// "%%DocumentMedia: A4 595 842 0 () ()" and a line feed.
std::string psDocumentMediaComment(const Paper& paper);
// "%%BoundingBox: 0 0 595 842" and a line feed: the whole sheet, portrait
// also in landscape, since the document turns its pages itself.
std::string psBoundingBoxComment(const Paper& paper);
// The page size request of the setup, "%%BeginFeature: *PageSize A4" to
// "%%EndFeature". It resets the page's coordinates, so it goes first in
// the setup, before the scale; an interpreter without setpagedevice skips
// it.
std::string psPageSizeFeature(const Paper& paper);

enum class PaperSource { Option, Environment, PapersizeFile, Default };

struct PaperChoice {
    const Paper* paper = &kPapers[0];
    PaperSource source = PaperSource::Default;
    // A name from PAPERSIZE or the file that is no paper (A4 is used), and
    // where it came from; empty when there was none.
    std::string unknownName;
    PaperSource unknownSource = PaperSource::Default;
    std::string papersizePath; // the file consulted, for the notice
};

// Chooses the paper. optionWord is the text after -p, nullptr without -p;
// environmentWord PAPERSIZE's value, nullptr when it is not defined;
// fileWord the file's first word, nullptr when it has none. A value of
// blanks counts as not given. Returns false when optionWord names no paper:
// an option error, which the caller reports (paperOptionError).
bool choosePaper(const char* optionWord, const char* environmentWord, const char* fileWord,
                 PaperChoice& choice);

// The first word of the paper file (lines beginning with # are comments)
// within its first 4 KiB; empty when it is no readable regular file or
// holds none there.
std::string papersizeFileWord(const char* path);

// choosePaper over the real sources: PAPERSIZE and the file at path.
bool choosePaperFromSources(const char* optionWord, const char* papersizePath, PaperChoice& choice);

// "*** unknown paper: <word> (known papers: a4, letter, legal)" and a line
// feed; the caller adds the usage hint and ends with exit code 1.
std::string paperOptionError(const char* word);
// The notice for an unknown name from PAPERSIZE or the file, e.g.
// "unknown paper "b5" in PAPERSIZE, printing on a4" and a line feed; empty
// when the choice has none.
std::string unknownPaperNotice(const PaperChoice& choice);
