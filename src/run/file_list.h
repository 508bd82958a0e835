// The file list: the input files of a run, in command-line order or sorted
// by name, built as the file patterns are read.
//
// State: settings.fileList (head) and settings.currentFile (while the list
// is built: the last appended entry), and an index of the list (its last
// entry, the entries by name) so that no insertion walks it. The entries
// are released only by freeFileList, the exit handler.
// Callers: the program run (building), the prescan and the page loop
// (walking).
#pragma once

#include <cstdint>
#include <string>

struct FileEntry {
    std::string name;           // the path under which the file is opened
    int32_t fullColumns = 0;    // full columns the file fills (prescan)
    int32_t leftoverLines = 0;  // lines of its last, partly filled column (prescan)
    FileEntry* next = nullptr;
    bool isStandardInput = false; // standard input: the file "-", or the input of a prescan-only run
    bool unopenable = false;      // it could not be opened (by the prescan or the print run)
    bool readFailed = false;      // a read of it failed and was reported
};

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
