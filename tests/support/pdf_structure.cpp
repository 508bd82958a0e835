/*
 * Works inward from the end of the file: checkPdfStructure finds the table offset after the last
 * startxref, readTable turns that table into a vector of entries indexed by object number, and
 * readObject then follows each entry in use. The two readers report through a returned string,
 * empty for success, and the first message ends the check with whatever was gathered so far left
 * in the result. Text is passed around as views into the caller's file; only the version, the
 * messages and the decoded streams are copies. pdfEntry and valueEnd do the dictionary scanning
 * for trailer and objects alike.
 */
#include "support/pdf_structure.h"

#include <libdeflate.h>

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

// The six white-space characters of PDF, NUL among them; std::isspace has a different set.
bool isWhite(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}
bool isDelimiter(char c) {
    return isWhite(c) || c == '/' || c == '<' || c == '>' || c == '[' || c == ']' || c == '(' ||
           c == ')' || c == '{' || c == '}' || c == '%';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

// A decimal number at `at` (after blanks); advances `at` past it.
bool readNumber(std::string_view text, std::size_t& at, unsigned long long& value) {
    while (at < text.size() && isWhite(text[at]))
        ++at;
    auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc{}) return false;
    at = static_cast<std::size_t>(end - text.data());
    return true;
}

// The size test comes first because substr throws when its start lies beyond the end, and valueEnd
// can return such a position for a string that is never closed.
bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.size() >= at && text.substr(at).starts_with(prefix);
}

// The end of the value that begins at `at`: past a nested dictionary,
// array or string, or at the next delimiter of a plain token.
std::size_t valueEnd(std::string_view text, std::size_t at) {
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        // A string is skipped as a unit, so brackets and slashes inside it do not count. Inner
        // parentheses nest, and a backslash hides the character after it: "(a\)b)" ends at the
        // last parenthesis.
        if (c == '(') {
            int parens = 0;
            for (; i < text.size(); ++i) {
                if (text[i] == '\\') {
                    ++i;
                } else if (text[i] == '(') {
                    ++parens;
                } else if (text[i] == ')' && --parens == 0) {
                    break;
                }
            }
            if (depth == 0) return i + 1;
            continue;
        }
        if (c == '<' && !startsWith(text, i, "<<")) { // a hexadecimal string
            i = text.find('>', i);
            if (i == std::string_view::npos) return text.size();
            if (depth == 0) return i + 1;
            continue;
        }
        if (startsWith(text, i, "<<") || c == '[') {
            ++depth;
            // Steps over the second character of the pair, which would otherwise be taken for the
            // start of a hexadecimal string. The same step at ">>" makes "<</A<</B 1>>>>" close
            // twice and return 14, just past the end.
            if (c == '<') ++i;
            continue;
        }
        if (startsWith(text, i, ">>") || c == ']') {
            // A closing bracket with nothing open belongs to the dictionary or array around the
            // value, so it is left unconsumed.
            if (depth == 0) return i;
            --depth;
            if (c == '>') ++i;
            if (depth == 0) return i + 1;
            continue;
        }
        // A plain value runs up to the next key, blanks included, which keeps "1 0 R" in one
        // piece. The test i > at lets a value that is itself a name, such as /Page, begin with a
        // slash.
        if (depth == 0 && i > at && c == '/') return i;
    }
    return text.size();
}

// The size of the output is not known beforehand, so the buffer starts at four times the input
// plus 1024 and doubles while libdeflate reports too little space: 1000 bytes try 5024, then
// 10048. It gives up at 2 GiB. The decompressor is shared between calls, so two threads must not
// be in here at once.
bool inflate(std::string_view data, std::string& out) {
    static libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    for (std::size_t room = data.size() * 4 + 1024; room < (std::size_t{1} << 31); room *= 2) {
        out.resize(room);
        std::size_t used = 0, produced = 0;
        const libdeflate_result result = libdeflate_zlib_decompress_ex(
            decompressor, data.data(), data.size(), out.data(), room, &used, &produced);
        if (result == LIBDEFLATE_INSUFFICIENT_SPACE) continue;
        if (result != LIBDEFLATE_SUCCESS) return false;
        out.resize(produced);
        // Past the compressed data only a line end may stand before endstream.
        return trim(data.substr(used)).empty();
    }
    return false;
}

