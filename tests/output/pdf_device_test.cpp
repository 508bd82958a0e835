// The PDF device's documents, made through its operations and captured from
// the output channel: their structure, their page content, their fonts and
// maps, outline and labels; then read by real tools (qpdf, poppler-utils,
// mupdf-tools, Ghostscript), each test skipped with the reason when its
// tool is missing; and the ink of its pages beside the PostScript device's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "base/settings.h"
#include "fonts/prop_widths.h"
#include "output/output_channel.h"
#include "output/paper_sizes.h"
#include "output/pdf_device.h"
#include "output/ps_device.h"
#include "output/ps_geometry.h"
#include "output/ps_glyph_font.h"
#include "support/fakes.h"
#include "support/ghostscript_pages.h"
#include "support/pdf_structure.h"
#include "support/run_binary.h"

namespace {

// Builds small PDF documents by running device operations while the output channel writes into a
// string, then compares the result with exact expected text. document() returns the bytes,
// parsed() stores them and checks their structure, and pagesOf, contentOf and fontOf follow the
// references from the trailer to the part a test looks at. Marks are passed as callbacks, because
// they must run between the start and end of a job and of a page. PdfToolsTest writes such
// documents to a temporary directory for external programs, and PdfInkTest sends equal marks
// through both devices and compares the rendered pages. The fixed title and time keep the output
// repeatable.
pdf::JobStart jobOn(const Paper& paper, bool landscape) {
    pdf::JobStart job;
    // The job holds the paper's address, so the caller must pass a paper that outlives the job.
    job.paper = &paper;
    job.landscape = landscape;
    // The top and the shift come from the PostScript geometry, so that equal coordinates land at
    // equal places on both devices.
    job.pageTop = psPageTop(paper, landscape);
    job.landscapeShift = psLandscapeShift(paper);
    job.title = "main.c";
    job.creationTime = 1700000000; // Tue Nov 14 22:13:20 2023 UTC
    return job;
}

class PdfDeviceTest : public ProgramTest {
  protected:
    // A list, because adding a document must not move the earlier ones: short strings keep their
    // characters inside the object, and the views that a PdfStructure holds would dangle if a
    // vector reallocated.
    std::list<std::string> files;

    // The document that the operations make.
    std::string document(const pdf::JobStart& job, const std::function<void()>& operations) {
        std::string sink;
        // The capture spans beginJob to endJob, so that the header and the closing parts of the
        // document land in the string too. It is released before the local string is returned,
        // because the channel holds its address.
        captureChannel(&sink);
        pdf::beginJob(job);
        operations();
        pdf::endJob();
        captureChannel(nullptr);
        // The device's own byte count must agree with what reached the channel.
        EXPECT_EQ(pdf::bytesWritten(), sink.size());
        return sink;
    }

    std::string document(const std::function<void()>& operations) {
        return document(jobOn(a4Paper(), false), operations);
    }

    // The structure of a document, which must be sound; the test keeps the
    // document, which the structure points into.
    PdfStructure parsed(std::string file) {
        // The structure is built from the stored copy, not from the parameter, which is gone when
        // this function returns.
        const std::string& kept = files.emplace_back(std::move(file));
        PdfStructure pdf = checkPdfStructure(kept);
        EXPECT_TRUE(pdf.ok()) << pdf.error;
        return pdf;
    }

    // The pages in order, as the page tree lists them.
    static std::vector<const PdfObject*> pagesOf(const PdfStructure& pdf) {
        std::vector<const PdfObject*> pages;
        const PdfObject* root = pdf.object(pdfReference(pdfEntry(pdf.trailer, "Root")));
        const PdfObject* tree =
            root ? pdf.object(pdfReference(pdfEntry(root->body, "Pages"))) : nullptr;
        // A broken link on the way gives an empty list, so callers check the size before they
        // index.
        if (tree == nullptr) return pages;
        // Turns "[5 0 R 7 0 R]" into objects 5 and 7. Only the opening bracket has to go, since it
        // would stop the first number from being read; the closing one is swallowed with the last
        // "R". The walk takes one level of Kids and does not descend into nested tree nodes.
        std::string kids(pdfEntry(tree->body, "Kids"));
        std::replace(kids.begin(), kids.end(), '[', ' ');
        std::istringstream in(kids);
        int number = 0, generation = 0;
        std::string r;
        while (in >> number >> generation >> r)
            pages.push_back(pdf.object(number));
        return pages;
    }

    // The decoded content of the page at index.
    static std::string contentOf(const PdfStructure& pdf, std::size_t index) {
        std::vector<const PdfObject*> pages = pagesOf(pdf);
        // A missing page reads as empty content, which then fails the caller's search for its
        // text.
        if (index >= pages.size() || pages[index] == nullptr) return {};
        const PdfObject* content =
            pdf.object(pdfReference(pdfEntry(pages[index]->body, "Contents")));
        return content != nullptr ? content->decoded : std::string{};
    }

    // The Info dictionary of a job without pages.
    std::string_view infoOf(const pdf::JobStart& job) {
        // The returned view outlives the local structure, because the document it points into
        // stays in the fixture's list.
        const PdfStructure pdf = parsed(document(job, [] {}));
        const PdfObject* info = pdf.object(pdfReference(pdfEntry(pdf.trailer, "Info")));
        EXPECT_NE(info, nullptr);
        return info != nullptr ? info->body : std::string_view{};
    }

    static const PdfObject* fontOf(const PdfStructure& pdf, std::string_view resourceName) {
        const std::vector<const PdfObject*> pages = pagesOf(pdf);
        if (pages.empty()) return nullptr;
        // Looks at the first page's resources only, so a font is found by its resource name ("H",
        // "C" or "G") as that page binds it.
        const std::string_view fonts = pdfEntry(pdfEntry(pages[0]->body, "Resources"), "Font");
        return pdf.object(pdfReference(pdfEntry(fonts, resourceName)));
    }

