#include "layout/column_composer.h"

#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>

#include "base/console_helpers.h"
#include "base/file_entry.h"
#include "base/messages.h"
#include "base/prompt.h"
#include "base/settings.h"
#include "fonts/prop_widths.h"
#include "layout/line_position.h"
#include "layout/line_renderer.h"
#include "layout/sheet_sequencing.h"
#include "output/device.h"
#include "platform/clock.h"
#include "platform/disk_interface.h"
#include "platform/keyboard.h"
#include "text/char_decoder.h"
#include "text/dump_lines.h"
#include "text/line_reader.h"
#include "text/text_line.h"

namespace {

constexpr int16_t kCellDots = kFixedCellWidth; // a fixed-pitch cell [dots]
constexpr int16_t kTextIndent = kCellDots;     // text starts one cell inside the frame [dots]
constexpr int16_t kNumberGap = 2;   // left line numbers end this far before the column [dots]
constexpr int16_t kRightNumberGap =
    32; // right line numbers: from the text width on, 6 past the frame [dots]
constexpr int16_t kLabelGap = 26;      // between a header or footer text and the next [dots]
constexpr int16_t kHeaderDrop = 4;     // header text below the segment's top [dots]
constexpr int16_t kFooterDrop = 12;    // footer text below its line position [dots]
constexpr int16_t kFrameLeftGap = 7;   // the column separator of frame style 1 [dots]

// What one call works with: its arguments and the decisions taken from them.
struct ColumnJob {
    int16_t columnNumber;
    int16_t x;     // the column's left edge [dots]
    int16_t start; // the line position after which this call begins
    bool evenLayout;
};

// y of line position p [dots].
int16_t linePositionY(int32_t position) {
    return wrap16((position + 1) * settings.linePitch + sideTopOffset());
}

int16_t frameWidth() {
    return wrap16(settings.columnWidth * kCellDots + 2 * kCellDots);
}

// Even sides of two-sided printing (in two passes or in one), and every
// side with evenLayoutAlways, mirror the decorations.
bool isEvenLayout(int32_t pageNumber) {
    const bool bothSides = settings.twoSided || settings.duplex;
    return (bothSides && pageNumber % 2 == 0) || settings.evenLayoutAlways;
}

// The number a line carries, or 0 for none: every n-th line of the file, or
// with a negative interval a ruler of positions in the page's outer column.
int64_t lineNumberOf(const ColumnJob& job, int32_t position) {
    int32_t n = settings.lineNumbering;
    int64_t number = 0;
    if (n > 0) {
        if (reading.lineCounter % n == 0) number = reading.lineCounter;
    } else if (n < 0) {
        int16_t outerColumn = job.evenLayout ? settings.columnsPerPage : 1;
        if (job.columnNumber == outerColumn && position % -n == 0) number = position;
    }
    // A dump line is numbered by its first byte, counted from 1.
    if (number != 0 && settings.dumpMode != 0) {
        number = int64_t{bytesPerDumpLine()} * (reading.lineCounter - 1) + 1;
    }
    return number;
}

void drawLineNumber(const ColumnJob& job, int64_t number, int16_t y) {
    std::string digits = std::to_string(number);
    int32_t x = job.evenLayout
                    ? job.x + settings.columnWidth * kCellDots + kRightNumberGap
                    : job.x - kCellDots * static_cast<int32_t>(digits.size()) - kNumberGap;
    drawLine(layoutDots(job.x, x), y, 0, digits.c_str());
}

// The user may stop the run between any two lines; the key that asks is
// swallowed so that it does not answer the prompt.
void pollForAbort(Keyboard& keys) {
    if (settings.verbosity == 0 || !keys.mayHaveKeys() || !keys.keyWaiting()) return;
    waitForKey();
    askKey("*** abort ? [n] ", 'y');
}

// Off a terminal the progress is a log: one plain line per page, at its
// first column's start.
void writeProgressStart(int32_t pageNumber, int16_t columnNumber, int16_t start) {
    if (settings.verbosity <= 1) return;
    if (!liveProgress()) {
        if (columnNumber == 1 && start == 0) report("page %d\n", static_cast<int>(pageNumber));
        return;
    }
    report("page %d", static_cast<int>(pageNumber));
    if (settings.verbosity > 2) report(", column %d", columnNumber);
    // The running line position belongs to a terminal only.
    if (settings.verbosity > 3 && liveProgress()) report(", line ");
}

// Reads and places lines from position start + 1 on; returns the last
// position used.
int32_t placeLines(const ColumnJob& job, bool suppressed) {
    TextLine text;
    OverstrikeList overstrikes;
    int32_t p = job.start + 1;
    const bool showPosition = !suppressed && settings.verbosity > 3 && liveProgress();
    Keyboard& keys = keyboard();
    // Fixed for the column; held here, the line's calls cannot change them.
    const int32_t lines = settings.linesPerColumn;
    const int16_t proportional = settings.proportional;
    const int16_t textX = wrap16(job.x + kTextIndent);
    while (p <= lines && !reading.atEof) {
        int16_t r = readLine(text, overstrikes);
        if (deliversLine(r, text.empty())) {
            ++reading.lineCounter;
            if (!suppressed) {
                int16_t y = linePositionY(p);
                drawLine(textX, y, proportional, text, overstrikes);
                if (int64_t number = lineNumberOf(job, p); number != 0) {
                    drawLineNumber(job, number, y);
                }
            }
        }
        pollForAbort(keys);
        if (showPosition) report("%3d\b\b\b", static_cast<int>(p));
        if (r < 0) reading.atEof = true;
        p = nextLinePosition(p, lines, r, text.empty());
    }
    return p - 1;
}

void drawFrame(const ColumnJob& job, int32_t last) {
    int16_t top = linePositionY(job.start - 1); // Y0
    int16_t bottom = linePositionY(last);       // Y1
    int16_t w = frameWidth();
    if (settings.frameStyle <= 0) return;
    if (settings.frameStyle == 1) {
        // A separator over the column's full height, however many lines it holds.
        if (job.columnNumber > 1) {
            device().verticalRule(wrap16(job.x - kFrameLeftGap), top,
                         wrap16((settings.linesPerColumn - job.start + 1) * settings.linePitch));
        }
        return;
    }
    device().horizontalRule(job.x, top, w);
    device().horizontalRule(job.x, bottom, w);
    if (settings.frameStyle >= 3) {
        int16_t h = wrap16((last - job.start + 1) * settings.linePitch);
        device().verticalRule(job.x, top, h);
        device().verticalRule(wrap16(job.x + w), top, h);
    }
}

// Bytes the fonts cannot show in a header become "?". A UTF-8 name is
// decoded when the set in force is utf8 or auto; the name's cells of the
// code page show as they are when they mean its characters (a decoded
// name, or any name with -Ccp437) and the device shows every code.
std::string shownName(const std::string& given) {
    std::string name = decodeFileName(given, settings.charSet);
    const bool utf8 = settings.charSet == CharSet::Utf8 || settings.charSet == CharSet::Auto;
    const bool everyCode = settings.fontsShowEveryCode || settings.charSetGiven;
    bool codePage = false;
    if (settings.charSet == CharSet::Cp437)
        codePage = settings.charSetGiven;
    else
        codePage = everyCode && utf8 && isValidUtf8(given);
    for (char& c : name) {
        auto code = static_cast<unsigned char>(c);
        const bool shown = (code >= 32 && code <= 126) || (codePage && code >= 128 && code <= 254);
        if (!shown) c = '?';
    }
    return name;
}

// A header's text and its width, kept for the next column while what it is
// made of stays the same: with a few lines to a column, the name decoded
// and the date formatted anew took a third of the composing.
struct HeaderText {
    std::string text;
    int16_t width = 0;
    void set(std::string made) {
        text = std::move(made);
        width = textWidth(text.c_str());
    }
};

// The name, and every setting its text depends on.
struct NameKey {
    bool made = false;
    bool standardInput = false;
    CharSet charSet = CharSet::Cp437;
    bool everyCode = false;
    bool charSetGiven = false;
    std::string name;
};

const HeaderText& headerName() {
    static NameKey kept;
    static HeaderText name;
    const FileEntry* file = inputFiles.current;
    const bool standardInput = file == nullptr || file->isStandardInput;
    const bool same = kept.made && kept.standardInput == standardInput &&
                      kept.charSet == settings.charSet &&
                      kept.everyCode == settings.fontsShowEveryCode &&
                      kept.charSetGiven == settings.charSetGiven &&
                      (standardInput || kept.name == file->name);
    if (!same) {
        kept = NameKey{true, standardInput, settings.charSet, settings.fontsShowEveryCode,
                       settings.charSetGiven, standardInput ? std::string() : file->name};
        name.set(standardInput ? std::string("(standard input)") : shownName(file->name));
    }
    return name;
}

std::string labelOf(bool modified, std::time_t when) {
    char time24[25];
    formatTime24(when, time24);
    std::string label = modified ? "(last modified:  " : "(printed:  ";
    label += time24;
    label += ')';
    // The seconds (their colon and two digits) stand 9 to 7 places before the end.
    label.erase(label.size() - 9, 3);
    return label;
}

// The date is read for every header, as the file may change while it
// prints; only its text is kept, with the time zone it was made in.
const HeaderText& dateText(const char* name) {
    static bool made = false, keptModified = false;
    static std::time_t keptWhen = 0;
    static std::string keptZone;
    static HeaderText date;
    std::time_t when = 0;
    const bool modified = name != nullptr && disk().modificationTime(name, when);
    if (!modified) when = settings.startTime;
    const char* zone = std::getenv("TZ");
    const std::string_view zoneNow = zone != nullptr ? zone : "\n"; // no name has a line end
    if (!made || modified != keptModified || when != keptWhen || zoneNow != keptZone) {
        made = true, keptModified = modified, keptWhen = when, keptZone = zoneNow;
        date.set(labelOf(modified, when));
    }
    return date;
}

// Struck twice, one dot apart, so that it looks bold.
void drawBold(int16_t x, int16_t y, const std::string& text) {
    drawLine(x, y, 1, text.c_str());
    drawLine(wrap16(x + 1), wrap16(y + 1), 1, text.c_str());
}

void drawHeader(const ColumnJob& job) {
    int16_t y = wrap16(linePositionY(job.start - 1) + kHeaderDrop);
    int16_t w = frameWidth();
    const HeaderText& name = headerName();
    int16_t nw = name.width;
    drawBold(job.evenLayout ? job.x : layoutDots(job.x, job.x + w - nw), y, name.text);
    if (settings.headerLevel <= 3) return;
    const FileEntry* file = inputFiles.current;
    // Standard input has no date of its own; "stdin" may name a file.
    const HeaderText& date =
        dateText(file != nullptr && !file->isStandardInput ? file->name.c_str() : nullptr);
    int16_t dw = date.width;
    int32_t x = job.evenLayout ? job.x + nw + kLabelGap : job.x + w - dw - nw - kLabelGap;
    drawLine(layoutDots(job.x, x), y, 1, date.text.c_str());
}

// The file's columns as the prescan counted them, a partial last one included.
std::string columnCountText() {
    int64_t count = 0;
    if (const FileEntry* file = inputFiles.current) {
        count = int64_t{file->fullColumns} + (file->leftoverLines != 0 ? 1 : 0);
    }
    if (count > 1) return "(" + std::to_string(count) + " columns)";
    return "(1 column)";
}

void drawFooter(const ColumnJob& job, int32_t last) {
    int16_t y = wrap16(linePositionY(last + 1) + kFooterDrop);
    int16_t w = frameWidth();
    std::string number = std::to_string(sheets.fileColumnNo);
    int16_t cw = textWidth(number.c_str());
    drawBold(job.evenLayout ? job.x : layoutDots(job.x, job.x + w - cw), y, number);
    if (settings.headerLevel <= 3 || !settings.prescan) return;
    std::string count = columnCountText();
    int16_t kw = textWidth(count.c_str());
    int32_t x = job.evenLayout ? job.x + cw + kLabelGap : job.x + w - kw - cw - kLabelGap;
    drawLine(layoutDots(job.x, x), y, 1, count.c_str());
}

} // namespace

int16_t composeColumn(int32_t pageNumber, int16_t columnNumber, int16_t columnX, int16_t start,
                      bool suppressed) {
    ColumnJob job{columnNumber, columnX, start, isEvenLayout(pageNumber)};
    if (!suppressed) writeProgressStart(pageNumber, columnNumber, start);
    int32_t last = placeLines(job, suppressed);
    if (!suppressed && settings.verbosity > 1 && liveProgress()) clearLine();
    // A later column of a file that found nothing but the end stays blank.
    if (suppressed || (last == 0 && sheets.fileColumnNo > 1)) return wrap16(last);
    drawFrame(job, last);
    int16_t level = settings.headerLevel;
    if (level == 1 || level >= 3) drawHeader(job);
    if (level >= 2) drawFooter(job, last);
    return wrap16(last);
}

std::string dateLabel(const char* name) {
    return dateText(name).text;
}
