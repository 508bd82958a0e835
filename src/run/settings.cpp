#include "run/settings.h"

#include <string_view>

#include "run/option_sources.h"
#include "run/program_exit.h"

PrintSettings settings;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool applyFixedWord(const char* word) {
    std::string_view w(word);
    if (w == "h") {
        showUsageText();
        endProgram(0);
    }
    if (w == "0") {
        settings.prescanOnly = 1;
    } else if (w == "2") {
        settings.prescanOnly = 0;
        settings.twoSided = 1;
        settings.evenLayoutAlways = 0;
    } else if (w == "1" || w == "1o") {
        settings.prescanOnly = 0;
        settings.twoSided = 0;
        settings.evenLayoutAlways = 0;
    } else if (w == "1e") {
        settings.prescanOnly = 0;
        settings.twoSided = 0;
        settings.evenLayoutAlways = 1;
    } else if (w == "2e") {
        settings.prescanOnly = 0;
        settings.evenSidesOnly = 1;
        settings.twoSided = 1;
        settings.evenLayoutAlways = 0;
    } else if (w == "2o") {
        settings.prescanOnly = 0;
        settings.oddSidesOnly = 1;
        settings.twoSided = 1;
        settings.evenLayoutAlways = 0;
    } else {
        return false;
    }
    return true;
}

// Stores a numeric option's value when its bound admits it; a value out of
// range is dropped silently, the word still counts as known.
void applyNumeric(const NumericOption& option, int16_t n) {
    switch (option.bound) {
    case Bound::Any:
        break;
    case Bound::Positive:
        if (n <= 0) return;
        break;
    case Bound::Below512:
        if (n <= 0 || n >= 512) return;
        break;
    case Bound::BelowColumnWidth:
        // The bound reads columnWidth as it stands when the word is read.
        if (n <= 0 || n >= settings.columnWidth) return;
        break;
    case Bound::Grid:
        settings.gridAll = static_cast<int16_t>(n / 10);
        settings.gridMode = static_cast<int16_t>(n - 10 * (n / 10));
        return;
    case Bound::Verbosity:
        if (n < 0) n = 0;
        break;
    }
    settings.*option.field = n;
}

void applyText(TextKind kind, const char* rest) {
    std::string_view r(rest);
    switch (kind) {
    case TextKind::Dump: {
        char radix = rest[0];
        if (radix == 'X' || radix == 'x' || radix == 'o' || radix == 'b') {
            settings.dumpMode = radix;
            settings.inputOpenMode = "rb";
            settings.dumpDots = rest[1] == '.' ? 1 : 0;
        } else {
            settings.dumpMode = 0;
            settings.inputOpenMode = "r";
        }
        break;
    }
    case TextKind::Output:
        if (r.empty()) {
            settings.outputName = "stdout";
        } else if (r.size() == 1 && isDigit(r[0])) {
            settings.printerPort = static_cast<int16_t>(r[0] - '0' - 1);
            settings.outputName.clear();
        } else {
            settings.outputName = r; // a path: kept whole
        }
        break;
    case TextKind::ConfigDir:
        settings.configDir = r; // a path: kept whole
        break;
    case TextKind::FormFeed:
        settings.formFeedSkipsLine = r == "on" ? 1 : 0;
        break;
    case TextKind::Spacing:
        if (rest[0] == 'p') settings.proportional = 1;
        break;
    case TextKind::Prescan:
        settings.prescan = r == "on" ? 1 : 0;
        break;
    case TextKind::Model:
        settings.printerModel = r.substr(0, kTextSettingLimit);
        break;
    case TextKind::NewFile:
        settings.newFileMode = rest[0];
        break;
    case TextKind::Orientation:
        settings.orientation = rest[0];
        break;
    case TextKind::Sort:
        settings.sortMode = rest[0];
        break;
    case TextKind::CtrlZ:
        settings.ctrlZEndsFile = r == "on" ? 1 : 0;
        break;
    }
}

} // namespace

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
            if (option.letter == word[0]) {
                applyNumeric(option, n);
                return 0;
            }
        }
    }
    if (word[0] != '\0') {
        for (const TextOption& option : kTextOptions) {
            if (option.letter == word[0]) {
                applyText(option.kind, word + 1);
                return 0;
            }
        }
    }
    if (allowUserArguments != 0) return lookupUserArgument(word);
    return 1;
}
