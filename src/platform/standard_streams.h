// The standard descriptors 0 to 2 at start-up: one that is closed gets
// /dev/null, so that no file opened later takes its number (progress
// messages written into a job, a job's own input taken for its output), and
// is remembered, so that reading or writing through it is still an error.
//
// State: which of the three were closed. Callers: the program run (once, at
// start-up), the input layer, the console and the output channel (asking).
#pragma once

// Opens /dev/null onto each of the descriptors 0 to 2 that is closed.
void guardStandardDescriptors();

// True when the descriptor (0 to 2) was closed when the program started.
bool standardDescriptorWasClosed(int fd);
