// Option words and option strings through the parser and the settling
// steps. Input: command-line words, one a line, then after a zero byte an
// option string as SMALLTXT would hold it. Words that are not options
// (file patterns, and every word after "--") are left out: expanding them
// would search the disk.
#include <string>
#include <vector>

#include "base/settings.h"
#include "fuzz_support.h"
#include "output/device.h"
#include "run/option_sources.h"
#include "run/program_run.h"

using fuzz::fail;

namespace {

// What settling promises whatever the words were.
void checkSettled() {
    const PrintSettings& s = settings;
    // A queue job without an -M word takes the queue's format: raw PCL or
    // the device for driver queues.
    const bool queueChooses = s.printerModel.empty() && !s.outputName.empty() &&
                              s.outputName[0] == '@';
    if (queueChooses ? &device() != &deviceForQueue(true) && &device() != &deviceForQueue(false)
                     : &device() != &deviceForModel(s.printerModel))
        fail("device and model disagree");
    if (s.fontsShowEveryCode != device().showsEveryCode) fail("reader and device disagree");
    if (s.columnWidth < 1 || s.columnWidth > 511)
        fail("column width", std::to_string(s.columnWidth));
    if (s.columnWidthDots != wrap16(s.columnWidth * 13)) fail("column width in dots");
    if (s.linePitch <= 0 || s.linesPerColumn <= 0 || s.columnsPerPage <= 0)
        fail("a positive value that is not");
    if (s.tabWidth <= 0 || s.verbosity < 0) fail("tab width or verbosity");
    if (s.proportional != 0 && s.dumpMode != 0) fail("proportional dump");
    if (s.prescanOnly != 0 && (s.prescan == 0 || s.verbosity < 2)) fail("prescan-only run");
    if (s.printerModel.size() > 80) fail("model longer than 80");
    if ((s.dumpMode != 0) != (std::string(s.inputOpenMode) == "rb")) fail("dump and open mode");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InputScope scope;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t zero = bytes.find('\0');
    std::vector<std::string> args = {"smalltxt"};
    for (std::string& word : fuzz::split(bytes.substr(0, zero), '\n')) {
        // After "--" every word is a file pattern: the words stop there.
        if (word == "--") break;
        if (isOptionArgument(word.c_str())) args.push_back(word);
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Up to its first zero, as the environment would hold it.
    std::string optionString;
    if (zero != std::string_view::npos) {
        optionString = bytes.substr(zero + 1);
        optionString.resize(optionString.find('\0') == std::string::npos ? optionString.size()
                                                                         : optionString.find('\0'));
    }

    int code = fuzz::exitCodeOf([&] {
        if (!optionString.empty())
            parseOptionString(optionString.data(), "environmental variable", 1);
        readArguments(static_cast<int>(args.size()), argv.data());
        settleSettings();
    });
    if (code == -1)
        checkSettled();
    else if (code != 0 && code != 1)
        fail("exit code", std::to_string(code));
    return 0;
}
