// One input file of the run: its name and what the prescan measured of it,
// linked in the order it is printed.
//
// State: `inputFiles`, the file list's entries (run/file_list builds them
// and defines the record; the page loop moves `current`). Callers:
// the reader opens an entry, the page loop and the composer walk and name
// them, the output channel compares them with the output.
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

struct InputFiles {
    FileEntry* first = nullptr;   // first entry of the file list
    FileEntry* current = nullptr; // entry being measured or printed
};
extern InputFiles inputFiles;
