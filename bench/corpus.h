// The benchmark's input: the system's C headers, sorted by path and
// concatenated, cut at exactly kCorpusBytes; deterministic generated C-like
// text fills up what the headers lack. Made once and kept in a cache
// directory.
//
// State: none. Callers: the benchmark (and through it the identity check).
#pragma once

#include <cstdint>
#include <string>

constexpr std::uint64_t kCorpusBytes = 20'000'000;

struct CorpusInfo {
    std::string path;
    std::uint64_t headerFiles = 0;    // header files that went in, the last one maybe cut
    std::uint64_t headerBytes = 0;    // bytes that came from them
    std::uint64_t generatedBytes = 0; // bytes of generated text after them
    bool fromCache = false;
};

// The corpus in cacheDir (made when it is missing or has the wrong size),
// from the headers under includeDir.
CorpusInfo ensureCorpus(const std::string& cacheDir, const std::string& includeDir);