    static std::vector<double> numbersOf(std::string_view array) {
        // Brackets would end the number extraction, so they become blanks: "[0 500 500]" gives 0,
        // 500, 500. Reading stops at the first thing that is not a number.
        std::string text(array);
        std::replace(text.begin(), text.end(), '[', ' ');
        std::replace(text.begin(), text.end(), ']', ' ');
        std::istringstream in(text);
        std::vector<double> values;
        for (double value = 0; in >> value;)
            values.push_back(value);
        return values;
    }
};

// Wraps the marks in the page calls they need around them. The number is the page's printed
// number, which feeds the labels, and not its position in the document.
void onePage(int32_t number, const std::function<void()>& marks) {
    pdf::beginPage(number);
    marks();
    pdf::endPage();
}

TEST_F(PdfDeviceTest, WritesASoundDocumentWhosePageTreeCountsItsPages) {
    const std::string file = document([] {
        onePage(1, [] { pdf::textLine(148, 100, false, "first", 5); });
        onePage(2, [] { pdf::textLine(148, 100, false, "second", 6); });
        onePage(3, [] {});
    });
    EXPECT_TRUE(file.starts_with("%PDF-1.7\n"));
    const PdfStructure pdf = parsed(file);
    EXPECT_EQ(pdf.version, "1.7");
    const std::vector<const PdfObject*> pages = pagesOf(pdf);
    ASSERT_EQ(pages.size(), 3u);
    for (const PdfObject* page : pages) {
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(pdfEntry(page->body, "Type"), "/Page");
        EXPECT_EQ(pdfEntry(page->body, "MediaBox"), "[0 0 595 842]");
        // An entry that is absent reads as an empty string, so this says that a portrait page has
        // no Rotate at all.
        EXPECT_EQ(pdfEntry(page->body, "Rotate"), "");
        // Each page names its own resources: page tools may take it alone.
        const std::string_view fonts = pdfEntry(pdfEntry(page->body, "Resources"), "Font");
        for (const char* name : {"H", "C", "G"})
            EXPECT_NE(pdf.object(pdfReference(pdfEntry(fonts, name))), nullptr) << name;
        // Each page's content is compressed on its own.
        const PdfObject* content = pdf.object(pdfReference(pdfEntry(page->body, "Contents")));
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(pdfEntry(content->body, "Filter"), "/FlateDecode");
    }
    // Page i and its content are the two objects 2i and 2i + 1 after the first.
    EXPECT_EQ(pages[1]->number, pages[0]->number + 2);
    EXPECT_EQ(pages[2]->number, pages[0]->number + 4);
    // Equal first and last positions mean that the text does not appear twice on the page.
    EXPECT_EQ(contentOf(pdf, 1).find("(second)"), contentOf(pdf, 1).rfind("(second)"));
}

TEST_F(PdfDeviceTest, ManyPagesKeepTheirOwnContentInOrder) {
    // More pages than are compressed at once.
    const PdfStructure pdf = parsed(document([] {
        for (int32_t number = 1; number <= 30; ++number)
            onePage(number, [number] {
                // The text is passed as a pointer and a length, so the string has to live through
                // the call.
                const std::string text = "page " + std::to_string(number);
                pdf::textLine(148, 100, false, text.data(), static_cast<int>(text.size()));
            });
    }));
    ASSERT_EQ(pagesOf(pdf).size(), 30u);
    // The closing parenthesis in the pattern keeps "page 1" from matching on page 10.
    for (std::size_t index = 0; index < 30; ++index)
        EXPECT_NE(contentOf(pdf, index).find("(page " + std::to_string(index + 1) + ")Tj"),
                  std::string::npos)
            << index;
}

TEST_F(PdfDeviceTest, PlacesLinesInDotsAgainstThePostScriptPageTop) {
    const PdfStructure pdf = parsed(document([] {
        onePage(1, [] {
            pdf::textLine(148, 100, false, "abc", 3);
            pdf::textLine(148, 124, false, "def", 3); // one line pitch below
            pdf::textLine(148, 148, false, "ghi", 3); // and again
            pdf::textLine(148, 196, false, "jkl", 3); // an empty line between
            pdf::textLine(148, 220, false, "mno", 3);
            pdf::textLine(1214, 100, true, "Notes", 5);
        });
    }));
    const std::string content = contentOf(pdf, 0);
    // 0.24 is 72 / 300, which makes one unit of the page a dot at 300 to the inch. The line width
    // of 1 is then one dot, and "0 J" sets butt caps, so strokes end exactly at their end points.
    EXPECT_TRUE(content.starts_with("0.24 0 0 0.24 0 0 cm\n1 w 0 J\n")) << content;
    // 3368 - 100 = 3268: the y the PostScript device writes.
    EXPECT_NE(content.find("BT\n/C 27 Tf 80.2963 Tz\n148 3268 Td(abc)Tj\n0 -24 "
                           "TD(def)Tj\n(ghi)'\n0 -48 Td(jkl)Tj\n(mno)'\n"
                           "/H 24.5 Tf 100 Tz\n1066 120 Td(Notes)Tj\nET\n"),
              std::string::npos)
        << content;
}

TEST_F(PdfDeviceTest, OverstrikesGoBeforeTheirLineEachAtItsOwnPlace) {
    // The marks stand one dot right of the second and third cells (148 + 13 + 1 = 162) and one dot
    // above the line. The first lands at y = 3368 - 99 = 3269 and the second 13 further on, so the
    // text itself starts 148 - 175 = -27 across and one down.
    const pdf::Overstrike underline[] = {{162, 99, '_'}, {175, 99, '_'}};
    const PdfStructure pdf = parsed(document(
        [&] { onePage(1, [&] { pdf::textLine(148, 100, false, "bold", 4, underline); }); }));
    EXPECT_NE(contentOf(pdf, 0).find("162 3269 Td(_)Tj\n13 0 Td(_)Tj\n-27 -1 Td(bold)Tj\n"),
              std::string::npos)
        << contentOf(pdf, 0);
}

TEST_F(PdfDeviceTest, EscapesOnlyWhatALiteralStringCannotHold) {
    struct Case {
        std::string cells;
        std::string shown;
    };
    // Parentheses and backslashes would end or alter the string, and a reader turns a raw carriage
    // return inside a literal string into a line feed, so these are escaped. A percent sign starts
    // no comment inside a string, and bytes above 127 go through as they are.
    const Case cases[] = {
        {"a(b)c", "(a\\(b\\)c)"},
        {"back\\slash", "(back\\\\slash)"},
        {"50% done", "(50% done)"},
        {"\x82t\xe9", "(\x82t\xe9)"},
        {std::string("cr\rlf\n", 6), "(cr\\rlf\\n)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        const PdfStructure pdf = parsed(document([&] {
            onePage(1, [&] {
                pdf::textLine(148, 100, false, c.cells.data(), static_cast<int>(c.cells.size()));
            });
        }));
        EXPECT_NE(contentOf(pdf, 0).find("Td" + c.shown + "Tj\n"), std::string::npos)
            << contentOf(pdf, 0);
    }
}

