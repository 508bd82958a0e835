#include "run/option_parser.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/program_exit.h"
#include "output/paper_sizes.h"
#include "platform/console.h"
#include "platform/print_queue.h"
#include "run/option_sources.h"
#include "run/usage_text.h"
#include "text/char_decoder.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A sign (optional) and digits, and nothing else.
bool isNumber(const char* text) {
    if (*text == '+' || *text == '-') ++text;
    if (!isDigit(*text)) return false;
    while (isDigit(*text)) ++text;
    return *text == '\0';
}

// The words ignored for their value, each once, with why; a run with more
// than a screenful of them is told the first ones.
std::vector<std::string> ignoredOptions;
constexpr std::size_t kMostIgnoredOptions = 64;

void ignoreOption(const char* word, const std::string& why) {
    if (ignoredOptions.size() >= kMostIgnoredOptions) return;
    std::string line = "ignored -" + shown(word) + ": " + why + "\n";
    for (const std::string& seen : ignoredOptions)
        if (seen == line) return;
    ignoredOptions.push_back(line);
}

// Why the option does not take a value: its range in words.
std::string rangeOf(const NumericOption& option) {
    if (option.bound != Bound::BelowColumnWidth) return option.range;
    if (settings.columnWidth <= 1) return "the tab step must be below the column width, 1";
    std::string text = option.range;
    std::size_t mark = text.find("%d");
    return text.replace(mark, 2, std::to_string(settings.columnWidth - 1));
}

void applyFixedEffect(FixedEffect effect) {
    if (effect == FixedEffect::Help) {
        showUsageText();
        endProgram(0);
    }
    if (effect == FixedEffect::PrescanOnly) {
        writableSettings.prescanOnly = true;
        return;
    }
    // Every other fixed word prints and names the sides whole, so that a
    // later word wins over an earlier one (SMALLTXT=-2e, then -2o).
    writableSettings.prescanOnly = false;
    writableSettings.evenLayoutAlways = effect == FixedEffect::EvenLayoutAlways ? 1 : 0;
    writableSettings.evenSidesOnly = effect == FixedEffect::EvenSidesOnly ? 1 : 0;
    writableSettings.oddSidesOnly = effect == FixedEffect::OddSidesOnly ? 1 : 0;
    writableSettings.twoSided = effect == FixedEffect::TwoSided || effect == FixedEffect::EvenSidesOnly ||
                                effect == FixedEffect::OddSidesOnly
                            ? 1
                            : 0;
    // The printer's own two sides are one choice of sides among the others.
    writableSettings.duplex = effect == FixedEffect::Duplex ? 1 : 0;
}

bool applyFixedWord(const char* word) {
    for (const FixedWord& fixed : kFixedWords) {
        if (std::string_view(word) == fixed.word) {
            applyFixedEffect(fixed.effect);
            return true;
        }
    }
    return false;
}

// Whether the option's bound admits the value. The bound of -t reads
// columnWidth as it stands when the word is read.
bool inRange(const NumericOption& option, int16_t n) {
    switch (option.bound) {
    case Bound::Positive:
        return n > 0;
    case Bound::Below512:
        return n > 0 && n < 512;
    case Bound::BelowColumnWidth:
        return n > 0 && n < settings.columnWidth;
    case Bound::Frame:
        return n >= 0 && n <= 3;
    case Bound::Copies:
        return n > 0 && n <= kMostCopies;
    default:
        return true;
    }
}

// Stores a numeric option's value when its bound admits it; a value out of
// range leaves the setting as it was and is reported later, the word still
// counts as known.
void applyNumeric(const NumericOption& option, int16_t n, const char* word) {
    if (!inRange(option, n)) {
        ignoreOption(word, rangeOf(option));
        return;
    }
    switch (option.bound) {
    case Bound::Any:
    case Bound::Positive:
    case Bound::Below512:
    case Bound::BelowColumnWidth:
    case Bound::Frame:
        break;
    case Bound::Grid:
        writableSettings.gridAll = n / 10 != 0;
        writableSettings.gridMode = static_cast<int16_t>(n - 10 * (n / 10));
        return;
    case Bound::Verbosity:
        if (n < 0) n = 0;
        break;
    case Bound::LastPage:
        writableSettings.lastPageGiven = true;
        break;
    case Bound::Copies:
        break;
    }
    writableSettings.*option.field = n;
    // Without -l, -u and -s the paper may choose the lines per column, the
    // top offset and the columns of a landscape page.
    if (option.field == &PrintSettings::linesPerColumn) writableSettings.linesGiven = true;
    if (option.field == &PrintSettings::topOffset) writableSettings.topGiven = true;
    if (option.field == &PrintSettings::columnsPerPage) writableSettings.columnsGiven = true;
}

void applyPaper(const char* name) {
    const Paper* paper = findPaper(name);
    if (paper == nullptr) {
        report("%s", paperOptionError(name).c_str());
        exitWithUsageHint();
    }
    writableSettings.paper = paper;
    writableSettings.paperSource = PaperSource::Option;
}

