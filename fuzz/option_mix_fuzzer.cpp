// Whole jobs of option words chosen from the parser's own tables, with
// values at and past their bounds, through every way in (the command line,
// SMALLTXT, a user-defined argument of the configuration file, PAPERSIZE and
// the paper file), over files that file patterns find; checked by
// runJobAndCheck. The input is a sequence of choices, so every mutation
// makes words the parser knows.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings.h"
#include "fuzz_support.h"
#include "job_checks.h"
#include "output/paper_sizes.h"
#include "run/option_parser.h"
#include "text/char_decoder.h"

namespace {

// The names of a ", "-separated list.
std::vector<std::string> listed(const std::string& names) {
    std::vector<std::string> out;
    for (std::string& name : fuzz::split(names, ','))
        out.push_back(name.substr(name.find_first_not_of(' ')));
    return out;
}

// Values at the bounds of the numeric options, past them and past 16 bits.
const char* const kNumbers[] = {"0",     "1",   "2",   "3",      "7",     "13",    "40",
                                "80",    "511", "512", "600",    "32767", "32768", "65535",
                                "65536", "-1",  "-13", "-32768", "+5",    "100x",  "99999999999"};

// The words of each text option, and some it does not know.
std::vector<std::string> textValues(TextKind kind) {
    switch (kind) {
    case TextKind::Dump:
        return {"X", "x", "o", "b", "X.", "b.", "", "q"};
    case TextKind::Output:
        return {"", "stdout", "1", "2", "out.pcl", "@", "@queue", "@bad name"};
    case TextKind::ConfigDir:
        return {"config", "missing", ""};
    case TextKind::FormFeed:
    case TextKind::Prescan:
    case TextKind::CtrlZ:
        return {"on", "off", ""};
    case TextKind::Spacing:
        return {"p", "f", ""};
    case TextKind::Model:
        return {"ps", "pcl", "", "laser"};
    case TextKind::NewFile:
        return {"c", "h", "l", "p", "s", "x", ""};
    case TextKind::Orientation:
        return {"l", "p", ""};
    case TextKind::Sort:
        return {"s", "n", ""};
    case TextKind::CharSet: {
        std::vector<std::string> sets = listed(knownCharSetNames());
        sets.push_back("ebcdic");
        return sets;
    }
    case TextKind::Paper: {
        std::vector<std::string> papers = listed(knownPaperNames());
        papers.push_back("quarto");
        return papers;
    }
    case TextKind::QueueOption:
        return {"media=A4", "sides=two-sided-long-edge", "", "-o", "two words"};
    }
    return {};
}

template <class T, std::size_t N> const T& pick(FuzzedDataProvider& in, const T (&items)[N]) {
    return items[in.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

template <class T> const T& pick(FuzzedDataProvider& in, const std::vector<T>& items) {
    return items[in.ConsumeIntegralInRange<std::size_t>(0, items.size() - 1)];
}

// One option word, without its leading "-".
std::string optionWord(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return pick(in, kFixedWords).word;
    case 1: {
        const NumericOption& option = pick(in, kNumericOptions);
        // Between the edges, values of everyday size: a page of thousands of
        // columns costs thousands of times the layout work, and the edges
        // already reach the ends of 16 bits.
        std::string value = in.ConsumeBool()
                                ? std::string(pick(in, kNumbers))
                                : std::to_string(in.ConsumeIntegralInRange(-200, 1200));
        return std::string(1, option.letter) + value;
    }
    case 2: {
        const TextOption& option = pick(in, kTextOptions);
        static std::map<TextKind, std::vector<std::string>> values;
        auto known = values.find(option.kind);
        if (known == values.end())
            known = values.emplace(option.kind, textValues(option.kind)).first;
        return std::string(1, option.letter) + pick(in, known->second);
    }
    default:
        return "Kmix"; // the configuration file's line
    }
}

// An environment variable of the input's choosing, in a buffer of its own
// that the environment points to: setenv would allocate for every input
// what the C library never releases, and libFuzzer, seeing more allocations
// than releases, would search the heap for a leak after every input. An
// empty value is as good as none to the program.
class FuzzedVariable {
  public:
    explicit FuzzedVariable(const char* name) : nameLength_(std::strlen(name) + 1) {
        std::snprintf(entry_, sizeof entry_, "%s=", name);
        ::putenv(entry_);
    }
    void set(const std::string& value) {
        if (nameLength_ + value.size() >= sizeof entry_) fuzz::fail("a value too long", value);
        std::memcpy(entry_ + nameLength_, value.c_str(), value.size() + 1);
    }

  private:
    char entry_[1024];
    std::size_t nameLength_;
};

std::string optionWords(FuzzedDataProvider& in, int most) {
    std::string words;
    for (int n = in.ConsumeIntegralInRange(0, most); n > 0; --n)
        words += (words.empty() ? "-" : " -") + optionWord(in);
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InputScope scope;
    FuzzedDataProvider in(data, size);

    // The line of the user-defined argument; it may not name itself.
    std::string line = optionWords(in, 4);
    fuzz::writeFile("config/smalltxt.cfg", "Kmix " + line + "\n");
    static FuzzedVariable smalltxt("SMALLTXT");
    static FuzzedVariable papersize("PAPERSIZE");
    smalltxt.set(optionWords(in, 3));
    static const std::vector<std::string> papers = textValues(TextKind::Paper);
    papersize.set(in.ConsumeBool() ? pick(in, papers) : std::string());
    fuzz::writeFile(settings.papersizePath, pick(in, papers) + "\n");

    std::vector<std::string> args = {"smalltxt", "-Dconfig"};
    for (int n = in.ConsumeIntegralInRange(0, 10); n > 0; --n)
        args.push_back("-" + optionWord(in));
    // Patterns that find the files, one that finds none, and "--".
    const char* const patterns[] = {"*.txt", "b.txt", "[ab]*", "*", "none*", "--", "a.txt"};
    for (int n = in.ConsumeIntegralInRange(0, 2); n > 0; --n)
        args.push_back(pick(in, patterns));
    // One file at least, so the run never reads this process's standard input.
    args.push_back("a.txt");

    // Up to 1 KiB for each of the others, the rest for the first.
    for (const char* name : {"b.txt", "c"})
        fuzz::writeFile(name, in.ConsumeRandomLengthString(1024));
    fuzz::writeFile("a.txt", in.ConsumeRemainingBytesAsString());
    fuzz::runJobAndCheck(std::move(args));
    return 0;
}