TEST_F(PdfDeviceTest, DrawsRulesAndMarksAsThePostScriptDeviceDoes) {
    const PdfStructure pdf = parsed(document([] {
        onePage(1, [] {
            pdf::textLine(148, 100, false, "x", 1);
            pdf::horizontalRule(148, 380, 1066);
            // The vertical rule runs down the page, so its y falls: 2976 - 100 = 2876.
            pdf::verticalRule(148, 380, 100);
            // Marks at cells 1, 4 and 7, then 10 in a second stretch.
            pdf::putMarkStretch(141, 143, 1, 7, 3, 0);
            pdf::putMarkStretch(141, 143, 10, 10, 3, 7);
            // Both stretches are collected into one path, and the single S in the expected text
            // comes from here.
            pdf::marksEnd();
            pdf::textLine(148, 148, false, "y", 1);
            // Drawn after marks and text to show that the dash pattern is taken back. Its y is
            // 3368 - 356 - 12 = 3000.
            pdf::horizontalRule(148, 356, 100);
        });
    }));
    const std::string content = contentOf(pdf, 0);
    // Rules start 12 dots below y: 3368 - 392 = 2976.
    EXPECT_NE(content.find("ET\n148 2976 m 1214 2976 l S\n148 2976 m 148 2876 l S\n"),
              std::string::npos)
        << content;
    // Ticks one dot tall and wide at 141 + 13 * cell, stroked once: a
    // stretch as one dashed line through their middle, a dash a tick.
    EXPECT_NE(content.find("[1 38]0 d\n153.5 3225.5 m 232.5 3225.5 l\n"
                           "270.5 3225.5 m 271.5 3225.5 l\nS\nBT\n"),
              std::string::npos)
        << content;
    // Rules after them are solid again.
    EXPECT_NE(content.find("ET\n[]0 d\n148 3000 m 248 3000 l S\n"), std::string::npos) << content;
}

TEST_F(PdfDeviceTest, TurnsALandscapePageAsThePostScriptDeviceAndShowsItUpright) {
    // The media box stays the upright sheet and Rotate turns it for viewing.
    const PdfStructure pdf = parsed(document(jobOn(kPapers[1], true), [] {
        onePage(1, [] { pdf::textLine(100, 100, false, "wide", 4); });
    }));
    const std::vector<const PdfObject*> pages = pagesOf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pdfEntry(pages[0]->body, "MediaBox"), "[0 0 612 792]"); // the Letter sheet
    EXPECT_EQ(pdfEntry(pages[0]->body, "Rotate"), "90");
    const std::string content = contentOf(pdf, 0);
    // The second matrix sends (x, y) to (2400 - y, x), a quarter turn on the sheet. The text at
    // (100, 2240) therefore stands at (160, 100) in sheet dots.
    EXPECT_TRUE(content.starts_with("0.24 0 0 0.24 0 0 cm\n0 1 -1 0 2400 0 cm\n")) << content;
    EXPECT_NE(content.find("100 2240 Td(wide)Tj"), std::string::npos) << content;
}

TEST_F(PdfDeviceTest, ResidentFontsAreReencodedAndAdvanceByTheLayoutsWidths) {
    const PdfStructure pdf = parsed(document([] { onePage(1, [] {}); }));
    struct Case {
        const char* resource;
        const char* baseFont;
        bool proportional;
        double size; // dots across
    };
    // The sizes match the text operators in the page content: Helvetica at 24.5 with no scaling,
    // Courier at 27 squeezed to 80.2963 percent, which is 21.68 across. Widths are checked against
    // the horizontal size because that is what moves the pen.
    for (const Case& c :
         {Case{"H", "/Helvetica", true, 24.5}, Case{"C", "/Courier-Bold", false, 21.68}}) {
        SCOPED_TRACE(c.baseFont);
        const PdfObject* font = fontOf(pdf, c.resource);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(pdfEntry(font->body, "BaseFont"), c.baseFont);
        EXPECT_EQ(pdfEntry(font->body, "FontFile"), ""); // not embedded
        const std::string_view differences =
            pdfEntry(pdfEntry(font->body, "Encoding"), "Differences");
        EXPECT_TRUE(differences.starts_with("[ 128/Ccedilla/udieresis/eacute")) << differences;
        EXPECT_NE(differences.find("/guillemotleft/guillemotright 225/germandbls]"),
                  std::string::npos)
            << differences;
        EXPECT_EQ(pdfEntry(font->body, "FirstChar"), "32");
        const std::vector<double> widths = numbersOf(pdfEntry(font->body, "Widths"));
        // Codes 32 to 255 make 224 entries, and the entry for a code is at code - 32.
        ASSERT_EQ(widths.size(), 224u);
        // PDF widths are thousandths of the font size. A cell of 13 dots at 21.68 needs a width of
        // about 599.63, since 599.63 * 21.68 / 1000 = 13.
        for (int code = 32; code <= 255; ++code)
            EXPECT_NEAR(widths[static_cast<std::size_t>(code - 32)] * c.size / 1000,
                        cellWidth(code, c.proportional), 0.0001)
                << code;
        EXPECT_NE(pdf.object(pdfReference(pdfEntry(font->body, "ToUnicode"))), nullptr);
    }
}