// False for a print queue name that lp would not take as one name.
bool applyOutput(std::string_view r) {
    // "@" alone is lp's default destination.
    if (r.size() > 1 && r[0] == '@' && !validQueueName(r.substr(1))) return false;
    if (r.empty()) {
        writableSettings.outputName = "stdout";
    } else if (r.size() == 1 && isDigit(r[0])) {
        writableSettings.printerPort = static_cast<int16_t>(r[0] - '0' - 1);
        writableSettings.outputName.clear();
    } else {
        writableSettings.outputName = r; // a path: kept whole
    }
    // While the job goes to standard output, direct console output (the
    // usage text of a later -h among them) must not mix into it.
    setDirectOutput(settings.outputName == "stdout" ? DirectOutput::ErrorStream
                                                    : DirectOutput::StandardOutput);
    return true;
}

// An unknown set is an option error: printing with a guessed set would
// print the wrong characters without a word.
void applyCharSet(const char* rest) {
    CharSet set{};
    if (!findCharSet(rest, set)) {
        report("*** unknown character set: %s (known sets: %s)\n", shown(rest).c_str(),
               knownCharSetNames().c_str());
        exitWithUsageHint();
    }
    writableSettings.charSet = set;
    writableSettings.charSetGiven = true;
}

// False when the text is not a value the option takes.
bool applyText(TextKind kind, const char* rest) {
    std::string_view r(rest);
    switch (kind) {
    case TextKind::Dump: {
        char radix = rest[0];
        bool known = radix == 'X' || radix == 'x' || radix == 'o' || radix == 'b';
        if (radix == '\0') {
            writableSettings.dumpMode = 0; // -B alone: text again
            writableSettings.inputOpenMode = "r";
        } else if (!known || (rest[1] != '\0' && r.substr(1) != ".")) {
            ignoreOption(rest - 1, "dumps are -BX, -Bx, -Bo or -Bb, each with an optional .");
        } else {
            writableSettings.dumpMode = radix;
            writableSettings.inputOpenMode = "rb";
            writableSettings.dumpDots = rest[1] == '.' ? 1 : 0;
        }
        break;
    }
    case TextKind::Output:
        return applyOutput(r);
    case TextKind::ConfigDir:
        writableSettings.configDir = r; // a path: kept whole
        break;
    case TextKind::FormFeed:
        writableSettings.formFeedSkipsLine = r == "on" ? 1 : 0;
        break;
    case TextKind::Spacing:
        if (rest[0] == 'p') writableSettings.proportional = true;
        break;
    case TextKind::Prescan:
        writableSettings.prescan = r == "on" ? 1 : 0;
        break;
    case TextKind::Model:
        writableSettings.printerModel = r.substr(0, kTextSettingLimit);
        break;
    case TextKind::NewFile:
        // -N alone is no mode: files are then placed by size.
        if (r.size() > 1 || (r.size() == 1 && std::string_view("chlpsx").find(r[0]) ==
                                                   std::string_view::npos)) {
            ignoreOption(rest - 1, "new-file modes are c, h, l, p, s and x");
        } else {
            writableSettings.newFileMode = rest[0];
        }
        break;
    case TextKind::Orientation:
        writableSettings.orientation = rest[0];
        break;
    case TextKind::Sort:
        writableSettings.sortMode = rest[0];
        break;
    case TextKind::CtrlZ:
        writableSettings.ctrlZEndsFile = r == "on" ? 1 : 0;
        break;
    case TextKind::CharSet:
        applyCharSet(rest);
        break;
    case TextKind::Paper:
        applyPaper(rest);
        break;
    case TextKind::QueueOption:
        // Passed to lp as one "-o" word: lp would read a leading "-" as an
        // option of its own and a blank as the start of another option.
        if (!validQueueName(r)) return false;
        writableSettings.queueOptions.emplace_back(r);
        break;
    }
    return true;
}

} // namespace

void reportIgnoredOptions() {
    for (const std::string& line : ignoredOptions)
        notice("%s", line.c_str());
    ignoredOptions.clear();
}

void forgetIgnoredOptions() { ignoredOptions.clear(); }

bool numericValue(const char* word, int16_t& value) {
    if (word[0] == '\0') return false;
    const char* p = word + 1;
    bool negative = false;
    if ((*p == '+' || *p == '-') && isDigit(p[1])) {
        negative = *p == '-';
        ++p;
    } else if (!isDigit(*p)) {
        return false;
    }
    // Unsigned arithmetic keeps exactly the low 16 bits of any long number.
    uint16_t v = 0;
    for (; isDigit(*p); ++p) v = static_cast<uint16_t>(v * 10u + static_cast<unsigned>(*p - '0'));
    if (negative) v = static_cast<uint16_t>(0u - v);
    value = static_cast<int16_t>(v);
    return true;
}

int parseOption(const char* word, int allowUserArguments) {
    if (applyFixedWord(word)) return 0;

    int16_t n = 0;
    if (numericValue(word, n)) {
        for (const NumericOption& option : kNumericOptions) {
            if (option.letter != word[0]) continue;
            // -c100x is no number: taking 100 would print what was not asked.
            if (!isNumber(word + 1))
                ignoreOption(word, "not a number");
            else
                applyNumeric(option, n, word);
            return 0;
        }
    }
    if (word[0] != '\0') {
        for (const TextOption& option : kTextOptions) {
            // A bad value is an error of the word, not a user-defined argument.
            if (option.letter == word[0]) return applyText(option.kind, word + 1) ? 0 : 1;
        }
    }
    if (allowUserArguments != 0) return lookupUserArgument(word);
    return 1;
}
