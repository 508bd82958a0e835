#include "run/job_format.h"

#include <string>

#include "base/messages.h"
#include "base/settings.h"
#include "output/device.h"
#include "platform/spooler_query.h"

namespace {

bool toPrintQueue() {
    return settings.outputName.starts_with("@");
}

// The queue as messages name it: the one asked about, or lp's default.
std::string queueLabel(const QueueKindAnswer& answer) {
    return answer.queue.empty() ? "the default print queue" : "print queue " + shown(answer.queue);
}

bool saysWhy() {
    return settings.verbosity >= 2;
}

// The spooler decides: a queue that is raw passes the job to the printer
// unchanged; a driver converts only what it can read.
const Device& deviceTheQueueTakes() {
    QueueKindAnswer answer = askQueueKind(settings.outputName.substr(1));
    const Device& chosen = deviceForQueue(answer.kind == QueueKind::Raw);
    if (!saysWhy()) return chosen;
    switch (answer.kind) {
    case QueueKind::Raw:
        notice("%s is raw (%s): the job is %s, sent unchanged\n", queueLabel(answer).c_str(),
               shown(answer.model).c_str(), chosen.name);
        break;
    case QueueKind::NotRaw:
        notice("%s has a driver (%s): the job is %s\n", queueLabel(answer).c_str(),
               shown(answer.model).c_str(), chosen.name);
        break;
    case QueueKind::Unknown:
        notice("can't ask the spooler what %s takes (%s): the job is %s\n",
               queueLabel(answer).c_str(), shown(answer.reason).c_str(), chosen.name);
        break;
    }
    return chosen;
}

// A job the queue must pass on unchanged is sent as asked, but a queue with
// a driver hands it to a driver that cannot read it.
void warnOfRawJobForDriver(const Device& chosen) {
    if (!chosen.rawToQueue) return;
    QueueKindAnswer answer = askQueueKind(settings.outputName.substr(1));
    if (answer.kind != QueueKind::NotRaw) return;
    notice("%s has a driver (%s), not a raw queue: it may print this %s job blank\n",
           queueLabel(answer).c_str(), shown(answer.model).c_str(), chosen.name);
}

} // namespace

const Device& chooseJobDevice() {
    if (settings.printerModel.empty())
        return toPrintQueue() ? deviceTheQueueTakes() : deviceForModel(settings.printerModel);
    const Device& chosen = deviceForModel(settings.printerModel);
    if (!toPrintQueue()) return chosen;
    if (saysWhy())
        notice("the job is %s, as -M%s asks\n", chosen.name, shown(settings.printerModel).c_str());
    warnOfRawJobForDriver(chosen);
    return chosen;
}