TEST_F(PdfDeviceTest, GlyphFontHoldsEveryDrawingWithItsAdvance) {
    const PdfStructure pdf = parsed(document([] { onePage(1, [] {}); }));
    const PdfObject* font = fontOf(pdf, "G");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(pdfEntry(font->body, "Subtype"), "/Type3");
    const std::string_view procs = pdfEntry(font->body, "CharProcs");
    const std::vector<double> widths = numbersOf(pdfEntry(font->body, "Widths"));
    // The table starts at code 1 and not at 32 as in the resident fonts, so a code's width is at
    // code - 1 and code 254 is the last.
    ASSERT_EQ(widths.size(), 254u);
    for (const GlyphDrawing& glyph : psGlyphFontDrawings()) {
        SCOPED_TRACE(glyph.code);
        char name[8];
        // Procedures are named by the code in three digits, such as g007 for code 7.
        std::snprintf(name, sizeof name, "g%03d", glyph.code);
        const PdfObject* proc = pdf.object(pdfReference(pdfEntry(procs, name)));
        ASSERT_NE(proc, nullptr);
        EXPECT_EQ(widths[static_cast<std::size_t>(glyph.code - 1)], glyph.advance);
        // The advance and the box, lowered onto the resident fonts' baseline.
        const std::string box = std::to_string(glyph.advance) + " 0 " + std::to_string(glyph.left) +
                                ' ' + std::to_string(glyph.top - 15 - glyph.height) + ' ';
        // The string ends in a blank, so the last number compared is a whole one and not the start
        // of a longer one.
        EXPECT_TRUE(proc->decoded.starts_with(box)) << proc->decoded;
        // Its rows as the image mask's data, in hexadecimal.
        std::string hex;
        // Each row is padded to whole bytes: a width of 13 takes (13 + 7) / 8 = 2 bytes, times the
        // height.
        const int bytes = (glyph.width + 7) / 8 * glyph.height;
        for (int i = 0; i < bytes; ++i) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02x", glyph.bits[i]);
            hex += pair;
        }
        EXPECT_NE(proc->decoded.find("ID\n" + hex + ">\nEI"), std::string::npos);
    }
}

