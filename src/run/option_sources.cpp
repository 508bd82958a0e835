#include "run/option_sources.h"

#include "run/messages.h"
#include "run/program_exit.h"
#include "run/settings.h"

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
        if ((word[0] != '-' && word[0] != '/') || parseOption(word + 1, allowUserArguments) == 1) {
            report("*** error in %s: %s\n", sourceName, word);
            exitWithUsageHint();
        }
    }
}

// Placeholder until the configuration file is built: nothing is found.
int lookupUserArgument(const char*) { return 1; }

int readBoundedLine(char* buffer, int size, std::FILE* stream) {
    int stored = 0;
    int c;
    while ((c = std::getc(stream)) != EOF && c != '\n') {
        if (stored < size - 1) buffer[stored++] = static_cast<char>(c);
    }
    buffer[stored] = '\0';
    return c == '\n' ? 1 : 0;
}

void exitWithUsageHint() {
    report("type 'smalltxt -h'  for a list of options");
    endProgram(1);
}

// Placeholder until the usage text is built.
void showUsageText() { report("the usage text is not built yet\n"); }
