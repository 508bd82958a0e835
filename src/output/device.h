// The one interface of the output devices: a constant record per device
// that describes it (its -M word, what its fonts show, how a print queue
// takes its jobs, where its ink lands, how it asks for a paper) and names
// its operations at the level the layout thinks in: a job, a page, a whole
// text line with its overstrikes and indentation marks, one glyph, rules,
// font choice. Every device fills every slot; how a device puts bytes
// together (caches, ready rows, fast paths) stays inside its driver.
//
// State: the device in use, picked once by the run (useDevice).
// Callers: the run picks and starts the device; the page loop, the composer
// and the renderer draw through it; the page geometry reads its ink model.
#pragma once

#include <cstdint>
#include <string>

#include "base/papers.h"
#include "output/output_channel.h"

// A coordinate the layout computes from an origin (a column's edge, a
// line's y) [dots]. The printer reads a negative value as a move relative to
// its cursor, so the layout's own arithmetic never goes below 0; below an
// origin that is itself negative (an offset the user gave so) the value
// keeps its sign as it always has.
constexpr int16_t layoutDots(int32_t origin, int32_t value) {
    return origin >= 0 && value < 0
               ? int16_t{0}
               : static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value)));
}

// The rows a line of text may ink around its baseline y, [y - above,
// y + below), and how far ink may stand left of its first cell and right of
// its last one [dots].
struct InkExtent {
    int above, below, left, right;
};

// How the program's coordinates map onto the sheet [dots].
struct SheetPlacement {
    int dx, dy;     // text, and rules drawn as filled rectangles
    int ruleDy;     // rules: any drop of their own included
    int ruleSpread; // stroked rules: ink beyond the rule's dots on either side
};

// The sides of the sheet a job asks the printer to print.
enum class JobSides : uint8_t {
    One,       // the printer's own choice: nothing asked
    LongEdge,  // both, turning on the long edge (portrait)
    ShortEdge, // both, turning on the short edge (landscape)
};

// Both sides turn on the edge the page's lines run along, so that the back
// of a sheet reads the right way up.
constexpr JobSides jobSidesOf(bool bothSides, bool landscape) {
    if (!bothSides) return JobSides::One;
    return landscape ? JobSides::ShortEdge : JobSides::LongEdge;
}

// The same as a print queue's "sides" word; nullptr for the queue's default.
constexpr const char* queueSidesWord(JobSides sides) {
    switch (sides) {
    case JobSides::LongEdge:
        return "two-sided-long-edge";
    case JobSides::ShortEdge:
        return "two-sided-short-edge";
    case JobSides::One:
        break;
    }
    return nullptr;
}

// What a job is given at its start.
struct JobStart {
    const Paper* paper;
    bool requestPaper;              // the job names its paper to the printer
    JobSides sides = JobSides::One; // the job asks for these sides
    int copies = 0;                 // the job asks for this many copies; 0 = none asked
};

// One overstrike glyph of a line, where it stands.
struct OverstrikeGlyph {
    int16_t x, y;
    int code;
};

// The candidate cells first, first + step, ... up to last (a candidate) of
// a line that get an indentation mark.
struct MarkStretch {
    int16_t first, last;
};

// A text line as the layout places it, drawn in this order: its overstrikes,
// its indentation marks, then its cells.
struct LineDrawing {
    int16_t x, y; // where its first cell's glyph stands
    int16_t proportional;
    const char* text;
    int length;
    bool padded; // the text is a TextLine's: eight bytes past it may be read
    const OverstrikeGlyph* overstrikes = nullptr;
    int overstrikeCount = 0;
    const MarkStretch* marks = nullptr; // in cell order
    int markCount = 0;
    int16_t markStep = 0;
};

struct Device {
    // ---- what it is
    const char* name;      // for messages and tests: "PCL", "PostScript"
    const char* modelWord; // the -M word that selects it; nullptr for the default device
    // Its fonts show every code of the code page without -C.
    bool showsEveryCode;
    // The job is text: every LF is stored as CR LF, and it may go to a terminal.
    bool textJob;
    // A print queue must pass the job on unchanged (lp -o raw).
    bool rawToQueue;
    // The job a print queue with a driver takes: the device chosen for such
    // a queue (or one the spooler cannot tell of) when no -M word names one.
    bool forDriverQueues;
    InkExtent textInk;             // the text lines and line numbers
    InkExtent wholeRepertoireInk;  // the same with -C
    InkExtent labelInk;            // headers and footers
    SheetPlacement (*placement)(const Paper& paper, bool landscape);
    SheetBox (*printableArea)(const Paper& paper, bool landscape);
    // The bytes that ask the printer for a paper.
    std::string (*paperRequest)(const Paper& paper);

    // ---- what it does
    // 0, or the nonzero result of opening the output.
    int (*beginJob)(const JobStart& job);
    void (*endJob)();
    // A printed page, numbered as the page loop counts it; a page's end
    // forgets whatever the printer's own state made known.
    void (*beginPage)(int32_t pageNumber);
    void (*endPage)();
    void (*textLine)(const LineDrawing& line);
    // A line's cells alone, the common line without overstrikes or marks:
    // what textLine draws for it, its arguments kept in registers.
    void (*textCells)(int16_t x, int16_t y, int16_t proportional, const char* text, int length,
                      bool padded);
    // One glyph at (x, y), as an overstrike is drawn.
    void (*glyph)(int16_t x, int16_t y, int code, int16_t proportional);
    void (*horizontalRule)(int16_t x, int16_t y, int16_t length);
    void (*verticalRule)(int16_t x, int16_t y, int16_t length);
    // The marks of one stretch of a line at (x, y) (its first cell's glyph
    // position); previous is the cell of the line's mark before these, 0
    // for none.
    void (*markStretch)(int16_t x, int16_t y, const MarkStretch& stretch, int16_t step,
                        int16_t previous);
    void (*selectFont)(int16_t id);
};

// What the output channel must know of the device's jobs.
inline ChannelJob channelJobOf(const Device& of) {
    return {of.textJob, of.rawToQueue, of.name};
}

// The device list: the default device first.
extern const Device* const kDevices[];
extern const int kDeviceCount;

// The device an -M word selects: the one that names it, else the default.
const Device& deviceForModel(const std::string& word);

// The device for a print queue when no -M word names one: a raw queue
// hands the job to the printer unchanged and takes the first device whose
// jobs go raw; any other takes the first made for driver queues.
const Device& deviceForQueue(bool rawQueue);

// The device in use; the default until useDevice.
extern const Device* currentDevice;
inline const Device& device() { return *currentDevice; }
void useDevice(const Device& chosen);

// The overstrikes and the marks of a line through a device's own glyph and
// markStretch, in the order every device draws them; after the marks,
// endMarks when there were any. The cells are the caller's.
template <typename Glyph, typename Stretch, typename EndMarks>
void drawOverstrikesAndMarks(const LineDrawing& line, Glyph glyph, Stretch markStretch,
                             EndMarks endMarks) {
    for (int i = 0; i < line.overstrikeCount; ++i) {
        const OverstrikeGlyph& over = line.overstrikes[i];
        glyph(over.x, over.y, over.code, line.proportional);
    }
    int16_t previous = 0;
    for (int i = 0; i < line.markCount; ++i) {
        markStretch(line.x, line.y, line.marks[i], line.markStep, previous);
        previous = line.marks[i].last;
    }
    if (line.markCount > 0) endMarks();
}
