// Running one child process and measuring it the way the benchmark needs:
// wall time on a monotonic clock around fork/exec/wait4, and the child's
// own rusage (peak RSS, user and system time).
//
// State: none. Callers: the benchmark's job rounds and memory runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ChildMeasure {
    double wallSeconds = 0;
    double cpuSeconds = 0;         // user + system
    long peakRssKiB = 0;           // ru_maxrss
    int exitCode = -1;             // -1 when the child ended by a signal
    std::uint64_t stdoutBytes = 0; // only when the output is counted
    std::uint64_t fedBytes = 0;    // only with a feed: what the pipe took before it closed
};

// Where the child's standard input comes from.
struct ChildInput {
    std::string path;            // the file itself, or the file fed through a pipe
    std::uint64_t feedTotal = 0; // nonzero: a pipe carries the file, repeated, up to this
    bool terminal = false;       // the child's session gets a pseudo-terminal that stays silent
};

// Runs argv[0] with the arguments, standard output and error to /dev/null
// (or standard output counted through a pipe), in a session of its own:
// without a controlling terminal, or with a silent pseudo-terminal as one
// (an interactive user's case: smalltxt then polls it for keys). Ends the benchmark when the
// program cannot be started.
//
// ru_maxrss of a forked child starts from the anonymous memory it shares
// with the benchmark at the fork, so the benchmark keeps its own heap small
// (the feed goes through a 64 KiB buffer) and reports that floor.
ChildMeasure runChild(const std::vector<std::string>& argv, const ChildInput& input,
                      bool countStdout = false);

// Seconds on the monotonic clock.
double monotonicSeconds();