TEST_F(PdfDeviceTest, EveryFontMapsItsCodesBackToTheCodePagesCharacters) {
    const PdfStructure pdf = parsed(document([] { onePage(1, [] {}); }));
    struct Case {
        const char* resource;
        const char* entry;
    };
    // Each entry pairs a code with its character in UTF-16, both in hexadecimal. The same font is
    // looked up by its resource name for each pair, because the maps differ: a code that is blank
    // in one font can be a drawing in another.
    const Case cases[] = {
        {"C", "<41><0041>"}, {"C", "<82><00E9>"}, {"H", "<E1><00DF>"}, {"C", "<9E><20A7>"},
        {"C", "<A9><0020>"}, // a blank in the re-encoded font
        {"C", "<7F><0020>"}, {"G", "<01><263A>"}, {"G", "<C9><2554>"}, {"G", "<E9><0398>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.resource) + " " + c.entry);
        const PdfObject* font = fontOf(pdf, c.resource);
        ASSERT_NE(font, nullptr);
        const PdfObject* map = pdf.object(pdfReference(pdfEntry(font->body, "ToUnicode")));
        ASSERT_NE(map, nullptr);
        EXPECT_NE(map->decoded.find(c.entry), std::string::npos);
    }
}

TEST_F(PdfDeviceTest, WholeRepertoireShowsTheGlyphFontsCellsInLine) {
    pdf::JobStart job = jobOn(a4Paper(), false);
    job.glyphFont = true;
    const PdfStructure pdf = parsed(document(job, [] {
        // Nine bytes that split into three runs: three box cells, the four characters " ok " and
        // two more glyph cells.
        onePage(1, [] { pdf::textLine(148, 100, false, "\xc9\xcd\xbb ok \xa9\x9e", 9); });
    }));
    // The resident font's own blanks and its P stay with the glyph font.
    EXPECT_NE(
        contentOf(pdf, 0).find("/G 1 Tf 100 Tz\n148 3268 Td(\xc9\xcd\xbb)Tj\n"
                               "/C 27 Tf 80.2963 Tz\n( ok )Tj\n/G 1 Tf 100 Tz\n(\xa9\x9e)Tj\n"),
        std::string::npos)
        << contentOf(pdf, 0);
}

TEST_F(PdfDeviceTest, OutlineNamesEachFileAtItsFirstPageAndLabelsCarryPageNumbers) {
    const PdfStructure pdf = parsed(document([] {
        // A file that starts outside a page waits for the next page that opens, so "a.c" points to
        // the first page.
        pdf::fileStart("a.c"); // before its page opens
        onePage(3, [] {});
        pdf::beginPage(4);
        pdf::fileStart("b.c");
        pdf::fileStart("c.c");
        pdf::endPage();
        onePage(7, [] {});
        pdf::fileStart("after.c"); // no page shows it
    }));
    const PdfObject* root = pdf.object(pdfReference(pdfEntry(pdf.trailer, "Root")));
    ASSERT_NE(root, nullptr);
    // The keys are page positions counted from 0. Pages 3 and 4 run on and share the range at 0,
    // while 7 breaks the sequence and opens a new range at position 2.
    EXPECT_EQ(pdfEntry(root->body, "PageLabels"), "<</Nums[0<</S/D/St 3>> 2<</S/D/St 7>>]>>");
    const PdfObject* outline = pdf.object(pdfReference(pdfEntry(root->body, "Outlines")));
    ASSERT_NE(outline, nullptr);
    // Four files were started, but the last has no page to point to and gets no entry.
    EXPECT_EQ(pdfEntry(outline->body, "Count"), "3");
    const std::vector<const PdfObject*> pages = pagesOf(pdf);
    ASSERT_EQ(pages.size(), 3u);
    struct Entry {
        const char* title;
        int page;
    };
    const PdfObject* item = pdf.object(pdfReference(pdfEntry(outline->body, "First")));
    for (const Entry& expected : {Entry{"(a.c)", 0}, Entry{"(b.c)", 1}, Entry{"(c.c)", 1}}) {
        SCOPED_TRACE(expected.title);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(pdfEntry(item->body, "Title"), expected.title);
        EXPECT_EQ(pdfEntry(item->body, "Dest"),
                  "[" + std::to_string(pages[static_cast<std::size_t>(expected.page)]->number) +
                      " 0 R/Fit]");
        item = pdf.object(pdfReference(pdfEntry(item->body, "Next")));
    }
    // Following Next past the third entry must lead nowhere.
    EXPECT_EQ(item, nullptr);
}

TEST_F(PdfDeviceTest, LabelsStartARangeWhereverANumberBreaksTheSequence) {
    struct Case {
        std::vector<int32_t> numbers;
        const char* labels;
    };
    // A range continues while each number is one more than the last. In 1, 3, 5, 2, 4 no number
    // follows its predecessor, so each page opens its own range. A label range cannot start below
    // 1, so page 0 gets an empty range without a number, and 1 and 2 then share one.
    const Case cases[] = {
        {{3, 4, 5}, "<</Nums[0<</S/D/St 3>>]>>"},
        {{1, 3, 5, 2, 4}, // two-sided: the odd sides, then the even ones
         "<</Nums[0<</S/D/St 1>> 1<</S/D/St 3>> 2<</S/D/St 5>> 3<</S/D/St 2>> 4<</S/D/St 4>>]>>"},
        {{0, 1, 2}, "<</Nums[0<<>> 1<</S/D/St 1>>]>>"}, // no number below 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels);
        const PdfStructure pdf = parsed(document([&] {
            for (int32_t number : c.numbers)
                onePage(number, [] {});
        }));
        const PdfObject* root = pdf.object(pdfReference(pdfEntry(pdf.trailer, "Root")));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(pdfEntry(root->body, "PageLabels"), c.labels);
    }
}

TEST_F(PdfDeviceTest, SidesAndCopiesTheJobAsksForArePrintPresets) {
    using Sides = pdf::JobStart::Sides;
    struct Case {
        Sides sides;
        int copies;
        const char* preferences;
    };
    // Zero copies means that the job asks for no number. With one side and no copies nothing is
    // left to state, and the whole entry is absent.
    const Case cases[] = {
        {Sides::one, 0, ""},
        {Sides::longEdge, 0, "<</Duplex/DuplexFlipLongEdge>>"},
        {Sides::shortEdge, 3, "<</Duplex/DuplexFlipShortEdge/NumCopies 3>>"},
        {Sides::one, 2, "<</NumCopies 2>>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preferences);
        pdf::JobStart job = jobOn(a4Paper(), false);
        job.sides = c.sides;
        job.copies = c.copies;
        const PdfStructure pdf = parsed(document(job, [] { onePage(1, [] {}); }));
        const PdfObject* root = pdf.object(pdfReference(pdfEntry(pdf.trailer, "Root")));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(pdfEntry(root->body, "ViewerPreferences"), c.preferences);
    }
}

TEST_F(PdfDeviceTest, InfoCarriesTitleCreatorAndTheDateInUtc) {
    struct Case {
        std::string title;
        std::string shown;
    };
    // Plain ASCII stays a literal string with its parentheses escaped. Other titles become UTF-16
    // in hexadecimal behind the mark FEFF. A title is taken as UTF-8 if it is valid: 0x82 cannot
    // begin a UTF-8 sequence, so that case falls back to the code page, where it is E9. U+1F600
    // needs a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose upper bits give D83D and whose
    // lower ten give DE00.
    const Case cases[] = {
        {"stdin", "(stdin)"},
        {"src/(x).c", "(src/\\(x\\).c)"},
        {"\xc3\xa9t\xc3\xa9.txt", "<FEFF00E9007400E9002E007400780074>"}, // UTF-8
        {"\x82t\x82", "<FEFF00E9007400E9>"},                             // not UTF-8: the code page
        {"\xf0\x9f\x98\x80", "<FEFFD83DDE00>"},                          // beyond the first plane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        pdf::JobStart job = jobOn(a4Paper(), false);
        job.title = c.title;
        const std::string_view info = infoOf(job);
        EXPECT_EQ(pdfEntry(info, "Title"), c.shown);
        EXPECT_EQ(pdfEntry(info, "Creator"), "(smalltxt Version 2.0)");
        EXPECT_TRUE(pdfEntry(info, "Producer").starts_with("(smalltxt "));
        EXPECT_EQ(pdfEntry(info, "CreationDate"), "(D:20231114221320Z)");
    }
}

TEST_F(PdfDeviceTest, CreationDateIsTheCivilDateInUtc) {
    struct Case {
        int64_t seconds;
        const char* date;
    };
    // The third value is the last second of 28 February 2100, so a wrong leap rule would shift the
    // dates after it. The negative one needs division that rounds down: -1 is the last second of
    // the day before the epoch, not a second of day 0.
    const Case cases[] = {
        {0, "(D:19700101000000Z)"},
        {951782400, "(D:20000229000000Z)"},  // a leap day of a century
        {4107542399, "(D:21000228235959Z)"}, // 2100 is no leap year
        {-1, "(D:19691231235959Z)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        pdf::JobStart job = jobOn(a4Paper(), false);
        job.creationTime = c.seconds;
        EXPECT_EQ(pdfEntry(infoOf(job), "CreationDate"), c.date);
    }
}

TEST_F(PdfDeviceTest, SameOperationsGiveTheSameBytes) {
    // Both runs share one process, so the second also shows that nothing from the first job, such
    // as its outline entry or byte count, carries over.
    auto make = [this] {
        return document([] {
            pdf::fileStart("main.c");
            onePage(1, [] { pdf::textLine(148, 100, false, "same", 4); });
        });
    };
    EXPECT_EQ(make(), make());
}

TEST_F(PdfDeviceTest, AJobWithoutPagesGetsOneBlankPage) {
    const PdfStructure pdf = parsed(document([] { pdf::fileStart("main.c"); }));
    ASSERT_EQ(pagesOf(pdf).size(), 1u);
    // The blank page's content is the preamble that other portrait pages start with, and nothing
    // else.
    EXPECT_EQ(contentOf(pdf, 0), "0.24 0 0 0.24 0 0 cm\n1 w 0 J\n");
    const PdfObject* root = pdf.object(pdfReference(pdfEntry(pdf.trailer, "Root")));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(pdfEntry(root->body, "PageLabels"), "");
    EXPECT_EQ(pdfEntry(root->body, "Outlines"), ""); // no page shows the file
}

// ---- real tools

class PdfToolsTest : public PdfDeviceTest {
  protected:
    // Holds the documents and what the tools make of them, so it has to live as long as the test
    // runs its tools.
    TempDir dir;

    std::string need(const std::string& tool, const std::string& package) {
        std::string path = installedTool(tool);
        // An empty path and a filled skipReason go together. This function cannot skip the test
        // itself, so the caller has to act on the empty path.
        if (path.empty()) skipReason = tool + " is not installed (Debian package " + package + ")";
        return path;
    }
    std::string skipReason;

    // A two-page document with every kind of mark, in both spacings.
    std::string showcaseFile(const pdf::JobStart& job) {
        // The file name is the same for each call, so a test that needs two variants runs its tool
        // on the first before asking for the second.
        return dir.write("showcase.pdf", document(job, [] {
                             pdf::fileStart("main.c");
                             onePage(1, [] {
                                 pdf::horizontalRule(135, 48, 1066);
                                 pdf::verticalRule(135, 48, 3200);
                                 pdf::textLine(148, 100, false, "int main(void) { return 0; }", 28);
                                 pdf::textLine(148, 124, true, "Proportional notes", 18);
                                 pdf::putMarkStretch(141, 143, 1, 7, 3, 0);
                                 pdf::marksEnd();
                                 // An underscore just beside and above the start of the next line,
                                 // placed on its own and not as part of a text line.
                                 pdf::putGlyph(149, 147, '_', false);
                                 pdf::textLine(148, 148, false, "x_y", 3);
                             });
                             pdf::fileStart("util.c");
                             onePage(2, [] { pdf::textLine(148, 100, false, "second page", 11); });
                         }));
    }
};

// Takes out the first occurrence and returns the text unchanged if there is none, so a caller's
// comparison holds whether or not a tool printed the line.
std::string removeLine(std::string text, const std::string& line) {
    const std::size_t at = text.find(line);
    if (at != std::string::npos) text.erase(at, line.size());
    return text;
}

// A macro, because GTEST_SKIP returns from the function it stands in, which must be the test
// itself. NEED(qpdf, ...) declares qpdfPath in the test's scope, so a test can name several tools
// but each once. It relies on need and skipReason from PdfToolsTest, and the caller's semicolon
// completes the last statement.
#define NEED(tool, package)                                                                        \
    const std::string tool##Path = need(#tool, package);                                           \
    if (tool##Path.empty()) GTEST_SKIP() << skipReason

TEST_F(PdfToolsTest, QpdfChecksWithoutWarning) {
    NEED(qpdf, "qpdf");
    const std::string file = showcaseFile(jobOn(a4Paper(), false));
    const RunResult check = runTool(qpdfPath, {"--check", file});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("No syntax or stream encoding errors found"), std::string::npos)
        << check.out;
    // The exit code alone is not enough for this test: the error stream must be empty and the
    // report free of warnings as well.
    EXPECT_EQ(check.err, "");
    EXPECT_EQ(check.out.find("WARNING"), std::string::npos) << check.out;
}

TEST_F(PdfToolsTest, PdfinfoShowsPagesPaperTitleAndLandscapeTurn) {
    NEED(pdfinfo, "poppler-utils");
    struct Case {
        const Paper* paper;
        bool landscape;
        const char* size;
        const char* rotation;
    };
    // For the landscape job the reported size is still the upright sheet, and the turn shows up in
    // the rotation alone.
    for (const Case& c : {Case{&kPapers[0], false, "595 x 842 pts (A4)", "0"},
                          Case{&kPapers[1], true, "612 x 792 pts (letter)", "90"}}) {
        SCOPED_TRACE(c.size);
        const RunResult info = runTool(pdfinfoPath, {showcaseFile(jobOn(*c.paper, c.landscape))});
        EXPECT_EQ(info.exitCode, 0) << info.err;
        EXPECT_EQ(info.err, "");
        EXPECT_NE(info.out.find("Title:           main.c\n"), std::string::npos) << info.out;
        EXPECT_NE(info.out.find("Pages:           2\n"), std::string::npos) << info.out;
        EXPECT_NE(info.out.find(std::string("Page size:       ") + c.size), std::string::npos)
            << info.out;
        EXPECT_NE(info.out.find(std::string("Page rot:        ") + c.rotation + "\n"),
                  std::string::npos)
            << info.out;
    }
}

TEST_F(PdfToolsTest, PdffontsListsTheThreeFontsEachWithAMap) {
    NEED(pdffonts, "poppler-utils");
    const RunResult fonts = runTool(pdffontsPath, {showcaseFile(jobOn(a4Paper(), false))});
    EXPECT_EQ(fonts.exitCode, 0) << fonts.err;
    std::istringstream lines(fonts.out);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 5u) << fonts.out; // two heading lines, three fonts
    // The blank after the name matters: it pins the whole name, with nothing appended to it.
    EXPECT_TRUE(rows[2].starts_with("Helvetica ")) << rows[2];
    EXPECT_TRUE(rows[3].starts_with("Courier-Bold ")) << rows[3];
    EXPECT_NE(rows[4].find("Type 3"), std::string::npos) << rows[4];
    // Columns emb, sub, uni: the resident fonts not embedded, every font mapped.
    EXPECT_NE(rows[2].find(" no  no  yes "), std::string::npos) << rows[2];
    EXPECT_NE(rows[3].find(" no  no  yes "), std::string::npos) << rows[3];
    EXPECT_NE(rows[4].find(" yes no  yes "), std::string::npos) << rows[4];
}

TEST_F(PdfToolsTest, MutoolAndGhostscriptRenderEveryPageWithoutAMessage) {
    NEED(mutool, "mupdf-tools");
    NEED(gs, "ghostscript");
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        pdf::JobStart job = jobOn(a4Paper(), landscape);
        // Turns the glyph font on, so the showcase is also rendered in that mode.
        job.glyphFont = true;
        const std::string file = showcaseFile(job);
        const RunResult drawn =
            runTool(mutoolPath, {"draw", "-q", "-o", dir.file("m%d.png"), file});
        // The exit code is checked apart from the messages, since a renderer can complain about a
        // file and still succeed.
        EXPECT_EQ(drawn.exitCode, 0);
        // Debian's build says this of every file it opens.
        EXPECT_EQ(removeLine(drawn.out + drawn.err, "warning: ICC support is not available\n"), "");
        const RunResult rendered =
            runTool(gsPath, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pbmraw", "-r100",
                             "-sOutputFile=" + dir.file("g%d.pbm"), file});
        EXPECT_EQ(rendered.exitCode, 0);
        EXPECT_EQ(rendered.out + rendered.err, "");
    }
}

