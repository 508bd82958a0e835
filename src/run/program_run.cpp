#include "run/program_run.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "base/messages.h"
#include "base/program_exit.h"
#include "base/settings.h"
#include "layout/sheet_sequencing.h"
#include "output/device.h"
#include "fonts/prop_widths.h"
#include "output/output_channel.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dir_search.h"
#include "platform/standard_streams.h"
#include "platform/stop_signals.h"
#include "run/file_list.h"
#include "run/job_format.h"
#include "run/layer_hooks.h"
#include "run/option_parser.h"
#include "run/option_sources.h"
#include "run/paper_settling.h"
#include "run/prescan.h"
#include "run/usage_text.h"
#include "text/line_reader.h"
#include "text/locale_char_set.h"

namespace {

[[noreturn]] void outOfMemory() {
    // Restore the default first, so a failure inside the exit cannot loop.
    std::set_new_handler(nullptr);
    report("out of memory\n");
    endProgram(1);
}

bool toPrintQueue() {
    return settings.outputName.starts_with("@");
}

// Spooler options mean nothing to a port or a file: asking for them there
// is an option error, whichever source gave them.
void requireQueueForQueueOptions() {
    if (settings.queueOptions.empty() || toPrintQueue()) return;
    report("-Q needs a print queue: -P@QUEUE\n");
    exitWithUsageHint();
}

// The options that narrow the pages printed, as the user gave them.
std::string pageRangeWords() {
    std::string words;
    auto add = [&](const std::string& word) { words += (words.empty() ? "" : " ") + word; };
    if (settings.firstPage > 1) add("-a" + std::to_string(settings.firstPage));
    if (settings.lastPageGiven) add("-z" + std::to_string(settings.lastPage));
    if (settings.evenSidesOnly) add("-2e");
    return words;
}

// A range that ends before it starts selects no page of any input: the
// run ends before the output is opened or an input read.
void refuseEmptyPageRange() {
    int32_t first = settings.firstPage > 1 ? settings.firstPage : 1;
    if (settings.prescanOnly || !settings.lastPageGiven || settings.lastPage >= first)
        return;
    notice("no page in the range %s\n", pageRangeWords().c_str());
    endProgram(1);
}

// A job without a page, or made of no input at all, is no job: nothing is
// submitted and no job file is left.
void abandonEmptyJob(int32_t inputPages) {
    if (!reading.inputRead) {
        // Every input failed; each failure was reported.
        abandonJob();
        endProgram(1);
    }
    if (sheets.pageCount != 0) return;
    // Past the range's end the input was not read on: its size is unknown.
    bool readToItsEnd = !settings.lastPageGiven || inputPages <= settings.lastPage;
    std::string size;
    if (readToItsEnd)
        size = ": the input has " + std::to_string(inputPages) + (inputPages == 1 ? " page" : " pages");
    notice("no page in the range %s%s\n", pageRangeWords().c_str(), size.c_str());
    abandonJob();
    endProgram(1);
}

} // namespace

bool isOptionArgument(const char* argument) {
    if (argument[0] == '-') return true;
    // An absolute path begins with "/" too; only a word without a second
    // "/" is an option.
    return argument[0] == '/' && std::strchr(argument + 1, '/') == nullptr;
}

// A. Start-up.
void startUp(const char* argv0) {
    guardStandardDescriptors();
    installLayerHooks();
    installStopSignalEnd();
    writableSettings.startTime = systemClock().calendarTime();
    std::set_new_handler(outOfMemory);
    installExitHandler(freeFileList);
    writableSettings.programDir = executableDirectory(argv0);
    if (const char* value = std::getenv("SMALLTXT")) {
        // Whole: a value cut inside a word would change the word.
        std::string copy = value;
        parseOptionString(copy.data(), "environmental variable", 1);
    }
}

// The long words every command line knows; none of them can be a
// user-defined argument. True when the word was one of them.
bool applyLongWord(std::string_view word, bool& optionsEnded) {
    if (word == "--") {
        optionsEnded = true;
        return true;
    }
    if (word == "--help") {
        showUsageText();
        endProgram(0);
    }
    if (word == "--version") {
        showVersionText();
        endProgram(0);
    }
    return false;
}

// B, C, D. Command-line arguments, left to right, each completely; after
// "--" every argument is a file name.
void readArguments(int argc, char** argv) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (optionsEnded) {
            expandFilePattern(argument);
            reading.inputStream = nullptr;
            continue;
        }
        if (applyLongWord(argument, optionsEnded)) continue;
        if (std::string_view(argument) == "-") {
            addStandardInputEntry();
            reading.inputStream = nullptr; // read as the list's entry
            continue;
        }
        if (isOptionArgument(argument)) {
            if (parseOption(argument + 1, 1) != 0) {
                report("*** unknown argument: %s\n", shown(argument).c_str());
                exitWithUsageHint();
            }
            continue;
        }
        expandFilePattern(argument);
        reading.inputStream = nullptr; // a run with file arguments never reads standard input
    }
}

