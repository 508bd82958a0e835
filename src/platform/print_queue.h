// A print queue: the job streams into the spooler's `lp` through a pipe
// while it is made, so memory stays flat however long the job is.
//
// State: none of its own; each job is a PrintQueueJob record owned by the
// caller. Callers: the output channel (for an output named "@QUEUE") and the
// option parser (validQueueName).
//
// How the output channel uses it: openChannel, for an output that begins
// with "@", fills a PrintQueueRequest (the name after "@", empty for the
// default destination; raw for a PCL job; the title) and calls
// startPrintQueue. Anything but Started is reported with
// describePrintQueueFailure and makes openChannel return 1. On Started the
// channel writes its buffered blocks to `job.input` with writeDescriptor, as
// to any redirected output (text mode and the write-error path unchanged; a
// closed pipe from lp is such a write error, SIGPIPE being ignored). At the
// end of the program a complete job is ended with closePrintQueue, and a
// result other than Delivered is reported and turns exit code 0 into 1
// (lp's report, its request id, is a progress message for verbosity 2); a
// run that fails before the job is complete ends it with cancelPrintQueue,
// so that no truncated job reaches the printer. The option parser rejects
// "-P@NAME" when validQueueName(NAME) is false.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct PrintQueueRequest {
    std::string queue; // the destination; empty = lp's default (LPDEST, PRINTER)
    std::string title; // the job's title; empty = none given
    bool raw = false;  // passed unchanged by the spooler (PCL)
    int copies = 0;    // copies the spooler makes; 0 = the queue's default
    std::string sides; // the "sides" the printer prints; empty = the queue's default
    // The user's spooler options, after those above so that they win.
    std::vector<std::string> options;
};

enum class PrintQueueStatus {
    Started,     // lp runs and reads the job from `input`
    Delivered,   // lp read the whole job and exited with 0
    LpNotFound,  // no lp on PATH
    StartFailed, // lp was found but could not be started; code = errno
    LpFailed,    // lp exited with status `code`, not 0
    LpKilled,    // lp was ended by signal `code`
    WaitFailed,  // lp's end could not be awaited; code = errno
};

struct PrintQueueJob {
    int input = -1;      // write end of lp's standard input, close-on-exec
    int process = -1;    // lp's process id, -1 = none
    int errorFile = -1;  // lp's error stream, an unlinked file; -1 = passed through
    int reportFile = -1; // lp's standard output (its request id), likewise
};

struct PrintQueueResult {
    PrintQueueStatus status = PrintQueueStatus::Started;
    int code = 0;
    std::string errorText;  // what lp wrote to its error stream (at most 4 KiB)
    std::string reportText; // what lp wrote to its standard output
};

// A queue name that lp takes as one: not empty, not beginning with "-"
// (lp would read an option), and without blanks or control characters.
constexpr bool validQueueName(std::string_view name) {
    if (name.empty() || name.front() == '-') return false;
    for (char c : name) {
        auto code = static_cast<unsigned char>(c);
        if (code <= ' ' || code == 127) return false;
    }
    return true;
}

// lp's argument vector for the request: "lp", then "-d" QUEUE when a queue
// is named, "-n" COPIES when copies are asked for, "-o" "raw" for a raw job,
// "-o" "sides=SIDES" when sides are asked for, "-o" OPTION for each of the
// options in order, "-t" TITLE when a title is given.
std::vector<std::string> printQueueArguments(const PrintQueueRequest& request);

// Starts lp for the request; on Started `job` holds the descriptor to
// write the job to. lp gets this process's environment and default signal
// dispositions, and no descriptor but its three standard streams.
PrintQueueResult startPrintQueue(const PrintQueueRequest& request, PrintQueueJob& job);

// Ends the job: closes `input`, so that lp submits what it read, and waits
// for lp. Delivered, LpFailed, LpKilled or WaitFailed, with lp's texts.
PrintQueueResult closePrintQueue(PrintQueueJob& job);

// Abandons the job: lp is ended by SIGTERM (by SIGKILL when it has not
// gone within two seconds) before its input closes, so that it submits
// nothing; then as closePrintQueue. A spooler that opened
// the job as it began holds it, without a document, until it times out.
PrintQueueResult cancelPrintQueue(PrintQueueJob& job);

// The message for a result that is neither Started nor Delivered, with a
// line end; for LpFailed and LpKilled lp's error text follows it.
std::string describePrintQueueFailure(const PrintQueueResult& result);