// The defaults matter: a number that no subsection covers stays not in use, and its object is
// never read.
struct Entry {
    unsigned long long offset = 0;
    bool inUse = false;
};

// The cross-reference table at `at`; the trailer's dictionary follows it.
std::string readTable(std::string_view file, std::size_t at, std::vector<Entry>& entries,
                      std::string_view& trailer) {
    if (!startsWith(file, at, "xref")) return "no cross-reference table at startxref";
    at += 4;
    for (;;) {
        while (at < file.size() && isWhite(file[at]))
            ++at;
        if (startsWith(file, at, "trailer")) break;
        unsigned long long first = 0, count = 0;
        if (!readNumber(file, at, first) || !readNumber(file, at, count))
            return "a cross-reference subsection without its first number and count";
        // Entries are counted in steps of 20 bytes from the byte after this LF, so the line end
        // has to be matched exactly instead of skipping any blanks.
        while (at < file.size() && (file[at] == ' ' || file[at] == '\r'))
            ++at;
        if (at >= file.size() || file[at] != '\n') return "a subsection header without LF";
        ++at;
        if (count > file.size() / 20 || first + count > file.size())
            return "a subsection longer than the file";
        // Subsections may leave gaps: "0 1" followed by "4 2" gives six entries, with 1 to 3 not
        // in use. A number listed twice keeps its later entry.
        if (entries.size() < first + count) entries.resize(first + count);
        for (unsigned long long i = 0; i < count; ++i, at += 20) {
            if (at + 20 > file.size()) return "the cross-reference table is cut off";
            // Fixed columns: offset in 0 to 9, a space, generation in 11 to 15, a space, the
            // letter n or f at 17, and a two-byte line end.
            const std::string_view entry = file.substr(at, 20);
            const bool used = entry[17] == 'n';
            if (entry[10] != ' ' || entry[16] != ' ' || (!used && entry[17] != 'f') ||
                !(entry.substr(18) == " \n" || entry.substr(18) == "\r\n" ||
                  entry.substr(18) == " \r"))
                return "a malformed cross-reference entry for object " + std::to_string(first + i);
            std::size_t digits = 0;
            unsigned long long offset = 0;
            // Parsing must stop at column 10: "0000000017" gives offset 17, while a shorter number
            // padded with spaces stops early and is refused.
            if (!readNumber(entry, digits, offset) || digits != 10)
                return "a malformed offset for object " + std::to_string(first + i);
            entries[first + i] = {offset, used};
        }
    }
    at += 7;
    while (at < file.size() && isWhite(file[at]))
        ++at;
    if (!startsWith(file, at, "<<")) return "no trailer dictionary";
    trailer = file.substr(at, valueEnd(file, at) - at);
    return {};
}