TEST_F(PdfToolsTest, PageToolsTakeAPageAlone) {
    NEED(qpdf, "qpdf");
    NEED(pdfseparate, "poppler-utils");
    NEED(pdftotext, "poppler-utils");
    const std::string file = showcaseFile(jobOn(a4Paper(), false));
    // The second page alone, then both in the other order.
    const std::string second = dir.file("second.pdf"), turned = dir.file("turned.pdf");
    // qpdf starts from an empty document and copies single pages into it, so nothing but the page
    // and what it refers to comes along. A page that relied on resources held elsewhere would lose
    // its fonts here.
    EXPECT_EQ(runTool(qpdfPath, {"--empty", "--pages", file, "2", "--", second}).exitCode, 0);
    EXPECT_EQ(runTool(qpdfPath, {"--empty", "--pages", file, "2,1", "--", turned}).exitCode, 0);
    EXPECT_EQ(
        runTool(pdfseparatePath, {"-f", "2", "-l", "2", file, dir.file("page-%d.pdf")}).exitCode,
        0);
    struct Case {
        std::string path;
        const char* text;
    };
    // The turned document holds page 2 first, so reading its first page gives the same text as the
    // two documents with that page alone.
    for (const Case& c :
         {Case{second, "second page\n\n\f"}, Case{dir.file("page-2.pdf"), "second page\n\n\f"},
          Case{turned, "second page\n\n\f"}}) {
        SCOPED_TRACE(c.path);
        const RunResult check = runTool(qpdfPath, {"--check", c.path});
        EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
        const RunResult text = runTool(pdftotextPath, {"-f", "1", "-l", "1", c.path, "-"});
        EXPECT_EQ(text.out, c.text);
    }
}

