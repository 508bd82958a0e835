#include "layout/sheet_sequencing.h"

#include "base/file_entry.h"
#include "base/messages.h"
#include "base/program_exit.h"
#include "base/settings.h"
#include "layout/column_composer.h"
#include "output/device.h"
#include "fonts/prop_widths.h"
#include "output/output_channel.h"
#include "text/line_reader.h"

SheetRun sheets;

namespace {

constexpr int32_t kFileGap = 5; // empty line positions before a following file

// Where the loop stands. Pass 1 is the odd-side (or only) pass, pass 0 the
// even-side pass.
struct SheetLoop {
    int pass = 1;
    int32_t pageNumber = 1;   // restarts at 1 in each pass
    int16_t columnNumber = 1; // 1 to columnsPerPage
    int32_t linePosition = 0; // last position used in the column, 0 = none
    // The prescan counts a file from the top of a column, so only such a
    // file can be finished by its counts.
    bool fileBeganAtTop = true;
    // The even-side pass reads the files a second time: their notices were
    // given in the first.
    bool noticesGiven = false;
    // Both sides in one pass: each page takes its own side's layout.
    bool bothSides = false;
    // The empty back of the sheet a file left for the next one, emitted
    // once the page being composed has ended; 0 for none.
    int32_t blankBack = 0;
};

bool isEven(int32_t number) {
    return number % 2 == 0;
}

void setSideLayout(SheetLoop& loop) {
    sheets.pageOriginX = settings.oddOffset;
    if (settings.evenSidesOnly || loop.pass == 0) {
        loop.pass = 0;
        if (settings.orientation != 'l') {
            sheets.pageOriginX = settings.evenOffset;
        } else {
            sheets.topFromEvenOffset = true;
        }
    }
    if (settings.evenLayoutAlways) sheets.pageOriginX = settings.evenOffset;
}

// In one pass over both sides, the layout of the page's own side, as the
// pass of that side lays it out.
void setPageSideLayout(const SheetLoop& loop) {
    sheets.pageOriginX = settings.oddOffset;
    sheets.topFromEvenOffset = false;
    if (!isEven(loop.pageNumber)) return;
    if (settings.orientation != 'l') {
        sheets.pageOriginX = settings.evenOffset;
    } else {
        sheets.topFromEvenOffset = true;
    }
}

// Page numbers outgrow the 16-bit option value: only a -z limits the range.
bool beyondLastPage(int32_t pageNumber) {
    return settings.lastPageGiven && pageNumber > settings.lastPage;
}

bool outsideRange(int32_t pageNumber) {
    return pageNumber < settings.firstPage || beyondLastPage(pageNumber);
}

bool isSuppressed(const SheetLoop& loop) {
    bool twoSided = settings.twoSided;
    return (twoSided && loop.pass == 1 && isEven(loop.pageNumber)) ||
           (twoSided && loop.pass == 0 && !isEven(loop.pageNumber)) ||
           outsideRange(loop.pageNumber);
}

// The empty back of a sheet: a page of its own, begun and counted like any
// other (a PostScript page end outside a page would have no state to
// restore, and tools that pick pages would glue it to the page before).
void emitBlankPage(int32_t pageNumber) {
    device().beginPage(pageNumber);
    ++sheets.pageCount;
    device().endPage();
}

enum class Placement { Stay, HalfColumn, NextColumn, NextPage, NextSheet };

// Mode "x": by the file's size as the prescan measured it.
Placement placementBySize(const FileEntry& file, int32_t p) {
    int32_t L = settings.linesPerColumn;
    int64_t need = int64_t{file.fullColumns} + (file.leftoverLines != 0 ? 1 : 0);
    if (need == 0) need = 1;
    if (need == 1 && file.leftoverLines <= L - p && settings.prescan) return Placement::Stay;
    if (need == 1 && file.leftoverLines <= L) return Placement::NextColumn;
    if (need <= settings.columnsPerPage) return Placement::NextPage;
    return Placement::NextSheet;
}

Placement placementOf(const FileEntry& file, int32_t p) {
    switch (settings.newFileMode) {
    case 'c':
        return Placement::NextColumn;
    case 'h':
        return Placement::HalfColumn;
    case 'l':
        return Placement::Stay;
    case 'p':
        return Placement::NextPage;
    case 's':
        return Placement::NextSheet;
    default:
        return placementBySize(file, p);
    }
}

// Moves the loop to where the new file starts; linePosition already holds
// the gap.
void placeNewFile(SheetLoop& loop, const FileEntry& file) {
    int32_t L = settings.linesPerColumn;
    switch (placementOf(file, loop.linePosition)) {
    case Placement::Stay:
        return;
    case Placement::HalfColumn:
        loop.linePosition = loop.linePosition > L / 2 ? L : L / 2;
        return;
    case Placement::NextColumn:
        loop.linePosition = L;
        return;
    case Placement::NextSheet:
        // A new sheet starts on an odd page. The skipped even page is only
        // emitted, empty, in the even pass, so that the back of the sheet
        // stays blank; in one pass over both sides it follows the page
        // being composed, unless the range leaves it out.
        if (!isEven(loop.pageNumber)) {
            ++loop.pageNumber;
            if (loop.pass == 0 && !loop.bothSides) emitBlankPage(loop.pageNumber);
            if (loop.bothSides && !outsideRange(loop.pageNumber)) loop.blankBack = loop.pageNumber;
        }
        [[fallthrough]];
    case Placement::NextPage:
        loop.columnNumber = settings.columnsPerPage;
        loop.linePosition = L;
        return;
    }
}

// Whether the current file is done: its input ended, or the prescan counts
// say that the column just filled holds its last line. The prescan counts by
// the composer's own rule (layout/line_position), so for a file that began
// at the top of a column this leaves at most the empty line that comes with
// the end unread.
bool currentFileFinished(const SheetLoop& loop) {
    if (reading.atEof) return true;
    const FileEntry& file = *inputFiles.current;
    return loop.fileBeganAtTop && file.leftoverLines == 0 &&
           file.fullColumns == sheets.fileColumnNo &&
           loop.linePosition == settings.linesPerColumn;
}

// The notice of what the fonts could not show, once per printed input.
void finishInput(const SheetLoop& loop, const char* name) {
    if (loop.noticesGiven) return;
    noticeCharSetJudged(name);
    noticeDecodingCounts(name);
}

void changeFile(SheetLoop& loop) {
    finishInput(loop, inputFiles.current->name.c_str());
    closeInputStream();
    FileEntry* next = openFileFrom(inputFiles.current->next);
    if (next == nullptr) {
        reading.atEof = true;
        return;
    }
    reading.lineCounter = 0;
    sheets.fileColumnNo = 0;
    reading.atEof = false;
    loop.linePosition += kFileGap;
    placeNewFile(loop, *next);
    loop.fileBeganAtTop = loop.linePosition >= settings.linesPerColumn;
    // Starting in the current column makes it the file's first column.
    if (!loop.fileBeganAtTop) sheets.fileColumnNo = 1;
}

void runColumns(SheetLoop& loop, bool suppressed) {
    for (loop.columnNumber = 1; loop.columnNumber <= settings.columnsPerPage && !reading.atEof;
         ++loop.columnNumber) {
        int16_t x = columnX(loop.columnNumber, settings.columnWidth, settings.lineNumbering,
                            sheets.pageOriginX);
        ++sheets.fileColumnNo;
        loop.linePosition = 0;
        while (loop.linePosition < settings.linesPerColumn && !reading.atEof) {
            loop.linePosition = composeColumn(loop.pageNumber, loop.columnNumber, x,
                                              wrap16(loop.linePosition), suppressed);
            // Standard input has no file list and no change of file.
            if (inputFiles.first != nullptr && currentFileFinished(loop)) changeFile(loop);
        }
    }
}

void runPage(SheetLoop& loop) {
    if (loop.bothSides) setPageSideLayout(loop);
    bool suppressed = isSuppressed(loop);
    if (beyondLastPage(loop.pageNumber)) {
        // Beyond the range nothing more is read in this pass.
        if (!reading.atEof && inputFiles.current != nullptr)
            finishInput(loop, inputFiles.current->name.c_str());
        if (!reading.atEof) closeInputStream();
        reading.atEof = true;
    }
    if (!reading.atEof && !suppressed) device().beginPage(loop.pageNumber);
    runColumns(loop, suppressed);
    // A page is ejected even when the input ended at its top.
    if (!suppressed) {
        ++sheets.pageCount;
        device().endPage();
    }
    if (loop.blankBack != 0) {
        emitBlankPage(loop.blankBack);
        loop.blankBack = 0;
    }
    ++loop.pageNumber;
}

// The first file again, from its start, after the operator has turned the
// stack over.
void prepareEvenPass(SheetLoop& loop) {
    loop.noticesGiven = true;
    // Nothing is left when every file has gone since the first pass.
    if (openFileFrom(inputFiles.first) == nullptr) return;
    sheets.fileColumnNo = 0;
    reading.atEof = false;
    reading.lineCounter = 0;
    askTurnOver();
}

} // namespace

