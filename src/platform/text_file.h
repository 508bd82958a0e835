// The input layer: files and standard input read through an own block
// buffer. Text mode removes every CR directly followed by LF and ends the
// data at the first Ctrl-Z; binary mode delivers every byte.
//
// State: the standard-input stream `standardInputFile`; each opened file is
// one heap InputFile owned by whoever opened it.
// Callers: the line reader (bytes), and through it the program run, the
// prescan and the sheet loop (open and close).
#pragma once

#include <cstddef>

constexpr std::size_t kInputBufferSize = 64 * 1024;

struct InputFile {
    int fd = -1;
    bool binary = false;
    bool ended = false;     // no byte will follow what is in the buffer
    bool pendingCR = false; // text mode: a CR ended the last block, its fate unknown
    unsigned char* pos = nullptr;
    unsigned char* end = nullptr;
    unsigned char buffer[kInputBufferSize + 1];
};

// Opens a file for reading; nullptr when it cannot be opened.
InputFile* openInputFile(const char* path, bool binary);
// Closes a file opened by openInputFile; the standard input is left open.
void closeInputFile(InputFile* file);
// Makes the standard input read in text or binary mode.
void setStandardInputMode(bool binary);

// The next byte, or -1 at the end (a read error counts as the end).
int refillInput(InputFile& file);
inline int readInputByte(InputFile& file) {
    return file.pos < file.end ? *file.pos++ : refillInput(file);
}
