// The input layer: files and standard input read through an own block
// buffer. Text mode removes every CR directly followed by LF and a Ctrl-Z
// that is the very last byte (the old end-of-file mark); a Ctrl-Z anywhere
// else is data (the line reader ends the text there only with -Zon). The
// configuration files keep the whole DOS rule: their data end at the first
// Ctrl-Z. Binary mode delivers every byte. A failed read
// ends the data and is kept (readError) for the caller to report.
//
// State: the standard-input stream `standardInputFile`; each opened file is
// one heap InputFile owned by whoever opened it.
// Callers: the line reader (bytes), and through it the program run, the
// prescan and the sheet loop (open and close).
#pragma once

#include <cstddef>

class DiskInterface;

constexpr std::size_t kInputBufferSize = 64 * 1024;

struct InputFile {
    int fd = -1;                   // the disk's handle; a descriptor for the standard input
    DiskInterface* disk = nullptr; // the disk that opened it; none for the standard input
    bool binary = false;
    bool ended = false;           // no byte will follow what is in the buffer
    int heldByte = -1;            // text mode: a CR or Ctrl-Z ended the last block, its fate unknown
    bool endsAtCtrlZ = false;     // text mode: the data end at the first Ctrl-Z
    int readError = 0;            // the system's error of a failed read, 0 for none
    bool gaveData = false;        // a read delivered bytes
    unsigned char* pos = nullptr; // next byte to deliver
    unsigned char* end = nullptr; // end of the delivered bytes in the buffer
    unsigned char buffer[kInputBufferSize];
};

// The standard input; its mode follows setStandardInputMode.
extern InputFile standardInputFile;

// Opens a file of the active disk for reading; nullptr when it cannot be
// opened.
InputFile* openInputFile(const char* path, bool binary);
// Opens a configuration file in text mode with the data ending at its first
// Ctrl-Z; nullptr when it cannot be opened.
InputFile* openConfigurationFile(const char* path);
// Why the last openInputFile that failed could not open its file, in the
// system's words.
const char* openErrorText();
// Closes a file opened by openInputFile; the standard input is left open.
void closeInputFile(InputFile* file);
// Makes the standard input read in text or binary mode.
void setStandardInputMode(bool binary);
// Forgets what the standard input has buffered and that it has ended, and
// returns it to text mode (tests read several inputs through it).
void resetStandardInputFile();

// Fills the buffer from the file and delivers its first byte; -1 at the end.
int refillInput(InputFile& file);

// Makes at least want bytes (at most kInputBufferSize - 1) stand unread in
// the buffer, unless the input ends first: the unread bytes move to the
// front and more are read behind them by the same rules as refillInput.
// Returns how many bytes stand unread from file.pos on.
std::size_t peekInput(InputFile& file, std::size_t want);

// Why reading the file failed, in words ("closed" for a standard input that
// was closed at start-up); only while readError is set.
const char* readErrorText(const InputFile& file);

// The next byte, or -1 at the end (a failed read ends the data too).
inline int readInputByte(InputFile& file) {
    return file.pos < file.end ? *file.pos++ : refillInput(file);
}

// Reads a file like readInputByte with the buffer position held in the
// cursor itself: a loop that stores bytes through a char pointer would
// otherwise reload the position from the file after every byte. The file's
// position is brought up to date when the cursor goes; nothing else may read
// the file while a cursor on it exists.
class InputCursor {
  public:
    explicit InputCursor(InputFile& file) : file_(file), pos_(file.pos), end_(file.end) {}
    ~InputCursor() { file_.pos = pos_; }
    InputCursor(const InputCursor&) = delete;
    InputCursor& operator=(const InputCursor&) = delete;

    int next() { return pos_ < end_ ? *pos_++ : refill(); }

    // The bytes buffered ahead, for a caller that scans them in bulk and
    // then consumes those it took with consumeTo.
    const unsigned char* ahead() const { return pos_; }
    const unsigned char* aheadEnd() const { return end_; }
    void consumeTo(const unsigned char* p) { pos_ += p - pos_; }

    // Looks want bytes ahead (peekInput); they begin at ahead().
    std::size_t peek(std::size_t want) {
        file_.pos = pos_;
        const std::size_t unread = peekInput(file_, want);
        pos_ = file_.pos;
        end_ = file_.end;
        return unread;
    }

  private:
    int refill() {
        file_.pos = pos_;
        int b = refillInput(file_);
        pos_ = file_.pos;
        end_ = file_.end;
        return b;
    }

    InputFile& file_;
    unsigned char* pos_;
    unsigned char* end_;
};