TEST_F(PdfToolsTest, PdftotextInOneColumnsBoxGivesThatColumnsLinesInOrder) {
    NEED(pdftotext, "poppler-utils");
    const std::vector<std::string> columns[] = {
        {"int main(void)", "{", "   int x = 1;", "   if (x) {", "      return 2;", "   }", "}"},
        {"second column", "      indented by six", "back"},
    };
    const std::string file =
        dir.write("columns.pdf", document([&] {
                      onePage(1, [&] {
                          for (int column = 0; column < 2; ++column)
                              for (std::size_t line = 0; line < columns[column].size(); ++line) {
                                  const std::string& text = columns[column][line];
                                  // Both columns use the same y for the same line number, so a
                                  // reader that took whole rows would mix them. The second column
                                  // starts at 148 + 1066 = 1214 dots, which is 1214 * 0.24 = 291.4
                                  // points, just right of the boundary at 290.
                                  pdf::textLine(static_cast<int16_t>(148 + 1066 * column),
                                                static_cast<int16_t>(100 + 24 * line), false,
                                                text.data(), static_cast<int>(text.size()));
                              }
                      });
                  }));
    // The boxes in points: the left half of the sheet, then the right.
    const char* const boxes[][2] = {{"0", "290"}, {"290", "300"}};
    for (int column = 0; column < 2; ++column) {
        SCOPED_TRACE(column);
        // -layout keeps the leading blanks, which the indented lines of the expected text need.
        const RunResult text =
            runTool(pdftotextPath, {"-layout", "-x", boxes[column][0], "-y", "0", "-W",
                                    boxes[column][1], "-H", "842", file, "-"});
        std::string expected;
        for (const std::string& line : columns[column])
            expected += line + "\n";
        // pdftotext ends a page with a form feed.
        EXPECT_EQ(text.out, expected + "\f");
    }
}