// E. Settling, in exactly this order.
void settleSettings() {
    requireQueueForQueueOptions();
    // What was ignored, said once the last -v is known.
    reportIgnoredOptions();
    // Standard input is read once: neither measured first nor read again.
    const bool readsStandardInput = inputFiles.first == nullptr || listHoldsStandardInput();
    // E1: the device, once for the run: the -M word's, or the format the
    // print queue takes.
    useDevice(chooseJobDevice());
    writableSettings.fontsShowEveryCode = device().showsEveryCode;
    // E2
    writableSettings.columnWidthDots = wrap16(settings.columnWidth * kFixedCellWidth);
    // E3
    if (settings.newFileMode == 'x') writableSettings.prescan = true;
    if (settings.prescanOnly) {
        // E4
        writableSettings.prescan = true;
        if (settings.verbosity < 2) writableSettings.verbosity = 2;
    } else {
        // E5
        if (readsStandardInput && settings.prescan) {
            writableSettings.prescan = false;
            notice("can't prescan stdin\n");
        }
        // E6
        if (!readsStandardInput && settings.headerLevel > 3) writableSettings.prescan = true;
        // E7
        if (!settings.prescan && settings.newFileMode == 'x') {
            notice("no prescan, revert to -Nc\n");
            writableSettings.newFileMode = 'c';
        }
    }
    // E8
    if (settings.proportional && settings.dumpMode != 0) {
        notice("reverted to fixed spacing for dump\n");
        writableSettings.proportional = false;
    }
    // E9: no one turns a stack over between the passes of a job that goes
    // to a file, and a spooler cannot wait for it: a queue's printer is
    // asked to print both sides instead.
    if (!settings.outputName.empty() && settings.twoSided && !settings.evenSidesOnly &&
        !settings.oddSidesOnly) {
        if (toPrintQueue()) {
            writableSettings.twoSided = false;
            writableSettings.duplex = true;
        } else {
            notice("Printing odd sides only to '%s'\n", shown(settings.outputName).c_str());
            notice("use -2e to print even sides, or -2d for a printer that prints both sides.\n");
            writableSettings.oddSidesOnly = true;
        }
    }
    // E10: standard input of a prescan-only run, marked by a flag (a file
    // called "stdin" stays a file). Without standard input (file arguments
    // that matched nothing) there is nothing to measure.
    if (settings.prescanOnly && inputFiles.first == nullptr && reading.inputStream != nullptr) {
        FileEntry* entry = new FileEntry;
        entry->name = "stdin";
        entry->isStandardInput = true;
        inputFiles.first = entry;
    }
    // E11: the paper, the lines that fit it and the notice of what does not.
    settlePaper();
    // E12: without -C the inputs are in the locale's character set.
    if (!settings.charSetGiven) writableSettings.charSet = localeCharSet();
    // E13: a range that ends before it starts prints nothing.
    refuseEmptyPageRange();
}

// F. Prescan.
void runPrescan() {
    if (settings.prescanOnly && inputFiles.first == nullptr) {
        notice("no files\n");
        endProgram(1);
    }
    if (settings.prescan) prescanFiles();
    if (!settings.prescanOnly) return;
    int code = reading.inputFailed ? 1 : 0;
    // The report is all that this run makes: one that did not reach the
    // error stream whole is a failure, said there if it still takes it.
    if (const char* reason = errorStreamFailure()) {
        report("write error for standard error: %s\n", reason);
        code = 1;
    }
    endProgram(code);
}

// G. Opening the first input.
void openFirstInput() {
    if (inputFiles.first != nullptr) {
        // The second pass (or the even one after a counted odd one) would
        // find standard input at its end.
        if (settings.twoSided && !settings.oddSidesOnly && listHoldsStandardInput()) {
            notice("can't read stdin twice: printing one-sided\n");
            writableSettings.twoSided = false;
        }
        // Files that cannot be opened are left out; with none left there is
        // nothing to print.
        if (openFileFrom(inputFiles.first) == nullptr) {
            notice("no files\n");
            endProgram(1);
        }
        return;
    }
    if (reading.inputStream == nullptr) {
        notice("no files\n");
        endProgram(1);
    }
    // Standard input cannot be read a second time.
    writableSettings.twoSided = false;
    inputFiles.current = nullptr;
    useStandardInputStream();
}

// H. The job.
void runJob() {
    // A queue's spooler makes the copies: asked in the job too, they would
    // be multiplied.
    JobStart start{settings.paper, jobRequestsPaper(),
                   jobSidesOf(settings.duplex, settings.orientation == 'l'),
                   toPrintQueue() ? 0 : settings.copies};
    if (device().beginJob(start) != 0) endProgram(1);
    reading.inputRead = false; // the prescan's reading does not count
    int32_t inputPages = printSheets();
    // Standard input is never closed; a file is checked when it is.
    reportReadError();
    // A job cut by a stop signal is never completed.
    reachSafePoint();
    abandonEmptyJob(inputPages);
    device().endJob();
    markJobComplete();
    // The job is complete, but what could not be read is missing from it.
    endProgram(reading.inputFailed ? 1 : 0);
}

void runProgram(int argc, char** argv) {
    startUp(argc > 0 ? argv[0] : nullptr);
    readArguments(argc, argv);
    settleSettings();
    runPrescan();
    openFirstInput();
    runJob();
}
