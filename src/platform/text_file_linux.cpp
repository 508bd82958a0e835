#include "platform/text_file.h"

#include <cstring>
#include <unistd.h>

#include "platform/disk_interface.h"
#include "platform/standard_streams.h"
#include "platform/stop_signals.h"

InputFile standardInputFile{.fd = STDIN_FILENO, .buffer = {}};

namespace {

constexpr unsigned char kCR = 13;
constexpr unsigned char kLF = 10;
constexpr unsigned char kCtrlZ = 26;

// Stands for the error of a standard input that was closed at start-up.
constexpr int kClosedAtStart = -1;

int lastOpenError = 0; // errno of the last open that failed

// Reads what is available into buffer + offset; 0 at the end or on error,
// which is kept in readError.
std::size_t readBlock(InputFile& file, std::size_t offset) {
    DiskInterface* source = file.disk;
    if (source == nullptr) {
        // Its /dev/null would read as an empty input.
        if (standardDescriptorWasClosed(file.fd)) {
            file.readError = kClosedAtStart;
            return 0;
        }
        source = &systemDisk();
    }
    int error = 0;
    long n = source->readFile(file.fd, file.buffer + offset, kInputBufferSize - offset, error);
    if (n > 0) {
        file.gaveData = true;
        return static_cast<std::size_t>(n);
    }
    if (n < 0) file.readError = error;
    return 0;
}

// Removes every CR directly followed by LF from [begin, end) and returns the
// new end. Blocks without CR, the usual case, are left untouched.
unsigned char* dropCRBeforeLF(unsigned char* begin, unsigned char* end) {
    auto* cr =
        static_cast<unsigned char*>(std::memchr(begin, kCR, static_cast<std::size_t>(end - begin)));
    if (cr == nullptr) return end;
    unsigned char* out = cr;
    unsigned char* in = cr;
    while (in < end) {
        // in stands on a CR; a CR before LF is left out.
        if (in + 1 < end && in[1] == kLF) ++in;
        auto* next = static_cast<unsigned char*>(
            std::memchr(in + 1, kCR, static_cast<std::size_t>(end - in - 1)));
        if (next == nullptr) next = end;
        std::size_t length = static_cast<std::size_t>(next - in);
        std::memmove(out, in, length);
        out += length;
        in = next;
    }
    return out;
}

// Applies the text conventions to a fresh block [begin, end) and returns the
// end of the bytes to deliver.
unsigned char* applyTextMode(InputFile& file, unsigned char* begin, unsigned char* end) {
    if (file.endsAtCtrlZ) {
        if (void* z = std::memchr(begin, kCtrlZ, static_cast<std::size_t>(end - begin))) {
            end = static_cast<unsigned char*>(z);
            file.ended = true;
        }
    }
    end = dropCRBeforeLF(begin, end);
    // A CR at the very end of a block may be the first half of a pair, a
    // Ctrl-Z the file's last byte; either waits for the next block.
    if (end > begin && (end[-1] == kCR || end[-1] == kCtrlZ)) {
        if (!file.ended) {
            file.heldByte = *--end;
        } else if (end[-1] == kCtrlZ) {
            --end;
        }
    }
    return end;
}

// Puts a byte held back from the last block at buffer + offset; the new
// offset.
std::size_t placeHeldByte(InputFile& file, std::size_t offset) {
    if (file.heldByte < 0) return offset;
    file.buffer[offset] = static_cast<unsigned char>(file.heldByte);
    file.heldByte = -1;
    return offset + 1;
}

void forgetBuffer(InputFile& file) {
    file.pos = file.buffer;
    file.end = file.buffer;
}

} // namespace

InputFile* openInputFile(const char* path, bool binary) {
    DiskInterface& source = disk();
    int fd = source.openFile(path, lastOpenError);
    if (fd < 0) return nullptr;
    // A failed allocation ends the run through the program's new handler.
    InputFile* file = new InputFile;
    file->fd = fd;
    file->disk = &source;
    file->binary = binary;
    forgetBuffer(*file);
    return file;
}

InputFile* openConfigurationFile(const char* path) {
    InputFile* file = openInputFile(path, false);
    if (file != nullptr) file->endsAtCtrlZ = true;
    return file;
}

const char* openErrorText() {
    return std::strerror(lastOpenError);
}

void closeInputFile(InputFile* file) {
    if (file == nullptr || file->disk == nullptr) return;
    file->disk->closeFile(file->fd);
    delete file;
}

void setStandardInputMode(bool binary) {
    standardInputFile.binary = binary;
}

void resetStandardInputFile() {
    standardInputFile.binary = false;
    standardInputFile.ended = false;
    standardInputFile.heldByte = -1;
    standardInputFile.readError = 0;
    standardInputFile.gaveData = false;
    forgetBuffer(standardInputFile);
}

const char* readErrorText(const InputFile& file) {
    return file.readError == kClosedAtStart ? "closed" : std::strerror(file.readError);
}

int refillInput(InputFile& file) {
    // A block at a time: a long read without output stops here too.
    reachSafePoint();
    while (!file.ended) {
        // A byte held back from the last block goes in front of the new one.
        std::size_t offset = placeHeldByte(file, 0);
        std::size_t n = readBlock(file, offset);
        if (n == 0) file.ended = true;
        unsigned char* begin = file.buffer;
        unsigned char* end = file.buffer + offset + n;
        if (!file.binary) end = applyTextMode(file, begin, end);
        file.pos = begin;
        file.end = end;
        if (begin < end) return *file.pos++;
    }
    forgetBuffer(file);
    return -1;
}

std::size_t peekInput(InputFile& file, std::size_t want) {
    if (want > kInputBufferSize - 1) want = kInputBufferSize - 1;
    std::size_t unread = static_cast<std::size_t>(file.end - file.pos);
    if (unread >= want || file.ended) return unread;
    std::memmove(file.buffer, file.pos, unread);
    file.pos = file.buffer;
    file.end = file.buffer + unread;
    while (unread < want && !file.ended) {
        // A byte held back goes behind the unread bytes, ahead of the new ones.
        std::size_t offset = placeHeldByte(file, unread);
        const std::size_t n = readBlock(file, offset);
        if (n == 0) file.ended = true;
        unsigned char* end = file.buffer + offset + n;
        if (!file.binary) end = applyTextMode(file, file.buffer + unread, end);
        file.end = end;
        unread = static_cast<std::size_t>(end - file.buffer);
    }
    return unread;
}