// The object an entry leads to: "N 0 obj", its body, its stream, "endobj".
std::string readObject(std::string_view file, int number, std::size_t at, PdfObject& object) {
    const std::string name = "object " + std::to_string(number);
    std::size_t p = at;
    unsigned long long found = 0, generation = 0;
    if (!readNumber(file, p, found) || !readNumber(file, p, generation) ||
        found != static_cast<unsigned long long>(number))
        return "the offset of " + name + " does not lead to \"" + std::to_string(number) +
               " 0 obj\"";
    while (p < file.size() && isWhite(file[p]))
        ++p;
    if (!startsWith(file, p, "obj")) return name + " lacks \"obj\"";
    p += 3;
    const std::size_t bodyStart = p;
    std::size_t q = p;
    while (q < file.size() && isWhite(file[q]))
        ++q;
    // A dictionary, array or string ends by itself; a plain value at endobj.
    const bool nested = q < file.size() && (file[q] == '<' || file[q] == '[' || file[q] == '(');
    // For a plain value, min turns a failed search (npos) into the end of the file, so a missing
    // endobj is reported by the last check of this function.
    const std::size_t bodyEnd =
        nested ? valueEnd(file, q) : std::min(file.size(), file.find("endobj", q));
    object.number = number;
    object.offset = at;
    object.body = trim(file.substr(bodyStart, bodyEnd - bodyStart));
    p = bodyEnd;
    while (p < file.size() && isWhite(file[p]))
        ++p;
    if (startsWith(file, p, "stream")) {
        p += 6;
        // CR LF or LF alone is accepted, but not a lone CR, after which an LF could just as well
        // be the first data byte.
        if (startsWith(file, p, "\r\n"))
            p += 2;
        else if (startsWith(file, p, "\n"))
            p += 1;
        else
            return "the stream keyword of " + name + " is not followed by a line end";
        std::size_t lengthAt = 0;
        unsigned long long length = 0;
        const std::string_view lengthValue = pdfEntry(object.body, "Length");
        // The length must be a number and nothing else. A reference such as "5 0 R" leaves "0 R"
        // behind and is refused, since it is not resolved here.
        if (!readNumber(lengthValue, lengthAt, length) ||
            !trim(lengthValue.substr(lengthAt)).empty())
            return name + " has no direct stream Length";
        // Compared by subtraction because p + length could wrap for a huge Length; p is at most
        // the file size here.
        if (length > file.size() - p) return "the stream of " + name + " runs past the file";
        object.stream = file.substr(p, length);
        object.hasStream = true;
        p += length;
        // Only line ends may separate the data from endstream, so a Length that cuts off other
        // data is noticed.
        while (p < file.size() && (file[p] == '\r' || file[p] == '\n'))
            ++p;
        if (!startsWith(file, p, "endstream")) return name + ": no endstream after Length bytes";
        p += 9;
        while (p < file.size() && isWhite(file[p]))
            ++p;
        const std::string_view filter = trim(pdfEntry(object.body, "Filter"));
        // The filter has to be this single name; an array, even one holding only /FlateDecode,
        // counts as unknown.
        if (filter == "/FlateDecode") {
            if (!inflate(object.stream, object.decoded))
                return "the stream of " + name + " does not inflate";
        } else if (filter.empty()) {
            object.decoded = object.stream;
        } else {
            return name + " has a filter this check does not know: " + std::string(filter);
        }
    }
    if (!startsWith(file, p, "endobj")) return name + " does not end with endobj";
    return {};
}

} // namespace

// Slots of free numbers keep number 0 and so never equal the number asked for, which is at least 1
// by then.
const PdfObject* PdfStructure::object(int number) const {
    if (number < 1 || static_cast<std::size_t>(number) >= objects.size()) return nullptr;
    const PdfObject& found = objects[static_cast<std::size_t>(number)];
    return found.number == number ? &found : nullptr;
}

