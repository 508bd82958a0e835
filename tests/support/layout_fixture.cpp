/*
 * Gives layout tests their input and turns the recorded device calls back into data they can
 * compare. SetUp resets the state and starts the recording, then addFile and openFirstFile provide
 * the input that the layout code reads. The query methods parse recordedCalls anew on every call
 * and keep no state, so each sees what has been recorded up to that moment. Page numbers come from
 * counting the endPage lines passed on the way.
 */
#include "support/layout_fixture.h"

#include <algorithm>
#include <sstream>

#include "base/settings.h"
#include "run/file_list.h"
#include "support/recording_device.h"
#include "text/line_reader.h"

void LayoutTest::SetUp() {
    ProgramTest::SetUp();
    writableSettings.columnWidthDots = static_cast<int16_t>(settings.columnWidth * 13);
    reading.inputStream = nullptr;
    startRecording();
}

FileEntry* LayoutTest::addFile(const std::string& name, const std::string& content) {
    auto* entry = new FileEntry;
    entry->name = dir.write(name, content);
    // link points at the pointer to be changed, first or some entry's next, so an empty list needs
    // no case of its own.
    FileEntry** link = &inputFiles.first;
    while (*link != nullptr)
        link = &(*link)->next;
    *link = entry;
    return entry;
}

// Needs an addFile before it: with an empty list current would be null when its name is read.
void LayoutTest::openFirstFile() {
    inputFiles.current = inputFiles.first;
    ASSERT_TRUE(openInputStream(inputFiles.current->name));
}

std::vector<DrawnText> LayoutTest::drawnTexts() const {
    std::vector<DrawnText> texts;
    int page = 0;
    for (const std::string& call : recordedCalls) {
        std::istringstream words(call);
        std::string name;
        words >> name;
        if (name == "endPage") {
            ++page;
        } else if (name == "text") {
            // For "text 10 20 1  ab" the flag ends at offset 12, so the text starts at 13 and is "
            // ab", its leading blank kept.
            DrawnText drawn{0, 0, 0, "", page};
            words >> drawn.x >> drawn.y >> drawn.proportional;
            // The text follows the flag and one blank, blanks of its own kept.
            const std::size_t at = static_cast<std::size_t>(words.tellg()) + 1;
            drawn.text = at >= call.size() ? "" : call.substr(at);
            // An empty text puts no ink anywhere.
            if (!drawn.text.empty()) texts.push_back(drawn);
        }
    }
    return texts;
}

DrawnText LayoutTest::find(const std::string& text) const {
    for (const DrawnText& drawn : drawnTexts())
        if (drawn.text == text) return drawn;
    // ADD_FAILURE lets the test go on, so a value must still be returned; its page -1 matches no
    // drawn text, as pages count from 0.
    ADD_FAILURE() << "\"" << text << "\" was not drawn";
    return DrawnText{-1, -1, -1, text, -1};
}

bool LayoutTest::wasDrawn(const std::string& text) const {
    std::vector<DrawnText> texts = drawnTexts();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const DrawnText& drawn) { return drawn.text == text; });
}

std::vector<std::string> LayoutTest::rules() const {
    std::vector<std::string> found;
    // rfind from position 0 matches only at the start of the line, so the arguments may be
    // anything.
    for (const std::string& call : recordedCalls)
        if (call.rfind("horizontalRule", 0) == 0 || call.rfind("verticalRule", 0) == 0)
            found.push_back(call);
    return found;
}

int LayoutTest::countCalls(const std::string& call) const {
    // Compares whole lines, arguments included, where rules() looks at the call's name only.
    return static_cast<int>(std::count(recordedCalls.begin(), recordedCalls.end(), call));
}

int LayoutTest::countDrawn(const std::string& text, int proportional) const {
    std::vector<DrawnText> texts = drawnTexts();
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const DrawnText& drawn) {
        return drawn.text == text && drawn.proportional == proportional;
    }));
}