TEST_F(PdfToolsTest, PdftotextGivesTheLinesBack) {
    NEED(pdftotext, "poppler-utils");
    pdf::JobStart job = jobOn(a4Paper(), false);
    job.glyphFont = true;
    // The second line mixes fonts: the box cells come back as box characters, 0x82 as an accented
    // letter and 0xE9 as the capital theta of the glyph font's map. The text must come out as one
    // line in spite of the font changes.
    const std::string file =
        dir.write("text.pdf", document(job, [] {
                      onePage(1, [] {
                          pdf::textLine(148, 100, false, "int main(void) { return (a\\b); }", 32);
                          pdf::textLine(148, 124, false, "\xc9\xcd\xcd\xbb box \x82t\xe9", 12);
                          pdf::textLine(148, 148, true, "Proportional text", 17);
                      });
                  }));
    const RunResult text = runTool(pdftotextPath, {"-layout", file, "-"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("int main(void) { return (a\\b); }\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\u2554\u2550\u2550\u2557 box \u00e9t\u0398\n"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("Proportional text\n"), std::string::npos) << text.out;
}

// ---- the ink beside the PostScript device's

// The share of a's ink that b has within a dot of the same place.
double nearShare(const GhostscriptPage& a, const GhostscriptPage& b) {
    // The result depends on the order of the arguments: ink that only b has does not lower it. A
    // caller who wants the pages equal must ask both ways. With 200 inked dots in a and 198 of
    // them matched in b, the share is 0.99; a blank a gives 1.0.
    int inked = 0, near = 0;
    for (int row = 0; row < a.height; ++row)
        for (int column = 0; column < a.width; ++column) {
            if (!a.ink(column, row)) continue;
            ++inked;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int x = column + dx, y = row + dy;
                    // The neighbour may fall off the edge, and b may have another size than a, so
                    // the bounds are tested before the dot is read.
                    found = x >= 0 && y >= 0 && x < b.width && y < b.height && b.ink(x, y);
                }
            near += found;
        }
    return inked == 0 ? 1.0 : static_cast<double>(near) / inked;
}

// Adds nothing to the fixture; it gives the comparison a suite name of its own, by which it can be
// selected.
class PdfInkTest : public PdfToolsTest {};

TEST_F(PdfInkTest, PagesHoldThePostScriptPagesInkAtTheSamePlaces) {
    NEED(pdftoppm, "poppler-utils");
    if (ghostscriptPath().empty())
        GTEST_SKIP() << "gs is not installed (Debian package ghostscript)";
    // The same marks through either device: frame rules, fixed lines (whose
    // cells advance alike in both) with the glyph font's cells, indentation
    // marks; or the indentation marks alone, a small share of a full page.
    auto marks = [](bool postScript, bool ticksOnly) {
        // The two text columns of the page. The marks of the left one end at 141 + 80 * 13 = 1181,
        // so they stay clear of the right one at 1214.
        const int16_t xs[] = {148, 1214};
        for (int16_t x : xs) {
            if (ticksOnly) {
            } else if (postScript) {
                ps::horizontalRule(x - 13, 48, 1066);
                ps::verticalRule(x - 13, 48, 3200);
            } else {
                pdf::horizontalRule(x - 13, 48, 1066);
                pdf::verticalRule(x - 13, 48, 3200);
            }
            for (int16_t line = 0; line < 60; ++line) {
                const char* const texts[] = {
                    "    for (int i = 0; i < count; ++i) total += i;",
                    "#include <string> // (the library's) \\ 100%",
                    // Box drawing, shades, Greek and signs: the glyph font's
                    // cells between the resident font's, with the whole
                    // repertoire.
                    "\xc9\xcd\xcd\xbb \xb0\xb1\xb2\xdb \xe0\xe1\xe2\xe3 \xf1\xf2\xf3 \x01\x02\x03 "
                    "\x82t\xe9",
                };
                // The three texts take turns, twenty lines each in a column of sixty.
                const char* text = texts[line % 3];
                const int length = static_cast<int>(std::strlen(text));
                const int16_t y = static_cast<int16_t>(100 + 24 * line);
                // Marks at every third cell of the indentation, then at
                // every cell past the text.
                if (postScript) {
                    ps::putMarkStretch(x - 7, y - 5, 1, 4, 3, 0);
                    // Cells 60 to 80 lie beyond the longest of the texts, so these marks do not
                    // run into letters.
                    ps::putMarkStretch(x - 7, y - 5, 60, 80, 1, 4);
                    ps::psMarksEnd();
                    if (!ticksOnly) ps::psTextLine(x, y, 0, text, length);
                } else {
                    pdf::putMarkStretch(x - 7, y - 5, 1, 4, 3, 0);
                    pdf::putMarkStretch(x - 7, y - 5, 60, 80, 1, 4);
                    pdf::marksEnd();
                    if (!ticksOnly) pdf::textLine(x, y, false, text, length);
                }
            }
        }
    };
    for (const auto& [landscape, ticksOnly] :
         {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        SCOPED_TRACE(ticksOnly ? "marks alone" : "everything");
        // The PostScript device takes its orientation from the global settings and the PDF device
        // from its JobStart, so both have to be given the same value for each pass.
        writableSettings.orientation = landscape ? 'l' : 'p';
        writableSettings.charSetGiven = true;
        std::string postScript;
        captureChannel(&postScript);
        ASSERT_EQ(ps::beginJob({&a4Paper(), false}), 0);
        ps::psPageComment(1);
        marks(true, ticksOnly);
        ps::ejectPage();
        ps::endJob();
        // document() captures the channel for itself, so the PostScript capture has to end first.
        captureChannel(nullptr);
        pdf::JobStart job = jobOn(a4Paper(), landscape);
        job.glyphFont = true;
        const std::string file =
            document(job, [&] { onePage(1, [&] { marks(false, ticksOnly); }); });
        const GhostscriptRun fromPs = renderWithGhostscript(postScript, dir);
        // At 300 to the inch one pixel is one dot of the page, so the tolerances below count in
        // dots.
        const GhostscriptRun fromPdf = renderWithPdftoppm(file, dir, 300);
        ASSERT_EQ(fromPs.pages.size(), 1u) << fromPs.run.err;
        ASSERT_EQ(fromPdf.pages.size(), 1u) << fromPdf.run.err;
        // The viewer shows a landscape page turned a quarter clockwise.
        const GhostscriptPage psPage =
            landscape ? turnedClockwise(fromPs.pages[0]) : fromPs.pages[0];
        const GhostscriptPage& pdfPage = fromPdf.pages[0];
        const PageInk ps = pageInk(psPage);
        const PageInk pdf = pageInk(pdfPage);
        EXPECT_NEAR(pdf.left, ps.left, 2);
        EXPECT_NEAR(pdf.top, ps.top, 2);
        EXPECT_NEAR(pdf.right, ps.right, 2);
        EXPECT_NEAR(pdf.bottom, ps.bottom, 2);
        // The amount of ink may differ by 3 percent, for example 3000 dots in 100000, to leave
        // room for the two rasterizers.
        EXPECT_NEAR(pdf.dots, ps.dots, ps.dots * 0.03);
        // Not only as much ink in the same box: the same marks, dot for dot
        // but for the rasterizers' rounding.
        EXPECT_GE(nearShare(psPage, pdfPage), 0.99);
        // The second direction catches marks that only the PDF page has, which the first call
        // cannot see.
        EXPECT_GE(nearShare(pdfPage, psPage), 0.99);
    }
}

} // namespace