int16_t columnX(int16_t columnNumber, int16_t columnWidth, int16_t lineNumbering,
                int16_t pageOriginX) {
    int32_t slotCells = (lineNumbering > 0 ? 7 : 3) + columnWidth;
    return wrap16(slotCells * (columnNumber - 1) * kFixedCellWidth + pageOriginX);
}

FileEntry* openFileFrom(FileEntry* entry) {
    for (; entry != nullptr; entry = entry->next) {
        inputFiles.current = entry;
        if (openFileEntry(*entry)) return entry;
    }
    inputFiles.current = nullptr;
    return nullptr;
}

int32_t printSheets() {
    int32_t inputPages = 0;
    sheets.fileColumnNo = 0;
    reading.atEof = false;
    reading.lineCounter = 0;
    SheetLoop loop;
    // The printer prints both sides: one pass, as the odd pass without its
    // suppression of the even pages.
    loop.bothSides = settings.duplex != 0 && settings.twoSided == 0;
    while (loop.pass >= 0) {
        setSideLayout(loop);
        loop.pageNumber = 1;
        loop.fileBeganAtTop = true;
        while (!reading.atEof)
            runPage(loop);
        // Standard input has no change of file that would give its notice.
        if (inputFiles.first == nullptr) finishInput(loop, "stdin");
        int32_t lastPageNumber = loop.pageNumber - 1;
        if (inputPages == 0) inputPages = lastPageNumber;
        if (!settings.twoSided || settings.oddSidesOnly) break;
        if (loop.pass == 1 && lastPageNumber > 1 && inputFiles.first != nullptr) {
            prepareEvenPass(loop);
        }
        --loop.pass;
    }
    return inputPages;
}
