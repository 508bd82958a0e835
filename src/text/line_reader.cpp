#include "text/line_reader.h"

#include <string_view>

#include "platform/text_file.h"
#include "run/settings.h"

// Placeholder until the reader is built: every input reads as empty.
int16_t readLine(char* text, char* overstrikeChars, int16_t*) {
    text[0] = '\0';
    overstrikeChars[0] = '\0';
    return kInputEnded;
}

void resetLineReader() {}

bool openInputStream(const std::string& name) {
    settings.inputStream = openInputFile(name.c_str(), std::string_view(settings.inputOpenMode) == "rb");
    resetLineReader();
    return settings.inputStream != nullptr;
}

void useStandardInputStream() {
    setStandardInputMode(std::string_view(settings.inputOpenMode) == "rb");
    settings.inputStream = &standardInputFile;
    resetLineReader();
}

void closeInputStream() {
    closeInputFile(settings.inputStream);
    settings.inputStream = nullptr;
}
