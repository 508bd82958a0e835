// The print queue's side of a job: lp started with the job's title,
// copies, sides and the user's options, and at its end what lp made of the
// job said.
//
// State: none; the running lp is the channel's. Callers: the output
// channel, which writes the job to lp's input and ends lp.
#pragma once

#include "output/output_channel.h"
#include "platform/print_queue.h"

// Starts lp for the queue the output names ("@QUEUE", "@" for lp's
// default): 0 started, 1 not (said).
int startQueueJob(const ChannelJob& job, PrintQueueJob& queue);

// What lp's end means for a job submitted or withdrawn: true when it is
// what was asked (lp's request id said at verbosity 2 and up; its end by
// the signal that withdrew the job is no failure), false when lp failed,
// which is said.
bool queueJobEnded(const PrintQueueResult& result, bool submit);
