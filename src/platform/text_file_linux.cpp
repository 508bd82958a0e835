#include "platform/text_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

InputFile standardInputFile = [] {
    InputFile f;
    f.fd = STDIN_FILENO;
    return f;
}();

namespace {

// Reads what is available into buffer + offset; 0 at the end or on error.
std::size_t readBlock(InputFile& file, std::size_t offset) {
    for (;;) {
        ssize_t n = ::read(file.fd, file.buffer + offset, kInputBufferSize - offset);
        if (n > 0) return static_cast<std::size_t>(n);
        if (n < 0 && errno == EINTR) continue;
        return 0;
    }
}

// Applies the text conventions to the block [begin, end): CR LF becomes LF,
// the first Ctrl-Z ends the data. Returns the new end.
unsigned char* applyTextMode(InputFile& file, unsigned char* begin, unsigned char* end) {
    if (void* z = std::memchr(begin, 26, static_cast<std::size_t>(end - begin))) {
        end = static_cast<unsigned char*>(z);
        file.ended = true;
    }
    unsigned char* out = begin;
    for (unsigned char* in = begin; in < end; ++in) {
        if (*in == '\r' && in + 1 < end && in[1] == '\n') continue;
        *out++ = *in;
    }
    return out;
}

} // namespace

InputFile* openInputFile(const char* path, bool binary) {
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return nullptr;
    InputFile* file = new (std::nothrow) InputFile;
    if (file == nullptr) {
        ::close(fd);
        return nullptr;
    }
    file->fd = fd;
    file->binary = binary;
    return file;
}

void closeInputFile(InputFile* file) {
    if (file == nullptr || file == &standardInputFile) return;
    ::close(file->fd);
    delete file;
}

void setStandardInputMode(bool binary) { standardInputFile.binary = binary; }

int refillInput(InputFile& file) {
    for (;;) {
        if (file.ended) {
            if (file.pendingCR) {
                file.pendingCR = false;
                return '\r';
            }
            return -1;
        }
        // A CR held back from the last block goes in front of the new one.
        std::size_t offset = 0;
        if (file.pendingCR) {
            file.buffer[0] = '\r';
            file.pendingCR = false;
            offset = 1;
        }
        std::size_t n = readBlock(file, offset);
        if (n == 0) file.ended = true;
        unsigned char* begin = file.buffer;
        unsigned char* end = file.buffer + offset + n;
        if (!file.binary) {
            end = applyTextMode(file, begin, end);
            // A CR at the very end of a block may be the first half of a pair.
            if (!file.ended && end > begin && end[-1] == '\r') {
                --end;
                file.pendingCR = true;
            }
        }
        file.pos = begin;
        file.end = end;
        if (begin < end) return *file.pos++;
    }
}
