/*
 * Parses a drawing file line by line into DrawnGlyph records. A header line appends a glyph to the
 * caller's vector, and the rows after it go to that last glyph until a blank line or another
 * header. The first fault stops the reading with a message in error, and the glyphs read so far
 * stay in the vector.
 */
#include "drawing_reader.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace {

// The whole word must be a number that fits an int: "13" passes, "13x" and "+13" fail.
bool toNumber(const std::string& word, int& value) {
    const char* end = word.data() + word.size();
    auto [stop, fault] = std::from_chars(word.data(), end, value);
    return fault == std::errc() && stop == end;
}

// Reads "code N ... advance N left N top N".
bool readHeader(const std::string& text, DrawnGlyph& glyph) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    if (words.size() < 2 || words[0] != "code" || !toNumber(words[1], glyph.code)) return false;
    bool haveAdvance = false, haveLeft = false, haveTop = false;
    // Words that are no key are passed over, which lets the note hold free text. A repeated key
    // counts by its last place, so "left" inside a note is overridden by the real pair after it.
    for (std::size_t i = 2; i + 1 < words.size(); ++i) {
        const std::string& key = words[i];
        if (key == "advance") haveAdvance = toNumber(words[i + 1], glyph.advance);
        if (key == "left") haveLeft = toNumber(words[i + 1], glyph.left);
        if (key == "top") haveTop = toNumber(words[i + 1], glyph.top);
    }
    return haveAdvance && haveLeft && haveTop;
}

bool isRow(const std::string& text) {
    return !text.empty() && text.find_first_not_of("#.") == std::string::npos;
}

} // namespace

bool readDrawingFile(const std::string& path, std::vector<DrawnGlyph>& glyphs, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    auto fault = [&](int line, const std::string& what) {
        error = path + ":" + std::to_string(line) + ": " + what;
        return false;
    };
    bool inGlyph = false;
    int lineNo = 0;
    for (std::string text; std::getline(in, text);) {
        ++lineNo;
        // Binary mode keeps the '\r' of CRLF files, which isRow would reject.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // Skipped before the blank-line test, so a comment between rows does not end the glyph.
        if (text.rfind("//", 0) == 0) continue;
        if (text.empty()) {
            inGlyph = false;
            continue;
        }
        if (text.rfind("code", 0) == 0) {
            DrawnGlyph glyph;
            glyph.line = lineNo;
            if (!readHeader(text, glyph)) return fault(lineNo, "bad glyph header");
            glyphs.push_back(glyph);
            inGlyph = true;
            continue;
        }
        if (!inGlyph) return fault(lineNo, "row outside a glyph");
        if (!isRow(text)) return fault(lineNo, "a row holds only '#' and '.'");
        DrawnGlyph& glyph = glyphs.back();
        // The first row sets the width for the rest.
        if (!glyph.rows.empty() && text.size() != glyph.rows[0].size())
            return fault(lineNo, "rows of one glyph differ in width");
        glyph.rows.push_back(text);
    }
    // Checked last, since a glyph can also end with the file.
    for (const DrawnGlyph& glyph : glyphs)
        if (glyph.rows.empty()) return fault(glyph.line, "glyph without rows");
    return true;
}
