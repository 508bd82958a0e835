// The line reader: turns the current input into output lines, text lines
// (tabs expanded, overstrikes collected, form feeds reported, long lines cut
// or wrapped) or, with a dump radix set, dump lines (text/dump_lines).
//
// With a set other than the plain bytes (from -C or the locale), a text
// input is read through the character decoder (text/char_decoder): its
// cells are what the line is made of; a decoded symbol of a control code
// is a cell, never a control.
//
// State: the one-item look-ahead, the continuation flag and the decoder
// with its counts, which belong to the input being read; every opening of
// an input clears them.
// Callers: the prescan, the column composer; the program run, the prescan
// and the page loop open and close inputs through the functions below.
#pragma once

#include <cstdint>
#include <string>

#include "text/char_decoder.h"
#include "text/text_line.h"

struct FileEntry;
struct InputFile;

// The input layer's standard-input stream (platform/text_file).
extern InputFile standardInputFile;

// What the run has read so far: the open input and its counts, kept by the
// reader and by the page loop that walks the inputs.
struct ReaderRun {
    InputFile* inputStream = &standardInputFile; // the open input; nullptr = none
    bool atEof = true;             // the current input is exhausted
    int32_t lineCounter = 0;       // lines read from the current file
    int32_t prescanLineNo = 0;     // number of the line being measured
    int32_t truncatedLines = 0;    // truncated lines of the current file
    int32_t longestLineLength = 0; // cells of the longest truncated line of the file
    int32_t longestLineNo = 0;     // its line number
    bool inputFailed = false;      // an input could not be opened or read: the run ends with 1
    bool inputRead = false;        // an input was read (to its end, or in part before it failed)
};
extern ReaderRun reading;

// Values of the look-ahead besides a byte (1 to 255).
constexpr int kNoLookahead = -2;  // nothing read ahead
constexpr int kLookaheadEnd = -1; // the input has reported its end

struct LineReaderState {
    int lookahead = kNoLookahead;    // the next input byte (or decoder result), already read
    int16_t continuationPending = 0; // the previous line was cut for wrapping
    CharDecoder decoder;             // with -C: the current input's decoder and counts
};

// Fills line and its overstrikes with the next line and returns its result
// code (text/text_line.h). A dump line comes with an empty list.
int16_t readLine(TextLine& line, OverstrikeList& overstrikes);

// Whether the device in use can show the byte; a byte it cannot show
// becomes a blank cell. PCL shows every byte; PostScript shows 33 to 126,
// and with fixed spacing also 127 to 175 and 225; with -C it shows every
// byte as PCL does.
bool psPrintable(int code);

// At verbosity 1 and up, one line for an input that had characters without
// a glyph or invalid bytes: its name and both counts. Called once the input
// has been printed, before it is closed.
void noticeDecodingCounts(const std::string& name);

// At verbosity 2 and up, for an input that `auto` judged, the set it was
// read as: "NAME: read as latin1".
void noticeCharSetJudged(const std::string& name);

// Forgets the look-ahead and the continuation flag, and starts the decoder
// afresh.
void resetLineReader();

// Tests and fuzzing: with on, every line takes the general reader and none
// the short ways that plain lines take, so that the two can be compared on
// the same input; off again (the start) the short ways are back.
void useGeneralReaderOnly(bool on);

// The state kept between calls (for tests).
const LineReaderState& lineReaderState();

// Opens the named file with inputOpenMode as inputStream and starts the
// reader afresh; false when the file cannot be opened (inputStream is then
// none).
bool openInputStream(const std::string& name);

// Opens the entry like openInputStream; one that cannot be opened is
// reported ("cannot open NAME: reason"), marked unopenable and sets
// inputFailed. An entry marked before is not tried again.
bool openFileEntry(FileEntry& entry);

// Makes the standard input the input, in the mode inputOpenMode gives, and
// starts the reader afresh.
void useStandardInputStream();

// Reports a failed read of inputStream, once: "read error: NAME: reason"
// (NAME the current file, or stdin), and sets inputFailed; sets inputRead
// for an input that did not fail or gave data before it did.
void reportReadError();

// Reports a failed read, then closes inputStream unless it is the standard
// input; inputStream is none.
void closeInputStream();
