// A whole job: option words and input bytes through the program run into a
// memory sink, checked by runJobAndCheck. Input: command-line words, one a
// line (option words and file patterns alike: the memory disk is the only
// disk), then after a zero byte the first file's bytes, after another zero
// byte the second file's.
#include <string>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "job_checks.h"

namespace {

// Words past these are left out. Left free, the corpus drifts to inputs of
// hundreds of words, most of them file patterns that print the same two
// files again: a fortieth of the inputs took four fifths of the time.
constexpr std::size_t kMostWords = 16;

// Of them, at most this many wildcard patterns (a word that is no option
// and holds * ? or [); the others are left out: each pattern matches both
// files again.
constexpr int kMostPatterns = 2;

bool isPattern(const std::string& word) {
    return !word.empty() && word[0] != '-' && word.find_first_of("*?[") != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InputScope scope;
    std::vector<std::string> parts =
        fuzz::split(std::string_view(reinterpret_cast<const char*>(data), size), '\0');
    std::vector<std::string> args = {"smalltxt"};
    int patterns = 0;
    for (std::string& word : fuzz::split(parts[0], '\n')) {
        if (args.size() > kMostWords) break;
        if (isPattern(word) && ++patterns > kMostPatterns) continue;
        args.push_back(std::move(word));
    }
    // One file at least: the run must not read this process's standard input.
    for (std::size_t i = 1; i == 1 || (i < parts.size() && i <= 2); ++i) {
        std::string path = "file" + std::to_string(i) + ".txt";
        fuzz::writeFile(path, i < parts.size() ? parts[i] : std::string());
        args.push_back(path);
    }
    fuzz::runJobAndCheck(std::move(args));
    return 0;
}
