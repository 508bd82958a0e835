// Whole jobs kept byte for byte under tests/golden/: how a case is read, run
// in a sealed working directory, and compared with what is stored.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct GoldenCase {
    std::string name;                // the directory's name
    std::string directory;           // tests/golden/<name>
    std::vector<std::string> inputs; // paths below the source tree, copied by base name
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    std::string stdinInput; // base name of an input fed as standard input
    std::string job;        // name of the job in the working directory and in the case
    bool jobOnStdout = false;
};

// Jobs above this size are stored as "<size> <sha256>" in <job>.sha256.
constexpr std::size_t kGoldenDigestAbove = 100 * 1024;

// Every directory of tests/golden that holds a file "case", by name.
std::vector<std::string> goldenCaseNames();
// Reads tests/golden/<name>/case; a malformed line throws.
GoldenCase loadGoldenCase(const std::string& name);

// What a run leaves, keyed by the file name it is stored under in the case:
// "exit", "stderr", "stdout" (unless it carries the job) and the job (or
// <job>.sha256 for a large one).
using GoldenFiles = std::map<std::string, std::string>;

// Runs the case; problems that no golden can express (an input missing, a
// file left that is not the job) come back in `trouble`.
GoldenFiles runGoldenCase(const GoldenCase& golden, std::string& trouble);

// The files of those kinds that the case directory holds now.
GoldenFiles storedGoldenFiles(const GoldenCase& golden);

// Empty when equal, else where and how `actual` differs from `expected`.
std::string describeDifference(const std::string& name, const std::string& expected,
                               const std::string& actual);
