/*
 * Runs stored cases and gives their results in a form that compares directly with the files on
 * disk. loadGoldenCase parses a case, runGoldenCase runs it in a fresh directory, and
 * storedGoldenFiles reads the expected side. Both sides are GoldenFiles maps with the same keys,
 * so a test can compare them entry by entry and pass unequal ones to describeDifference. Bad case
 * lines throw, while problems met during a run are collected as text and the run goes on.
 */
#include "support/golden_jobs.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

#include "support/readable_bytes.h"
#include "support/run_binary.h"
#include "support/sha256.h"

#ifndef SMALLTXT_SOURCE_DIR
#define SMALLTXT_SOURCE_DIR "."
#endif

namespace fs = std::filesystem;

namespace {

// Fixed so that dates in headers and in the PostScript comments never move:
// the run's date is SOURCE_DATE_EPOCH, the inputs' dates are kInputTime.
const char* const kSourceDateEpoch = "1234567890"; // Fri Feb 13 23:31:30 2009 UTC
constexpr time_t kInputTime = 981173106;           // Sat Feb 03 04:05:06 2001 UTC

// The names under which a run's own results are stored. A job must not use one, or it would
// overwrite that entry in GoldenFiles.
const char* const kOutcomeNames[] = {"exit", "stderr", "stdout"};

std::string goldenRoot() {
    return std::string(SMALLTXT_SOURCE_DIR) + "/tests/golden";
}

std::vector<std::string> splitWords(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

void checkJobName(const GoldenCase& golden, const std::string& name) {
    bool reserved = std::find(std::begin(kOutcomeNames), std::end(kOutcomeNames), name) !=
                    std::end(kOutcomeNames);
    // applyLine calls this before it assigns golden.job, so a job that is already set means a
    // second job line. A slash is refused because the name must be a plain file in both the
    // working directory and the case directory.
    if (name.empty() || reserved || name.find('/') != std::string::npos || !golden.job.empty())
        throw std::runtime_error(golden.name + "/case: bad or second job name '" + name + "'");
}

void applyLine(GoldenCase& golden, const std::string& key, const std::string& rest) {
    if (key == "input") {
        golden.inputs.push_back(rest);
    } else if (key == "args") {
        // Words are split at white space with no quoting, so an argument cannot contain a blank.
        // Several args lines add up in order.
        for (std::string& word : splitWords(rest))
            golden.args.push_back(std::move(word));
    } else if (key == "env" && rest.find('=') != std::string::npos) {
        // Only the first '=' separates, so "A=b=c" sets A to "b=c". An env line without any '='
        // falls through to the exception below.
        golden.env.emplace_back(rest.substr(0, rest.find('=')), rest.substr(rest.find('=') + 1));
    } else if (key == "stdin") {
        golden.stdinInput = rest;
    } else if (key == "job" || key == "stdout-job") {
        checkJobName(golden, rest);
        golden.job = rest;
        golden.jobOnStdout = key == "stdout-job";
    } else {
        throw std::runtime_error(golden.name + "/case: unknown line '" + key + " " + rest + "'");
    }
}

void setModificationTime(const std::string& path) {
    timespec times[2] = {{kInputTime, 0}, {kInputTime, 0}};
    if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the date of " + path);
}

// Copies the inputs into `dir` by base name, each dated kInputTime.
std::set<std::string> placeInputs(const GoldenCase& golden, const TempDir& dir,
                                  std::string& trouble) {
    std::set<std::string> names;
    for (const std::string& input : golden.inputs) {
        fs::path source = fs::path(SMALLTXT_SOURCE_DIR) / input;
        std::string name = source.filename().string();
        // The insert fails when two inputs share a base name, as a/x.txt and b/x.txt do; the
        // second is reported and not copied over the first.
        if (!fs::is_regular_file(source) || !names.insert(name).second) {
            trouble += "input " + input + " is missing or its name is taken\n";
            continue;
        }
        writeFile(dir.file(name), readFile(source.string()));
        // Must follow the write, which would itself move the modification time.
        setModificationTime(dir.file(name));
    }
    return names;
}

void storeJob(const GoldenCase& golden, const std::string& bytes, GoldenFiles& files) {
    // The limit is inclusive: 102400 bytes are stored whole, 102401 as a digest. Just one of the
    // two keys is set, so a job that crosses the limit changes its file name in the case.
    if (bytes.size() <= kGoldenDigestAbove) {
        files[golden.job] = bytes;
    } else {
        files[golden.job + ".sha256"] =
            std::to_string(bytes.size()) + " " + sha256Hex(bytes) + "\n";
    }
}

std::string context(const std::string& bytes, std::size_t at) {
    constexpr std::size_t kBefore = 24, kAfter = 24;
    // Clamped so that a difference near the start does not wrap below zero: at byte 30 the excerpt
    // starts at 6, at byte 10 it starts at 0.
    std::size_t from = at > kBefore ? at - kBefore : 0;
    // Reached when this side is a prefix of the other, so there is no differing byte to put in
    // brackets.
    if (at >= bytes.size()) return readable(bytes.substr(from)) + "[end]";
    return readable(bytes.substr(from, at - from)) + "[" + readable(bytes.substr(at, 1)) + "]" +
           readable(bytes.substr(at + 1, kAfter));
}

} // namespace

std::vector<std::string> goldenCaseNames() {
    std::vector<std::string> names;
    // Without the directory there are no cases, which the test reports.
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::directory_iterator(goldenRoot(), missing))
        if (fs::is_regular_file(entry.path() / "case"))
            names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order; sorting keeps the list the same on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

GoldenCase loadGoldenCase(const std::string& name) {
    GoldenCase golden;
    golden.name = name;
    golden.directory = goldenRoot() + "/" + name;
    std::istringstream lines(readFile(golden.directory + "/case"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::size_t blank = line.find(' ');
        // Only the first blank separates key from rest, so input names may contain blanks. A line
        // without one gives an empty rest, which makes a bare "job" fail in checkJobName.
        applyLine(golden, line.substr(0, blank),
                  blank == std::string::npos ? "" : line.substr(blank + 1));
    }
    return golden;
}

GoldenFiles runGoldenCase(const GoldenCase& golden, std::string& trouble) {
    TempDir dir;
    // The inputs must be in place before the run. The returned names also tell the scan at the end
    // which files were there already.
    std::set<std::string> inputs = placeInputs(golden, dir, trouble);
    RunOptions options;
    options.args = golden.args;
    options.cwd = dir.path();
    options.env = {{"LC_ALL", "C"}, {"SOURCE_DATE_EPOCH", kSourceDateEpoch}};
    options.env.insert(options.env.end(), golden.env.begin(), golden.env.end());
    // Read from the working directory, not the source tree, so the file must also be listed as an
    // input.
    if (!golden.stdinInput.empty()) options.input = readFile(dir.file(golden.stdinInput));
    RunResult result = runSmalltxt(options);

    GoldenFiles files;
    files["exit"] = std::to_string(result.exitCode) + "\n";
    files["stderr"] = result.err;
    // When standard output carries the job it is stored under the job's name and no "stdout" entry
    // is made.
    if (golden.jobOnStdout) {
        storeJob(golden, result.out, files);
    } else {
        files["stdout"] = result.out;
        if (!golden.job.empty() && fs::is_regular_file(dir.file(golden.job)))
            storeJob(golden, readFile(dir.file(golden.job)), files);
        else if (!golden.job.empty())
            trouble += "the run wrote no " + golden.job + "\n";
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        // A file with the job's name is still a stray when the job was expected on standard
        // output.
        if (inputs.count(name) == 0 && (name != golden.job || golden.jobOnStdout))
            trouble += "the run left " + name + ", which is not its job\n";
    }
    return files;
}

GoldenFiles storedGoldenFiles(const GoldenCase& golden) {
    std::vector<std::string> names(std::begin(kOutcomeNames), std::end(kOutcomeNames));
    if (!golden.job.empty()) {
        names.push_back(golden.job);
        // Both forms are looked up, so a leftover whole job beside a digest shows up as an extra
        // entry that the run does not produce.
        names.push_back(golden.job + ".sha256");
    }
    GoldenFiles files;
    for (const std::string& name : names) {
        std::string path = golden.directory + "/" + name;
        // An absent file gets no entry, which keeps it distinct from an empty one.
        if (fs::is_regular_file(path)) files[name] = readFile(path);
    }
    return files;
}

std::string describeDifference(const std::string& name, const std::string& expected,
                               const std::string& actual) {
    if (expected == actual) return "";
    // The four-iterator mismatch stops at the end of the shorter string. For "abc" against "abcd"
    // the offset is 3, and the expected excerpt ends in "[end]".
    std::size_t at =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end()).first -
        expected.begin();
    std::ostringstream text;
    text << name << " differs at byte " << at << " (expected " << expected.size() << " bytes, got "
         << actual.size() << ")\n"
         << "  expected: " << context(expected, at) << "\n"
         << "  actual:   " << context(actual, at) << "\n";
    return text.str();
}
