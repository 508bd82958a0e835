// The file list: the input files of a run, in command-line order or sorted
// by name, built as the file patterns are read.
//
// State: inputFiles.first (head) and inputFiles.current (while the list
// is built: the last appended entry), and an index of the list (its last
// entry, the entries by name) so that no insertion walks it. The entries
// are released only by freeFileList, the exit handler.
// Callers: the program run (building), the prescan and the page loop
// (walking).
#pragma once

#include <string>

#include "base/file_entry.h"

// Expands one file pattern into entries, inserted by sortMode as it stands;
// writes "No match for %s.\n" when nothing matches (and "cannot open ''"
// for the empty name) and sets inputFailed, so the run ends with 1.
void expandFilePattern(const char* pattern);

// The file "-": an entry for standard input, named "stdin", inserted like a
// file's. Standard input is read once: a second one is an option error.
void addStandardInputEntry();

// Whether the list holds the entry of standard input.
bool listHoldsStandardInput();

// Inserts one entry: appended, or sorted by name while sortMode is set.
void insertFileEntry(FileEntry* entry);

// Sorted insertion order: names compared byte by byte with A to Z taken as
// a to z; negative, zero or positive.
int compareNames(const std::string& a, const std::string& b);

// The exit handler: releases the entries from the head; the list is empty.
void freeFileList();
