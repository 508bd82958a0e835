// A test-side reader of the page part of the PostScript documents this
// program writes: text runs with their position and font, rules, page
// comments and page ends, in the program's own coordinates (dots from the
// upper left, the y that the layout passed to moveTo and the rules).
//
// Callers: the end-to-end layout tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pstest {

struct TextRun {
    int x = 0;
    int y = 0;
    bool proportional = false;
    std::string text; // escapes resolved
};

struct Rule {
    bool horizontal = false;
    int x = 0;
    int y = 0; // as passed to the rule: 12 dots above the stroke
    int length = 0;
};

struct Page {
    std::string comment; // "%%Page: 1 1", or empty for a page without one
    std::vector<TextRun> texts;
    std::vector<Rule> rules;
    int marks = 0; // indentation ticks
    // The texts whose run starts exactly at (x, y).
    std::vector<std::string> textsAt(int x, int y) const;
    // The first run whose text equals text; nullptr when there is none.
    const TextRun* find(std::string_view text) const;
};

struct Document {
    std::vector<Page> pages;           // every "f" ends one
    std::string trailerPages;          // the number after "%%Pages: " in the trailer
    std::vector<std::string> problems; // tokens not understood
};

// Reads the pages between %%EndSetup and %%Trailer; CR bytes are ignored.
Document readPsDocument(std::string_view document);

} // namespace pstest
