// Inputs for the reader tests: bytes written to a temporary file, or
// streamed through a pipe by a child process (for inputs too large to hold).
#pragma once

#include <functional>
#include <string>

#include "support/fakes.h"
#include "support/run_binary.h"

// A child process that writes into a pipe; path() names the read end so it
// can be opened like a file. The writer gets the write end; the child ends
// when it returns. The destructor closes the pipe, ends the child if it is
// still writing, and reaps it.
class PipeSource {
  public:
    explicit PipeSource(const std::function<void(int fd)>& writer);
    ~PipeSource();
    PipeSource(const PipeSource&) = delete;
    PipeSource& operator=(const PipeSource&) = delete;
    const std::string& path() const { return path_; }
    int readFd() const { return readFd_; }

  private:
    int readFd_ = -1;
    int pid_ = -1;
    std::string path_;
};

// Writes all of data to fd (for PipeSource writers); false on failure.
bool writeAll(int fd, const char* data, std::size_t size);

// The resident set size of this process [KiB].
long residentKiB();

// A fixture that opens byte strings as the input through openInputStream.
class InputTest : public ProgramTest {
  protected:
    TempDir dir;
    int files = 0;
    void SetUp() override;
    // Opens bytes as the input in the mode inputOpenMode gives.
    void openBytes(const std::string& bytes);
};
