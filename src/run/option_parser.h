// The option parser: applies one option word (from the command line, SMALLTXT
// or a configuration line) to the settings record, through three tables:
// the fixed words, the numeric options and the text options.
//
// State: none of its own; it writes `settings`, and tells the console where
// direct output goes whenever the output name changes.
// Callers: the program run (command line), the option sources (option
// strings); an unknown word goes on to the user-defined arguments of the
// option sources, whose words come back here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/settings.h"

// Text settings that are not paths are cut at this length; paths never are.
constexpr std::size_t kTextSettingLimit = 80;

// Applies one option word (the text after its "-" or "/"). A known word
// with a value the option does not take (out of its range, a number with
// more after it, a mode letter it does not know) leaves the setting as it
// was and is kept for reportIgnoredOptions. Returns 0 when the
// word is known, 1 when it is not or when it names a print queue that lp
// would not take ("-P@" with a name that begins with "-" or holds blanks or
// control characters) or a queue option it would not take as one (-Q, by
// the same rule). An unknown word is tried as a user-defined argument
// when allowUserArguments is nonzero. The word "h" does not return, nor do
// -C and -p with a word that names no character set or paper (option errors).
int parseOption(const char* word, int allowUserArguments);

// The numeric form of an option word: true when the character after the
// letter starts a decimal number; value gets its low 16 bits.
bool numericValue(const char* word, int16_t& value);

// What a fixed word does.
enum class FixedEffect {
    Help,
    PrescanOnly,
    TwoSided,
    OneSided,
    EvenLayoutAlways,
    EvenSidesOnly,
    OddSidesOnly,
    Duplex
};

struct FixedWord {
    const char* word;
    FixedEffect effect;
};

// How a numeric option checks its value before storing it.
// LastPage stores any value and gives the page range its upper end.
enum class Bound {
    Any,
    Positive,
    Below512,
    BelowColumnWidth,
    Frame,
    Grid,
    Verbosity,
    LastPage,
    Copies
};

// The copies a job can ask for.
constexpr int16_t kMostCopies = 999;

struct NumericOption {
    char letter;
    int16_t PrintSettings::*field;
    Bound bound;
    const char* range; // the values it takes, for the notice of one it ignores; nullptr: any
};

enum class TextKind {
    Dump,
    Output,
    ConfigDir,
    FormFeed,
    Spacing,
    Prescan,
    Model,
    NewFile,
    Orientation,
    Sort,
    CtrlZ,
    CharSet,
    Paper,
    QueueOption
};

struct TextOption {
    char letter;
    TextKind kind;
};

// The fixed words, matched whole and case-sensitive before the tables of
// letters, so "h" is help and "h3" a header level.
inline constexpr FixedWord kFixedWords[] = {
    {"h", FixedEffect::Help},           {"0", FixedEffect::PrescanOnly},
    {"2", FixedEffect::TwoSided},       {"1", FixedEffect::OneSided},
    {"1o", FixedEffect::OneSided},      {"1e", FixedEffect::EvenLayoutAlways},
    {"2e", FixedEffect::EvenSidesOnly}, {"2o", FixedEffect::OddSidesOnly},
    {"2d", FixedEffect::Duplex},
};

inline constexpr NumericOption kNumericOptions[] = {
    {'a', &PrintSettings::firstPage, Bound::Any, nullptr},
    {'b', &PrintSettings::linePitch, Bound::Positive, "the line pitch is 1 dot or more"},
    {'c', &PrintSettings::columnWidth, Bound::Below512, "characters per column are 1 to 511"},
    {'e', &PrintSettings::evenOffset, Bound::Any, nullptr},
    {'f', &PrintSettings::frameStyle, Bound::Frame, "frame styles are 0 to 3"},
    {'g', &PrintSettings::gridMode, Bound::Grid, nullptr},
    {'h', &PrintSettings::headerLevel, Bound::Any, nullptr},
    {'l', &PrintSettings::linesPerColumn, Bound::Positive, "lines per column are 1 or more"},
    {'n', &PrintSettings::lineNumbering, Bound::Any, nullptr},
    {'o', &PrintSettings::oddOffset, Bound::Any, nullptr},
    {'s', &PrintSettings::columnsPerPage, Bound::Positive, "columns per page are 1 or more"},
    // Its range depends on the column width; the notice says it.
    {'t', &PrintSettings::tabWidth, Bound::BelowColumnWidth, "the tab step is 1 to %d cells"},
    {'u', &PrintSettings::topOffset, Bound::Any, nullptr},
    {'v', &PrintSettings::verbosity, Bound::Verbosity, nullptr},
    {'w', &PrintSettings::wrapMode, Bound::Any, nullptr},
    {'z', &PrintSettings::lastPage, Bound::LastPage, nullptr},
    {'#', &PrintSettings::copies, Bound::Copies, "copies are 1 to 999"},
};

inline constexpr TextOption kTextOptions[] = {
    {'B', TextKind::Dump},     {'P', TextKind::Output},  {'D', TextKind::ConfigDir},
    {'E', TextKind::FormFeed}, {'F', TextKind::Spacing}, {'J', TextKind::Prescan},
    {'M', TextKind::Model},    {'N', TextKind::NewFile}, {'O', TextKind::Orientation},
    {'S', TextKind::Sort},     {'Z', TextKind::CtrlZ},   {'C', TextKind::CharSet},
    {'p', TextKind::Paper},    {'Q', TextKind::QueueOption},
};

// Says once, at verbosity 1 and up, each option word that was ignored for
// its value ("ignored -c600: characters per column are 1 to 511"), in the
// order they came; called when all options are read, so that a later -v
// decides.
void reportIgnoredOptions();

// Tests: forget the ignored words.
void forgetIgnoredOptions();
