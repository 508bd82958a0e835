#include "run/option_sources.h"

#include <memory>
#include <string>
#include <string_view>

#include "base/messages.h"
#include "base/program_exit.h"
#include "base/settings.h"
#include "platform/disk_interface.h"
#include "platform/environment.h"
#include "run/option_parser.h"

namespace {

constexpr const char* kConfigFileName = "smalltxt.cfg";
constexpr std::size_t kSourceNameLimit = 100; // characters of the line's name shown
constexpr const char* kSystemConfigFile = "/etc/smalltxt.cfg";

std::string systemConfigFile = kSystemConfigFile;

struct CloseInputFile {
    void operator()(InputFile* file) const { closeInputFile(file); }
};
using ConfigFile = std::unique_ptr<InputFile, CloseInputFile>;

// The user's file: below $XDG_CONFIG_HOME, or ~/.config when it is not
// set; empty when neither is known.
std::string userConfigFile() {
    const char* base = environmentValue("XDG_CONFIG_HOME");
    if (base != nullptr && base[0] != '\0') {
        return std::string(base) + "/smalltxt/" + kConfigFileName;
    }
    const char* home = environmentValue("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::string(home) + "/.config/smalltxt/" + kConfigFileName;
    }
    return {};
}

// The configuration file to read, or empty when there is none. A -D
// directory is the only place tried once it is given; else the first
// readable of the current directory, the program's, the user's and the
// system's.
std::string configFilePath() {
    if (!settings.configDir.empty()) {
        // A device or a FIFO of that name would be read forever or block.
        std::string inConfigDir = settings.configDir + "/" + kConfigFileName;
        return disk().isReadableFile(inConfigDir) ? inConfigDir : std::string();
    }
    const std::string places[] = {kConfigFileName, settings.programDir + "/" + kConfigFileName,
                                  userConfigFile(), systemConfigFile};
    for (const std::string& place : places) {
        if (!place.empty() && disk().isReadableFile(place)) return place;
    }
    return {};
}

// Splits a configuration line into its name and the rest: leading blanks
// and tabs are skipped, the name ends at the first blank only (a tab is
// part of it), and the rest begins right after that one blank.
char* splitLineName(char* line, char*& name) {
    while (*line == ' ' || *line == '\t') ++line;
    name = line;
    while (*line != '\0' && *line != ' ') ++line;
    if (*line == ' ') *line++ = '\0';
    return line;
}

} // namespace

void setSystemConfigFile(const char* path) {
    systemConfigFile = path != nullptr ? path : kSystemConfigFile;
}

void parseOptionString(char* text, const char* sourceName, int allowUserArguments) {
    char* p = text;
    // The end test comes before the blanks are skipped, so a string of
    // blanks yields one empty word, which is reported.
    while (*p != '\0') {
        while (*p == ' ') ++p;
        char* word = p;
        while (*p != '\0' && *p != ' ') ++p;
        if (*p == ' ') {
            *p++ = '\0';
            while (*p == ' ') ++p;
        }
        if ((word[0] != '-' && word[0] != '/') || parseOption(word + 1, allowUserArguments) != 0) {
            report("*** error in %s: %s\n", shown(sourceName).c_str(), shown(word).c_str());
            exitWithUsageHint();
        }
    }
}

int lookupUserArgument(const char* word) {
    std::string path = configFilePath();
    if (path.empty()) return 1;
    // Text mode, as the input files: CR LF ends a line like LF.
    ConfigFile file(openConfigurationFile(path.c_str()));
    if (!file) return 1;
    std::string line;
    for (;;) {
        int ended = readWholeLine(line, *file);
        // A last line without a line feed is still examined.
        if (ended == 0 && line.empty()) return 1;
        char* name = nullptr;
        char* rest = splitLineName(line.data(), name);
        if (std::string_view(name) != word) continue;
        std::string sourceName = "user defined argument '" +
                                 std::string(name).substr(0, kSourceNameLimit) + "'";
        // Words of a configuration line cannot name another user-defined
        // argument.
        parseOptionString(rest, sourceName.c_str(), 0);
        return 0;
    }
}

int readWholeLine(std::string& line, InputFile& stream) {
    line.clear();
    int c;
    while ((c = readInputByte(stream)) != -1 && c != '\n')
        line.push_back(static_cast<char>(c));
    return c == '\n' ? 1 : 0;
}

void exitWithUsageHint() {
    report("type 'smalltxt -h'  for a list of options\n");
    endProgram(1);
}
