// Output descriptors for the redirected output: opening a file for writing,
// writing a block whole, closing with a check.
//
// State: none. Callers: the output channel, the console.
#pragma once

#include <cstddef>
#include <string>

#include "platform/file_identity.h"

constexpr int kStandardOutputFd = 1;
constexpr int kStandardErrorFd = 2;

// Creates the file, or empties it when it exists; -1 when it cannot be
// opened.
int openOutputFile(const char* path);

// Writes every byte, resuming after interruptions and partial writes; false
// with errno set when the system refuses (disk full, a closed pipe, a bad
// descriptor).
bool writeDescriptor(int fd, const void* data, std::size_t size);

// Closes a descriptor; false with errno set when the close reports an error
// (a delayed write error of some file systems shows only here).
bool closeDescriptor(int fd);

// A write to a pipe without a reader then fails with an error instead of
// killing the process, so the failure can be reported.
void ignoreBrokenPipe();

// True when the descriptor is a terminal.
bool isTerminal(int fd);

// While set, a second stop signal, which ends the program at once, removes
// the file at `path` first (a job file that would be left cut); nullptr for
// none. The text must stay as it is while it is set.
void setUrgentRemoval(const char* path);

// Removes the file `path` names when it is still the regular file that was
// opened as `opened` (the name itself, not a link to it); true when removed.
bool removeOutputFile(const std::string& path, const FileIdentity& opened);
