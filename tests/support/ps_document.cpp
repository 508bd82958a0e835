/*
 * Reads the page part of a PostScript document as a stream of tokens and collects text runs, rules
 * and problems page by page. Numbers and the latest string are held until an operator word uses
 * them, since operands come first in PostScript. The height of the page top is worked out before
 * reading starts, because every move needs it to turn upward y into y counted down from the top.
 */
#include "support/ps_document.h"

#include <cstdlib>

namespace pstest {

namespace {

struct Reader {
    std::string_view text;
    std::size_t at = 0;
    int psTop = 3368;
    Document document;
    Page page;
    std::vector<int> numbers;
    std::string lastString;
    int x = 0, y = 0;

    // Only the page is renewed; the position, font choice, pending numbers and last string carry
    // over.
    void endPage() {
        document.pages.push_back(page);
        page = Page{};
    }
    // A string from after its "(" to its ")", escapes resolved.
    std::string readString() {
        std::string s;
        while (at < text.size() && text[at] != ')') {
            char c = text[at++];
            if (c != '\\') {
                s.push_back(c);
                continue;
            }
            // An octal escape is taken as three digits: \101 is 65, the letter A. After any other
            // backslash the next character is kept as it is, so \) does not end the string.
            if (at + 2 < text.size() && text[at] >= '0' && text[at] <= '7') {
                s.push_back(static_cast<char>(
                    std::strtol(std::string(text.substr(at, 3)).c_str(), nullptr, 8)));
                at += 3;
            } else if (at < text.size()) {
                s.push_back(text[at++]);
            }
        }
        // Steps over the ")". In an unclosed string this goes one past the end, which the "<"
        // tests in the loops allow for.
        ++at;
        return s;
    }
    // The last operand comes off first, so callers pop y before x. An empty stack is reported and
    // read as 0.
    int pop() {
        if (numbers.empty()) {
            document.problems.push_back("operator without its operands");
            return 0;
        }
        int value = numbers.back();
        numbers.pop_back();
        return value;
    }
    bool proportional = false;
    // Inside a page's setup only its font matters here; the rest (the save,
    // scale, lines and turn) is the same on every page.
    bool inPageSetup = false;
    void setupOp(const std::string& word) {
        if (word == "fixed" || word == "prop") proportional = word == "prop";
        // Operands of the setup are dropped here, or later drawing operators could pop them.
        numbers.clear();
    }
    void op(const std::string& word) {
        if (inPageSetup) {
            setupOp(word);
        } else if (word == "m") {
            int py = pop();
            x = pop();
            y = psTop - py;
        } else if (word == "fixed" || word == "prop") {
            proportional = word == "prop";
        } else if (word == "sh") {
            page.texts.push_back(TextRun{x, y, proportional, lastString});
        } else if (word == "rlineto") {
            int dy = pop();
            int dx = pop();
            // A dy of 0 makes a horizontal rule of length dx. Otherwise the rule is vertical, and
            // as PostScript counts y upward, a downward dy of -50 is stored as 50.
            if (dy == 0)
                page.rules.push_back(Rule{true, x, y - 12, dx});
            else
                page.rules.push_back(Rule{false, x, y - 12, -dy});
        } else if (word == "g") {
            pop();
            ++page.marks;
        } else if (word == "s") {
        } else if (word == "f") {
            endPage();
        } else {
            document.problems.push_back("unknown token " + word);
        }
    }
    void run() {
        while (at < text.size()) {
            char c = text[at];
            if (c == ' ' || c == '\n' || c == '\r') {
                ++at;
            } else if (c == '%') {
                std::size_t end = text.find('\n', at);
                std::string line(text.substr(at, end == std::string_view::npos ? end : end - at));
                // With CRLF line ends the '\r' would make the exact comparisons below fail.
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line.rfind("%%Page: ", 0) == 0) page.comment = line;
                if (line == "%%BeginPageSetup") inPageSetup = true;
                if (line == "%%EndPageSetup") inPageSetup = false;
                at = end == std::string_view::npos ? text.size() : end + 1;
            } else if (c == '(') {
                ++at;
                lastString = readString();
            } else {
                // Only a space or line break ends a word, so a string or comment has to be set off
                // from the word before it.
                std::size_t end = at;
                while (end < text.size() && text[end] != ' ' && text[end] != '\n' &&
                       text[end] != '\r')
                    ++end;
                std::string word(text.substr(at, end - at));
                at = end;
                // Only whole numbers count as operands; a word with a decimal point goes to op()
                // instead.
                if (word.find_first_not_of("-0123456789") == std::string::npos) {
                    numbers.push_back(std::atoi(word.c_str()));
                } else {
                    op(word);
                }
            }
        }
    }
};

} // namespace

std::vector<std::string> Page::textsAt(int x, int y) const {
    std::vector<std::string> found;
    for (const TextRun& run : texts)
        if (run.x == x && run.y == y) found.push_back(run.text);
    return found;
}

// Returns the first run in drawing order with exactly this text. The pointer is good as long as
// the page's texts are unchanged.
const TextRun* Page::find(std::string_view text) const {
    for (const TextRun& run : texts)
        if (run.text == text) return &run;
    return nullptr;
}

Document readPsDocument(std::string_view document) {
    Reader reader;
    // The page top stands 140 dots below the top of the sheet that the
    // bounding box gives in points; in landscape 2340 on every paper.
    std::size_t box = document.find("%%BoundingBox: 0 0 ");
    if (box != std::string_view::npos) {
        // 19 is the length of the marker, which leaves width and height. A height of 842 points
        // gives 842 * 300 / 72 = 3508 dots, less 140 is 3368, the same as the default.
        std::string numbers(document.substr(box + 19, document.find('\n', box) - box - 19));
        int heightPoints = std::atoi(numbers.substr(numbers.find(' ') + 1).c_str());
        reader.psTop = heightPoints * 300 / 72 - 140;
    }
    // Has to follow the bounding box, whose result it overrides.
    if (document.find("%%Orientation: Landscape") != std::string_view::npos) reader.psTop = 2340;
    std::size_t begin = document.find("%%EndSetup");
    std::size_t end = document.find("%%Trailer");
    if (begin == std::string_view::npos || end == std::string_view::npos) {
        reader.document.problems.push_back("no setup end or no trailer");
        return reader.document;
    }
    begin = document.find('\n', begin) + 1;
    reader.text = document.substr(begin, end - begin);
    reader.run();
    if (!reader.page.texts.empty() || !reader.page.rules.empty())
        reader.document.problems.push_back("drawing after the last page end");
    // Searching from the trailer on passes over a page count given in the header.
    std::size_t pages = document.find("%%Pages: ", end);
    if (pages != std::string_view::npos) {
        std::size_t lineEnd = document.find_first_of("\r\n", pages);
        reader.document.trailerPages = std::string(document.substr(pages + 9, lineEnd - pages - 9));
    }
    return reader.document;
}

} // namespace pstest
