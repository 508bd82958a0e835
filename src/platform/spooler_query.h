// Asks the spooler what a print queue takes: a raw queue passes the job to
// the printer unchanged (a PCL printer takes PCL there), any other queue
// has a driver that wants a document format it can convert.
//
// How: `lpoptions -p QUEUE` lists the queue's attributes, among them
// printer-make-and-model, which a raw queue gives as "Local Raw Printer";
// for lp's default destination `lpstat -d` names the queue first. Both are
// started as lp is, with an argument vector and no shell, in the C locale
// so that their words can be read; their output is read whole.
//
// State: none. Callers: the choice of the job's format for a print queue.
#pragma once

#include <string>
#include <string_view>

// The model a raw queue reports.
inline constexpr std::string_view kRawQueueModel = "Local Raw Printer";

enum class QueueKind {
    Raw,     // the printer gets the job's bytes unchanged
    NotRaw,  // a driver converts the job for the printer
    Unknown, // the spooler could not be asked
};

struct QueueKindAnswer {
    QueueKind kind = QueueKind::Unknown;
    std::string queue;  // the queue asked about: the one named, or lp's default
    std::string model;  // its printer-make-and-model, when the spooler gave one
    std::string reason; // for Unknown: why not, one line without its end
};

// Asks about the queue; an empty name is lp's default destination.
QueueKindAnswer askQueueKind(const std::string& queue);

// The value of attribute `name` in an lpoptions listing (words name=value,
// a value quoted with '' or "" or its blanks escaped with \); false when
// the listing has no such attribute.
bool listedOption(std::string_view listing, std::string_view name, std::string& value);

// The destination in lpstat -d's answer ("system default destination:
// NAME"); empty when it names none.
std::string listedDefaultDestination(std::string_view answer);
