#include "run/prescan.h"

#include <algorithm>
#include <string>

#include "base/console_helpers.h"
#include "base/messages.h"
#include "base/settings.h"
#include "layout/line_position.h"
#include "platform/text_file.h"
#include "run/file_list.h"
#include "text/line_reader.h"
#include "text/text_line.h"

namespace {

// The indent under the file name for the second line of a report.
constexpr const char* kReportIndent = "                              "; // 30 blanks

// Rewrites the live count: as many backspaces as the count shown has
// characters, so that it keeps its place at any number of digits.
void showLiveCount(int32_t count, int& shownWidth) {
    const std::string digits = std::to_string(count);
    report("%s%3d", std::string(static_cast<std::size_t>(shownWidth), '\b').c_str(), count);
    shownWidth = std::max(3, static_cast<int>(digits.size()));
}

// Lays the lines of the open input into columns by the composer's rule and
// counts the full columns and the leftover lines; `live` rewrites the count
// shown after every full column.
void measureColumns(FileEntry& entry, bool live) {
    TextLine text;
    OverstrikeList overstrikes;
    const int32_t lines = settings.linesPerColumn;
    int shownWidth = 3; // the "  0" written before
    int16_t result = 0;
    while (result >= 0) {
        int32_t position = 1;
        while (position <= lines && result >= 0) {
            ++reading.prescanLineNo;
            result = readLine(text, overstrikes);
            position = nextLinePosition(position, lines, result, text.empty());
        }
        --position;
        if (position == lines) {
            ++entry.fullColumns;
            if (live) showLiveCount(entry.fullColumns, shownWidth);
        } else {
            entry.leftoverLines = position;
        }
    }
}

// The rest of the file's report line, after the live column count.
void reportFile(const FileEntry& entry) {
    if (settings.verbosity > 1) {
        report(" full columns + %3d lines", entry.leftoverLines);
        if (reading.truncatedLines == 1) {
            report(",\n");
            writeDirectText(kReportIndent);
            report(" line %d (length: %d) will be truncated.\n", reading.longestLineNo,
                   reading.longestLineLength);
        } else if (reading.truncatedLines > 1) {
            report(", %3d lines will be truncated,\n", reading.truncatedLines);
            writeDirectText(kReportIndent);
            report("longest line: %d with %d characters.\n", reading.longestLineNo,
                   reading.longestLineLength);
        } else {
            report(".\n");
        }
    } else if (settings.verbosity == 1 && reading.truncatedLines == 1) {
        report("%20s: line %d (length: %d) will be truncated.\n", shown(entry.name).c_str(),
               reading.longestLineNo, reading.longestLineLength);
    } else if (settings.verbosity == 1 && reading.truncatedLines > 1) {
        report("\r%20s: truncate %d lines, longest line: %d (length: %d).\n", shown(entry.name).c_str(),
               reading.truncatedLines, reading.longestLineNo, reading.longestLineLength);
    }
}

// Measures one entry. An entry that cannot be opened keeps its name, so
// that the print run can name it, and is marked instead.
void prescanEntry(FileEntry& entry) {
    entry.fullColumns = 0;
    entry.leftoverLines = 0;
    if (entry.isStandardInput) {
        useStandardInputStream();
    } else if (!openFileEntry(entry)) {
        return;
    }
    reading.prescanLineNo = 0;
    reading.longestLineLength = 0;
    reading.longestLineNo = 0;
    reading.truncatedLines = 0;
    // Away from a terminal the line is written once, when it is known, so
    // that a read error reported at the end of the file cannot split it.
    const bool reported = settings.verbosity > 1;
    const bool live = reported && liveProgress();
    const std::string name = shown(entry.name);
    if (live) report("%-20s   0", name.c_str());
    measureColumns(entry, live);
    const bool failed = reading.inputStream != nullptr && reading.inputStream->readError != 0;
    // The read error gets a line of its own; the report line follows whole.
    if (live && failed) clearLine();
    // Standard input is read to its end and left open.
    if (entry.isStandardInput) {
        reportReadError();
    } else {
        closeInputStream();
    }
    if (reported && (!live || failed)) report("%-20s %3d", name.c_str(), entry.fullColumns);
    reportFile(entry);
    // A print run tells the set once, after printing the input.
    if (settings.prescanOnly) noticeCharSetJudged(entry.name);
}

} // namespace

void prescanFiles() {
    int32_t visited = 0;
    int32_t totalColumns = 0;
    for (FileEntry* entry = inputFiles.first; entry != nullptr; entry = entry->next) {
        inputFiles.current = entry;
        prescanEntry(*entry);
        ++visited;
        totalColumns += entry->fullColumns + (entry->leftoverLines != 0 ? 1 : 0);
    }
    inputFiles.current = nullptr;
    if (settings.verbosity > 1 && inputFiles.first != nullptr && visited > 1) {
        report("total: %d files, %d columns\n", visited, totalColumns);
    }
}
