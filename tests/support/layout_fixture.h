// The fixture of the layout tests: input files in a scratch directory made
// into a file list, the recording device, and the drawn texts read back
// from the record with their positions and pages.
#pragma once

#include <string>
#include <vector>

#include "support/fakes.h"
#include "support/run_binary.h"
#include "support/text_samples.h"

struct FileEntry;

// One text as drawLine put it on the page.
struct DrawnText {
    int x = 0;
    int y = 0;
    int proportional = 0;
    std::string text;
    int page = 0; // 0-based: the number of endPage calls before it
};

class LayoutTest : public ProgramTest {
  protected:
    TempDir dir;
    void SetUp() override;
    // Appends a file with this content to the file list.
    FileEntry* addFile(const std::string& name, const std::string& content);
    // Makes the first entry the current file and opens it, as the program
    // run does before the job.
    void openFirstFile();
    // The texts drawn so far, in drawing order.
    std::vector<DrawnText> drawnTexts() const;
    // The first drawn text that equals text; fails the test when none does.
    DrawnText find(const std::string& text) const;
    bool wasDrawn(const std::string& text) const;
    // The recorded rule calls, as their lines.
    std::vector<std::string> rules() const;
    // How often text was drawn with this spacing.
    int countDrawn(const std::string& text, int proportional) const;
    // How often a recorded line equals call.
    int countCalls(const std::string& call) const;
};
