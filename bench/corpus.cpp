/*
 * Produces a text file of fixed size and reuses it on later runs. ensureCorpus accepts a cached
 * file by its size alone, so changed headers do not cause a new one; otherwise makeCorpus copies
 * the sorted headers, fills the rest with generated text and moves the finished file into place.
 * The counts that describe the mixture are kept in a small file beside it, because they cannot be
 * read off the corpus itself.
 */
#include "corpus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kCorpusName = "corpus.txt";
constexpr const char* kInfoName = "corpus.info";

// Regular files named *.h (symbolic links left out, as `find -type f`),
// sorted by their path as bytes.
std::vector<std::string> headerPaths(const std::string& includeDir) {
    std::vector<std::string> paths;
    std::error_code error;
    fs::recursive_directory_iterator it(includeDir, fs::directory_options::skip_permission_denied,
                                        error);
    // An error while advancing ends the walk without an exception, and the paths found so far are
    // used.
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::directory_entry& entry = *it;
        if (entry.is_symlink() || !entry.is_regular_file()) continue;
        const std::string path = entry.path().string();
        if (path.size() > 2 && path.compare(path.size() - 2, 2, ".h") == 0) paths.push_back(path);
    }
    // Directory order differs between file systems; sorting makes the same set of headers give the
    // same bytes.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Appends up to `left` bytes of the file; returns how many.
std::uint64_t appendFile(std::ofstream& out, const std::string& path, std::uint64_t left) {
    std::ifstream in(path, std::ios::binary);
    char buffer[1 << 16];
    std::uint64_t taken = 0;
    while (left > taken && in) {
        auto want =
            static_cast<std::streamsize>(std::min<std::uint64_t>(left - taken, sizeof buffer));
        in.read(buffer, want);
        std::streamsize got = in.gcount();
        // A file that cannot be opened or is empty adds nothing and returns 0, and makeCorpus then
        // leaves it out of the file count.
        if (got <= 0) break;
        out.write(buffer, got);
        taken += static_cast<std::uint64_t>(got);
    }
    return taken;
}

// Deterministic text in the shape of a header: declarations and comments of
// varied length, some indented by tabs, from a fixed linear congruential
// sequence.
void appendGenerated(std::ofstream& out, std::uint64_t left) {
    static const char* const kWords[] = {"int",        "const",    "char", "*name",  "struct",
                                         "size_t",     "unsigned", "long", "return", "(void)",
                                         "buffer",     "length",   "{",    "}",      ";",
                                         "/* note */", "#define",  "0x7f", "extern", "static"};
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // The product wraps modulo 2^32, as unsigned arithmetic defines it. The first draw from
        // 12345 is 21468, which is divisible by 4, so the first line begins with a tab.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    std::string line;
    while (left > 0) {
        line.assign(next() % 4 == 0 ? "\t" : "");
        // Between 2 and 13 words, so the line is never empty when its trailing space becomes the
        // newline.
        for (unsigned words = 2 + next() % 12; words > 0; --words) {
            line += kWords[next() % (sizeof kWords / sizeof kWords[0])];
            line += ' ';
        }
        line.back() = '\n';
        std::uint64_t n = std::min<std::uint64_t>(left, line.size());
        out.write(line.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
}

CorpusInfo makeCorpus(const fs::path& file, const std::string& includeDir) {
    CorpusInfo info;
    info.path = file.string();
    // Written under another name and renamed when complete, so an interrupted run does not leave a
    // partly written file under the corpus name.
    fs::path partial = file;
    partial += ".partial";
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "smalltxt_bench: cannot write %s\n", partial.c_str());
        std::exit(2);
    }
    for (const std::string& path : headerPaths(includeDir)) {
        if (info.headerBytes == kCorpusBytes) break;
        std::uint64_t n = appendFile(out, path, kCorpusBytes - info.headerBytes);
        if (n > 0) ++info.headerFiles;
        info.headerBytes += n;
    }
    // The loop never takes more than the remaining bytes, so this cannot go below zero: 18,500,000
    // bytes of headers leave 1,500,000 to generate.
    info.generatedBytes = kCorpusBytes - info.headerBytes;
    appendGenerated(out, info.generatedBytes);
    out.close();
    // Closing flushes the last buffered bytes, so a full disk may show only now; the stream state
    // is tested after it.
    if (!out || fs::file_size(partial) != kCorpusBytes) {
        std::fprintf(stderr, "smalltxt_bench: writing %s failed\n", partial.c_str());
        std::exit(2);
    }
    fs::rename(partial, file);
    return info;
}

} // namespace

CorpusInfo ensureCorpus(const std::string& cacheDir, const std::string& includeDir) {
    fs::create_directories(cacheDir);
    const fs::path file = fs::path(cacheDir) / kCorpusName;
    const fs::path infoFile = fs::path(cacheDir) / kInfoName;
    std::error_code error;
    // For a missing file file_size sets the error and returns the largest value, so the comparison
    // fails and the corpus is made.
    if (fs::file_size(file, error) == kCorpusBytes && !error) {
        CorpusInfo info;
        info.path = file.string();
        info.fromCache = true;
        std::ifstream in(infoFile);
        in >> info.headerFiles >> info.headerBytes >> info.generatedBytes;
        return info;
    }
    CorpusInfo info = makeCorpus(file, includeDir);
    // The order of the three numbers must match the order in which ensureCorpus reads them back.
    std::ofstream(infoFile) << info.headerFiles << ' ' << info.headerBytes << ' '
                            << info.generatedBytes << '\n';
    return info;
}
