#include "output/paper_sizes.h"

#include "base/messages.h"
#include "platform/disk_interface.h"
#include "platform/environment.h"
#include "platform/text_file.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The value without its surrounding blanks.
std::string_view trimmed(const char* text) {
    std::string_view view = text;
    while (!view.empty() && isBlank(view.front()))
        view.remove_prefix(1);
    while (!view.empty() && isBlank(view.back()))
        view.remove_suffix(1);
    return view;
}

// The null test must come first, since trimmed builds a string_view, which may not be made from a
// null pointer.
bool given(const char* text) {
    return text != nullptr && !trimmed(text).empty();
}

// The paper file names one word; what lies past this is never read, so a
// huge or endless file cannot hold the run up.
constexpr int kPapersizeReadLimit = 4096; // [bytes]

// Reads lines until one that is not a comment holds a word.
std::string firstWord(InputFile& file) {
    std::string word;
    bool comment = false, atLineStart = true;
    int budget = kPapersizeReadLimit;
    for (int c; budget-- > 0 && (c = readInputByte(file)) != -1;) {
        if (c == '\n') {
            if (!word.empty()) return word;
            comment = false;
            atLineStart = true;
            continue;
        }
        if (atLineStart && c == '#') comment = true;
        atLineStart = false;
        if (comment) continue;
        if (isBlank(static_cast<char>(c))) {
            if (!word.empty()) return word;
        } else {
            word += static_cast<char>(c);
        }
    }
    return word;
}

// The pointer may refer into choice.papersizePath, so it is valid only while the choice lives
// unchanged.
const char* sourceLabel(const PaperChoice& choice) {
    return choice.unknownSource == PaperSource::Environment ? "PAPERSIZE"
                                                            : choice.papersizePath.c_str();
}

} // namespace

std::string pclPageSizeCommand(const Paper& paper) {
    return "\x1b&l" + std::to_string(paper.pclSizeCode) + "A"; // page size
}

std::string psDocumentMediaComment(const Paper& paper) {
    return "%%DocumentMedia: " + std::string(paper.psMediaName) + " " +
           std::to_string(paper.widthPoints) + " " + std::to_string(paper.heightPoints) +
           " 0 () ()\n";
}

std::string psBoundingBoxComment(const Paper& paper) {
    return "%%BoundingBox: 0 0 " + std::to_string(paper.widthPoints) + " " +
           std::to_string(paper.heightPoints) + "\n";
}

std::string psPageSizeFeature(const Paper& paper) {
    std::string size = std::to_string(paper.widthPoints) + " " + std::to_string(paper.heightPoints);
    // When the operator exists, "where" leaves its dictionary and true; the pop drops that
    // dictionary before a new one is built for the request. Otherwise it leaves only false, and
    // "if" skips the braces.
    return "%%BeginFeature: *PageSize " + std::string(paper.psMediaName) + "\n" +
           "/setpagedevice where {pop 1 dict dup /PageSize [" + size + "] put setpagedevice} if\n" +
           "%%EndFeature\n";
}

bool choosePaper(const char* optionWord, const char* environmentWord, const char* fileWord,
                 PaperChoice& choice) {
    // An unknown option word returns before choice is touched, and no other source is tried.
    if (optionWord != nullptr) {
        const Paper* paper = findPaper(optionWord);
        if (paper == nullptr) return false;
        choice.paper = paper;
        choice.source = PaperSource::Option;
        return true;
    }
    // The first source that names anything decides, even when its name is
    // no paper: a later source is not a better guess at the user's intent.
    const char* word = nullptr;
    PaperSource source = PaperSource::Default;
    if (given(environmentWord)) {
        word = environmentWord, source = PaperSource::Environment;
    } else if (given(fileWord)) {
        word = fileWord, source = PaperSource::PapersizeFile;
    }
    // A4 is set before the lookup, so it stands both when no word is given and when the word is
    // unknown. With PAPERSIZE " b5 " and "letter" in the file, the result is A4 with source
    // Default, unknownName "b5" and unknownSource Environment.
    choice.paper = &a4Paper();
    choice.source = PaperSource::Default;
    if (word == nullptr) return true;
    if (const Paper* paper = findPaper(trimmed(word))) {
        choice.paper = paper;
        choice.source = source;
    } else {
        choice.unknownName = trimmed(word);
        choice.unknownSource = source;
    }
    return true;
}

std::string papersizeFileWord(const char* path) {
    // A FIFO would block the run, a device could be read forever.
    if (!disk().isReadableFile(path)) return "";
    InputFile* file = openConfigurationFile(path);
    if (file == nullptr) return "";
    std::string word = firstWord(*file);
    closeInputFile(file);
    return word;
}

bool choosePaperFromSources(const char* optionWord, const char* papersizePath,
                            PaperChoice& choice) {
    // Stored even when the file is not read; sourceLabel takes the name for the notice from here.
    choice.papersizePath = papersizePath;
    const char* environment = environmentValue("PAPERSIZE");
    // The file matters only when neither -p nor PAPERSIZE names a paper.
    std::string word;
    // The string is declared outside the condition because choosePaper receives a pointer into it.
    if (optionWord == nullptr && !given(environment)) word = papersizeFileWord(papersizePath);
    return choosePaper(optionWord, environment, word.empty() ? nullptr : word.c_str(), choice);
}

std::string paperOptionError(const char* word) {
    return "*** unknown paper: " + shown(word) + " (known papers: " + knownPaperNames() +
           ")\n";
}

std::string unknownPaperNotice(const PaperChoice& choice) {
    if (choice.unknownName.empty()) return "";
    return "unknown paper \"" + shown(choice.unknownName) + "\" in " + shown(sourceLabel(choice)) +
           ", printing on " + a4Paper().name + "\n";
}