PdfStructure checkPdfStructure(std::string_view file) {
    PdfStructure pdf;
    if (!file.starts_with("%PDF-")) {
        pdf.error = "no %PDF- header";
        return pdf;
    }
    // For "%PDF-1.7" and a line end, the end is found at 8 and three characters from 5 are taken.
    // Without any line end the version stays empty.
    const std::size_t versionEnd = file.find_first_of("\r\n");
    pdf.version =
        std::string(file.substr(5, versionEnd == std::string_view::npos ? 0 : versionEnd - 5));
    // Trimming removes nothing at the front, as the file starts with "%PDF-", so positions in tail
    // equal positions in file.
    const std::string_view tail = trim(file);
    if (!tail.ends_with("%%EOF")) {
        pdf.error = "no %%EOF at the end";
        return pdf;
    }
    // The last startxref counts, and only the table it names is read; a Prev entry in the trailer
    // is not followed.
    const std::size_t startxref = tail.rfind("startxref");
    if (startxref == std::string_view::npos) {
        pdf.error = "no startxref";
        return pdf;
    }
    std::size_t at = startxref + 9;
    unsigned long long tableAt = 0;
    if (!readNumber(tail, at, tableAt) || trim(tail.substr(at)) != "%%EOF" ||
        tableAt >= file.size()) {
        pdf.error = "startxref holds no offset inside the file";
        return pdf;
    }
    std::vector<Entry> entries;
    pdf.error = readTable(file, static_cast<std::size_t>(tableAt), entries, pdf.trailer);
    if (!pdf.ok()) return pdf;
    std::size_t sizeAt = 0;
    unsigned long long size = 0;
    // Size is the highest object number plus one: a table for objects 0 to 5 needs Size 6.
    if (!readNumber(pdfEntry(pdf.trailer, "Size"), sizeAt, size) || size != entries.size()) {
        pdf.error = "the trailer's Size is not the table's extent";
        return pdf;
    }
    if (entries.empty() || entries[0].inUse) {
        pdf.error = "object 0 is not the head of the free list";
        return pdf;
    }
    // Sized once before the loop so that each object lands at the index of its number, which
    // PdfStructure::object relies on.
    pdf.objects.resize(entries.size());
    for (std::size_t number = 1; number < entries.size(); ++number) {
        if (!entries[number].inUse) continue;
        if (entries[number].offset >= file.size()) {
            pdf.error = "the offset of object " + std::to_string(number) + " is past the file";
            return pdf;
        }
        pdf.error =
            readObject(file, static_cast<int>(number),
                       static_cast<std::size_t>(entries[number].offset), pdf.objects[number]);
        if (!pdf.ok()) return pdf;
    }
    // One test covers several cases: pdfReference gives 0 for a missing or malformed Root, and
    // object returns nullptr for 0, for a number beyond the table and for a free one.
    if (pdf.object(pdfReference(pdfEntry(pdf.trailer, "Root"))) == nullptr)
        pdf.error = "the trailer's Root names no object in use";
    return pdf;
}

// Steps from key to value, with or without the enclosing "<<". In "<</Size 6/Root 1 0 R>>" the
// value of Size ends at the slash of Root, whose own value ends at ">>". Keys inside a nested
// dictionary are jumped over with their value and cannot match; of duplicate keys the first wins.
std::string_view pdfEntry(std::string_view dictionary, std::string_view key) {
    std::size_t at = trim(dictionary).starts_with("<<") ? dictionary.find("<<") + 2 : 0;
    while (at < dictionary.size()) {
        while (at < dictionary.size() && isWhite(dictionary[at]))
            ++at;
        // Anything but a name here, normally the closing ">>", ends the search.
        if (at >= dictionary.size() || dictionary[at] != '/') return {};
        std::size_t nameEnd = at + 1;
        while (nameEnd < dictionary.size() && !isDelimiter(dictionary[nameEnd]))
            ++nameEnd;
        const std::string_view name = dictionary.substr(at + 1, nameEnd - at - 1);
        std::size_t valueStart = nameEnd;
        while (valueStart < dictionary.size() && isWhite(dictionary[valueStart]))
            ++valueStart;
        const std::size_t end = valueEnd(dictionary, valueStart);
        if (name == key) return trim(dictionary.substr(valueStart, end - valueStart));
        at = end;
    }
    return {};
}

int pdfReference(std::string_view value) {
    std::size_t at = 0;
    unsigned long long number = 0, generation = 0;
    if (!readNumber(value, at, number) || !readNumber(value, at, generation)) return 0;
    // The upper bound is the largest 32-bit int, so the cast below keeps the value. "3 0 R" gives
    // 3; "3 0 obj" or a bare "3" gives 0, which is never a usable object number.
    if (trim(value.substr(at)) != "R" || number > 0x7FFFFFFF) return 0;
    return static_cast<int>(number);
}
