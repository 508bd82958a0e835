// Runs the built smalltxt binary for end-to-end tests, and scratch
// directories to run it in.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct RunResult {
    int exitCode = -1; // the exit status, or 128 + signal
    std::string out;   // standard output
    std::string err;   // the error stream
};

struct RunOptions {
    std::vector<std::string> args;  // without the program name
    std::string input;              // standard input
    // Added to PATH=/usr/bin:/bin, TZ=UTC, HOME=/nonexistent, LC_ALL=C
    // and PAPERSIZE=a4; one of those named again is replaced (LC_ALL with
    // an empty value lets LC_CTYPE and LANG speak).
    std::vector<std::pair<std::string, std::string>> env;
    std::string cwd;                // empty: the current directory
    std::string program;            // empty: the built binary
};

// Runs the binary with a clean environment and without a controlling
// terminal (a new session), so nothing waits for a key.
RunResult runSmalltxt(const RunOptions& options);

// A fresh directory, removed with its contents at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const;
    // Writes a file below the directory and returns its path.
    std::string write(const std::string& name, const std::string& content) const;

private:
    std::string path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
