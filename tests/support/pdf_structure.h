// A structural check of a PDF file, as a reader finds its way through one:
// the header, the startxref at the end, the cross-reference table it
// points to (every entry in use leading to its own "N 0 obj"), the trailer
// (its Size, its Root), and every object in use ending with "endobj", its
// stream with the Length its dictionary gives and, for FlateDecode, data
// that inflate exactly. Nothing here depends on GoogleTest, so that a fuzz
// target can use it as well as the tests.
//
// State: none. Callers: the PDF device's tests, the end-to-end tests, fuzz
// targets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct PdfObject {
    int number = 0;
    std::size_t offset = 0;
    std::string_view body;   // between "obj" and "stream" or "endobj", trimmed
    std::string_view stream; // the stream's raw data; empty when it has none
    bool hasStream = false;
    std::string decoded; // the stream inflated (FlateDecode), else its raw data
};

struct PdfStructure {
    std::string error;              // empty when the file is sound
    std::string version;            // "1.7"
    std::string_view trailer;       // the trailer dictionary
    std::vector<PdfObject> objects; // by number, from 1; unused numbers have number 0

    bool ok() const { return error.empty(); }
    // The object of that number, nullptr when there is none in use.
    const PdfObject* object(int number) const;
};

// The structure points into the file, which must outlive it.
PdfStructure checkPdfStructure(std::string_view file);
PdfStructure checkPdfStructure(std::string&& file) = delete;

// The value after /Key in a dictionary's text, up to the next key or the
// dictionary's end (a nested dictionary or array whole); empty when the key
// is absent. Good enough for the flat dictionaries the device writes.
std::string_view pdfEntry(std::string_view dictionary, std::string_view key);
// The object number of a reference "N 0 R" (the value of an entry); 0 when
// it is none.
int pdfReference(std::string_view value);
