// The structural checker of PDF files finds what a reader would trip over.
#include <gtest/gtest.h>

#include <string>

#include "support/pdf_structure.h"

namespace {

// A small sound file: catalog, page tree, one page with a stream of
// uncompressed content under that dictionary.
std::string soundFile(const std::string& streamDictionary = "<</Length 8>>") {
    std::string file = "%PDF-1.7\n";
    std::string offsets;
    // An object's offset is the file's size before it is appended, so objects must be added in the
    // order of their numbers. Object 1 starts at byte 9, right after the nine bytes of the header
    // line.
    auto add = [&](const std::string& object) {
        // A table entry is exactly 20 bytes, its blank and line feed included; the 21st holds the
        // terminating zero.
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", file.size());
        offsets += entry;
        file += object;
    };
    add("1 0 obj\n<</Type/Catalog/Pages 2 0 R>>\nendobj\n");
    add("2 0 obj\n<</Type/Pages/Count 1/Kids[3 0 R]>>\nendobj\n");
    add("3 0 obj\n<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R>>\nendobj\n");
    // The content with its own line feed is 8 bytes, as the default Length says. The second line
    // feed only sets endstream on its own line and does not count.
    add("4 0 obj\n" + streamDictionary + "\nstream\n0 0 m S\n\nendstream\nendobj\n");
    const std::size_t xref = file.size();
    file += "xref\n0 5\n0000000000 65535 f \n" + offsets;
    file += "trailer\n<</Size 5/Root 1 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return file;
}

std::string replaced(std::string file, const std::string& from, const std::string& to) {
    const std::size_t at = file.find(from);
    // This check does not stop the test: a text that is not found is reported and the file comes
    // back unchanged. Only the first match is replaced.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) file.replace(at, from.size(), to);
    return file;
}

TEST(PdfStructure, AcceptsASoundFileAndReadsItsObjects) {
    const std::string file = soundFile();
    const PdfStructure pdf = checkPdfStructure(file);
    ASSERT_TRUE(pdf.ok()) << pdf.error;
    EXPECT_EQ(pdf.version, "1.7");
    ASSERT_NE(pdf.object(3), nullptr);
    EXPECT_EQ(pdfEntry(pdf.object(3)->body, "MediaBox"), "[0 0 595 842]");
    EXPECT_EQ(pdfReference(pdfEntry(pdf.object(3)->body, "Contents")), 4);
    EXPECT_EQ(pdf.object(4)->decoded, "0 0 m S\n");
    EXPECT_EQ(pdf.object(5), nullptr);
}

TEST(PdfStructure, FindsEachFault) {
    const std::string good = soundFile();
    struct Case {
        const char* fault;
        std::string file;
        const char* error; // a part of the message
    };
    // Replacements ahead of the offset table keep the length of the text, so the other offsets
    // stay true and the case has no second fault. The inflate case changes the length, so it is
    // built afresh with its own offsets.
    const Case cases[] = {
        {"no header", replaced(good, "%PDF-1.7", "%PS-1.7!"), "header"},
        {"cut off", good.substr(0, good.size() - 20), "%%EOF"},
        {"startxref past the end", replaced(good, "startxref\n", "startxref\n9"), "startxref"},
        {"an offset one byte off", replaced(good, "n \n0000000", "n \n1000000"), "object"},
        {"a stream longer than its Length", replaced(good, "<</Length 8>>", "<</Length 6>>"),
         "endstream"},
        {"an object without endobj",
         replaced(good, "Kids[3 0 R]>>\nendobj", "Kids[3 0 R]>>\nendobx"), "endobj"},
        {"a Size that is not the table's", replaced(good, "/Size 5", "/Size 6"), "Size"},
        {"an object after its table entry's offset", replaced(good, "\n1 0 obj", "1 0 obj\n"),
         "object 1"},
        {"a Root that names nothing", replaced(good, "/Root 1 0 R", "/Root 9 0 R"), "Root"},
        {"a stream that does not inflate", soundFile("<</Length 8/Filter/FlateDecode>>"),
         "inflate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const PdfStructure pdf = checkPdfStructure(c.file);
        EXPECT_FALSE(pdf.ok());
        EXPECT_NE(pdf.error.find(c.error), std::string::npos) << pdf.error;
    }
}

TEST(PdfStructure, ReadsEntriesOfNestedValues) {
    const std::string dictionary =
        "<</Type/Font/Encoding<</Type/Encoding/Differences[1/a/b]>>/Title(a/b \\) c)"
        "/Name<FEFF0041>/Widths[1 2 3]/Parent 2 0 R>>";
    EXPECT_EQ(pdfEntry(dictionary, "Type"), "/Font");
    EXPECT_EQ(pdfEntry(dictionary, "Encoding"), "<</Type/Encoding/Differences[1/a/b]>>");
    // The slash inside the string must not start a key, and the escaped parenthesis must not end
    // the value.
    EXPECT_EQ(pdfEntry(dictionary, "Title"), "(a/b \\) c)");
    EXPECT_EQ(pdfEntry(dictionary, "Name"), "<FEFF0041>");
    EXPECT_EQ(pdfEntry(dictionary, "Widths"), "[1 2 3]");
    EXPECT_EQ(pdfReference(pdfEntry(dictionary, "Parent")), 2);
    EXPECT_EQ(pdfEntry(dictionary, "Differences"), ""); // nested, not this dictionary's
}

} // namespace
