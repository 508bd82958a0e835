// Configuration files through the user-argument lookup. Input: the word to
// look up on the first line, the file's contents after it. The lookup is
// checked against the file's rules written plainly: text mode (CR before LF
// dropped, the data end at Ctrl-Z), the name after leading blanks and tabs
// up to the first blank, lines of any length, the first line of the name.
#include <string>
#include <string_view>

#include "base/settings.h"
#include "fuzz_support.h"
#include "run/option_sources.h"

namespace {

std::string textMode(std::string_view raw) {
    raw = raw.substr(0, raw.find('\x1a'));
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) text += raw[i];
    return text;
}

// Whether a line of the file carries the name; a zero byte ends a name as
// it ends the word.
bool fileHasLine(const std::string& file, const std::string& word) {
    std::vector<std::string> lines = fuzz::split(file, '\n');
    // What follows the last line feed is a line only when it holds something.
    if (lines.back().empty()) lines.pop_back();
    for (const std::string& line : lines) {
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) start = line.size();
        std::size_t end = line.find_first_of(std::string(" \0", 2), start);
        if (line.substr(start, end - start) == word) return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InputScope scope;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t lineEnd = bytes.find('\n');
    if (lineEnd == std::string_view::npos) return 0;
    std::string word(bytes.substr(0, lineEnd));
    word = word.c_str(); // the lookup gets a C string
    std::string_view file = bytes.substr(lineEnd + 1);
    fuzz::writeFile("config/smalltxt.cfg", std::string(file));
    writableSettings.configDir = "config";

    int result = -2;
    int code = fuzz::exitCodeOf([&] { result = lookupUserArgument(word.c_str()); });
    bool expected = fileHasLine(textMode(file), word);
    if (code != -1) {
        // Only the words of a line found end the run: a bad one (1), -h (0).
        if (code != 0 && code != 1) fuzz::fail("exit code", std::to_string(code));
        if (!expected) fuzz::fail("ended the run without a line of the name");
        return 0;
    }
    if (result != (expected ? 0 : 1)) fuzz::fail("lookup result", std::to_string(result));
    if (!expected && settings.columnWidth != 80) fuzz::fail("applied words without a line");
    return 0;
}
