// The papers a job can be printed on (A4, US Letter, Legal), found by name,
// with the sheet and its printable area.
//
// State: none; the table is constant data. Callers: the options record
// holds the job's paper; the option parser and settling find it by name;
// the devices and the page geometry measure the sheet.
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

// Where the job's paper came from.
enum class PaperSource { Option, Environment, PapersizeFile, Default };

