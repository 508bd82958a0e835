#include "output/queue_job.h"

#include <csignal>
#include <string>

#include "base/file_entry.h"
#include "base/messages.h"
#include "base/settings.h"
#include "output/device.h"

namespace {

// The job's title for the spooler: the first file's name; none for
// standard input.
std::string jobTitle() {
    return inputFiles.first != nullptr ? inputFiles.first->name : std::string();
}

} // namespace

int startQueueJob(const ChannelJob& job, PrintQueueJob& queue) {
    PrintQueueRequest request;
    request.queue = settings.outputName.substr(1);
    request.title = jobTitle();
    // Unless told raw, a spooler takes PCL for text and prints a blank page.
    request.raw = job.raw;
    // The spooler makes the copies, so the job itself asks for none.
    request.copies = settings.copies;
    // The job asks for both sides itself too; a raw queue passes that on.
    JobSides sides = jobSidesOf(settings.duplex, settings.orientation == 'l');
    if (const char* word = queueSidesWord(sides)) request.sides = word;
    request.options = settings.queueOptions;
    PrintQueueResult started = startPrintQueue(request, queue);
    if (started.status != PrintQueueStatus::Started) {
        notice("%s", describePrintQueueFailure(started).c_str());
        return 1;
    }
    return 0;
}

bool queueJobEnded(const PrintQueueResult& result, bool submit) {
    if (result.status == PrintQueueStatus::Delivered) {
        // lp's report is its request id.
        if (submit && settings.verbosity >= 2 && !result.reportText.empty()) {
            report("%s", result.reportText.c_str());
            if (result.reportText.back() != '\n') report("\n");
        }
        return true;
    }
    bool withdrawn = !submit && result.status == PrintQueueStatus::LpKilled &&
                     (result.code == SIGTERM || result.code == SIGKILL);
    if (withdrawn) return true;
    notice("%s", describePrintQueueFailure(result).c_str());
    return false;
}
