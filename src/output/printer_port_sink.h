// The printer port as the channel's destination: every byte waits for a
// printer that is ready (the retry prompt for a problem, the busy ticker,
// a key that interrupts a busy wait) and is printed as it comes.
//
// State: the port's busy ticker position (in the channel's record).
// Callers: the output channel.
#pragma once

#include "output/channel_sink.h"

// The start-up wait: up to two seconds (three with the clock's resolution)
// for a printer without problems; a busy one passes. 0 ready, -1 the port
// could not be opened or the printer did not become ready in time (said).
int waitForPrinter();

ChannelSink& printerPortSink();
