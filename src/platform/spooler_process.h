// Starting the spooler's client programs (lp, lpstat, lpoptions): an
// argument vector and no shell, the child's standard streams set up here,
// its output collected in anonymous files that it can never block on.
//
// State: none. Callers: the print queue and the spooler query, inside the
// platform layer only.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <sys/types.h>
#include <vector>

// A descriptor of 3 or more, close-on-exec (the one given is closed when it
// is moved): the standard stream numbers are the child's, and a descriptor
// moved onto one of them must not be one already.
int aboveStandardStreams(int fd);

// An anonymous file that collects one of the child's output streams; -1
// when none can be made.
int makeCaptureFile();

// What the file collected, at most `limit` bytes; the file is closed and fd
// is -1.
std::string readCaptureFile(int& fd, std::size_t limit = std::numeric_limits<std::size_t>::max());

void closeIfOpen(int& fd);

// Starts `program` (found on PATH) with the arguments (the first is its
// name) and the environment given, its standard streams on the descriptors
// given (error -1: this program's error stream), default signal
// dispositions, an empty signal mask and no other descriptor. 0 and the
// child's id, or the error number.
int spawnSpoolerClient(const char* program, const std::vector<std::string>& arguments,
                       char* const environment[], int input, int output, int error, pid_t& pid);

// Waits for the child; -1 with errno when it cannot (a pid of 0 or less
// names no child of ours: waitpid would take any).
pid_t awaitProcess(pid_t pid, int& status);
