// printSheets: passes and sides, the page range, page comments and ejects,
// and the placement of each following file, recorded on the PostScript path.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "base/settings.h"
#include "layout/sheet_sequencing.h"
#include "platform/printer_port.h"
#include "run/file_list.h"
#include "run/program_run.h"
#include "support/fake_printer_port.h"
#include "support/layout_fixture.h"
#include "support/recording_device.h"
#include "text/line_reader.h"

namespace {

using Calls = std::vector<std::string>;

// 5 pages of 2 columns of 132 lines; page n begins with line 264 (n - 1) + 1.
const int kFivePages = 1300;

// A test sets writableSettings, adds files, calls print() and checks what the recording device
// kept. Settings and files must be in place before print(), because it opens the first file. Tests
// that remove a file after opening, or need the exit code, call openFirstFile() and printSheets()
// themselves.
class SheetTest : public LayoutTest {
  protected:
    // Runs the loop over the files added so far.
    void print() {
        openFirstFile();
        printSheets();
    }
    // The page-level calls, in order, without the pages' numbers.
    Calls pageCalls() const {
        Calls found;
        // Drawing calls and labels are dropped, so the result compares directly with
        // printedPages(). A page begun twice, or begun and not ended, shows up as a break in the
        // alternation.
        for (const std::string& call : recordedCalls) {
            if (call.rfind("beginPage ", 0) == 0) found.push_back("beginPage");
            if (call == "endPage") found.push_back(call);
        }
        return found;
    }
    // The numbers the page comments label their pages with.
    std::vector<int> pageLabels() const {
        std::vector<int> labels;
        // "beginPage " is ten characters long, so substr(10) starts at the label, and stoi stops
        // at the first character after its digits.
        for (const std::string& call : recordedCalls)
            if (call.rfind("beginPage ", 0) == 0) labels.push_back(std::stoi(call.substr(10)));
        return labels;
    }
    // The expected value for pageCalls(): count pages, each begun and ended before the next.
    static Calls printedPages(int count) {
        Calls calls;
        for (int i = 0; i < count; ++i) {
            calls.push_back("beginPage");
            calls.push_back("endPage");
        }
        return calls;
    }
    // Emitted page (0-based) and x of a line's text.
    void expectAt(const std::string& text, int page, int x, int y = 48) {
        // Lines are 24 dots apart and the first lies at y 48, so line k of a column is at (k + 1)
        // * 24. Without line numbers, column 1 text starts at x 148 on odd sides and 63 on even
        // ones, and column 2 lies 1079 dots further right.
        SCOPED_TRACE(text);
        DrawnText drawn = find(text);
        EXPECT_EQ(drawn.page, page);
        EXPECT_EQ(drawn.x, x);
        EXPECT_EQ(drawn.y, y);
    }
};

// A cell is 13 dots wide. Width 80 without numbering gives 83 cells, 1079 dots, so column 2 is at
// 135 + 1079 = 1214. Numbering 5 gives 87 cells, 1131 dots, hence 1266. Numbering -5 keeps the
// narrow slot: column 3 is at 135 + 2 * 1079 = 2293.
TEST(ColumnX, SlotIsTheWidthPlusThreeOrSevenCellsIn16Bits) {
    struct Case {
        int16_t column, width, numbering, origin, x;
    };
    // The last case pins the wrap to 16 bits: 511 + 7 = 518 cells are 6734 dots, 29 slots are
    // 195286, and subtracting 3 * 65536 leaves -1322.
    for (Case c :
         {Case{1, 80, 0, 135, 135}, Case{2, 80, 0, 135, 1214}, Case{2, 80, 5, 135, 1266},
          Case{3, 80, -5, 135, 2293}, Case{2, 40, 0, 50, 609}, Case{30, 511, 1, 0, -1322}}) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(columnX(c.column, c.width, c.numbering, c.origin), c.x);
    }
}

TEST_F(SheetTest, ColumnsStandSideBySideFromTheOddOffset) {
    // L1 to L132 fill column 1 and L133 to L264 column 2, which leaves 36 lines for the second
    // page.
    addFile("a.txt", numberedLines(300));
    print();
    expectAt("L1", 0, 148);
    expectAt("L133", 0, 1227);
    expectAt("L265", 1, 148);
    EXPECT_EQ(sheets.pageCount, 2);
}

TEST_F(SheetTest, LineNumbersWidenTheColumnSlot) {
    // Numbering adds four cells to the slot, 52 dots, which moves column 2 from 1227 to 1279.
    writableSettings.lineNumbering = 5;
    addFile("a.txt", numberedLines(200));
    print();
    expectAt("L133", 0, 1279);
}

TEST_F(SheetTest, OneSidedPassEmitsEveryPageWithItsComment) {
    addFile("a.txt", numberedLines(kFivePages));
    print();
    EXPECT_EQ(pageCalls(), printedPages(5));
    EXPECT_EQ(sheets.pageCount, 5);
    for (int page = 0; page < 5; ++page)
        expectAt("L" + std::to_string(264 * page + 1), page, 148);
    // After the last page the end of input is noted and the stream pointer is cleared, so nothing
    // is left open for a later pass.
    EXPECT_EQ(reading.atEof, 1);
    EXPECT_EQ(reading.inputStream, nullptr);
}

TEST_F(SheetTest, TwoSidedPrintsOddSidesThenAsksAndPrintsEvenSides) {
    writableSettings.twoSided = true;
    fakeKeyboard.keys = {'k'};
    fakeKeyboard.pollsBeforeKey = 1L << 40; // the abort poll never sees it
    addFile("a.txt", numberedLines(kFivePages));
    print();
    EXPECT_EQ(pageCalls(), printedPages(5));
    // Labels are page numbers of the document, while the page index given to expectAt counts
    // emitted pages across both passes. Page 2 is therefore labelled 2 but is the fourth page out,
    // index 3. pageCount also runs on through both passes.
    EXPECT_EQ(pageLabels(), (std::vector<int>{1, 3, 5, 2, 4}));
    EXPECT_EQ(sheets.pageCount, 5);
    expectAt("L1", 0, 148);
    expectAt("L529", 1, 148);
    expectAt("L1057", 2, 148);
    expectAt("L265", 3, 63);
    expectAt("L793", 4, 63);
    EXPECT_EQ(fakeKeyboard.reads, 1);
    // After the key the prompt is wiped: a return to the line's start, 79 spaces over the text,
    // and another return.
    EXPECT_EQ(fakeConsole.errors,
              "hit any key to print even sides ... \r" + std::string(79, ' ') + "\r");
}

TEST_F(SheetTest, TurnOverPromptIsShownAlsoWhenQuiet) {
    writableSettings.twoSided = true;
    writableSettings.verbosity = 0;
    fakeKeyboard.keys = {'k'};
    // 300 lines reach page 2, so there is an even side to print and the prompt comes up.
    addFile("a.txt", numberedLines(300));
    print();
    EXPECT_EQ(sheets.pageCount, 2);
    EXPECT_EQ(fakeConsole.errors,
              "hit any key to print even sides ... \r" + std::string(79, ' ') + "\r");
}

TEST_F(SheetTest, TwoSidedTextOnOnePageHasNoEvenPass) {
    writableSettings.twoSided = true;
    // 100 lines stay in column 1 of page 1. With no page 2 there is nothing to turn the paper for,
    // so no key is read and nothing is written to the console.
    addFile("a.txt", numberedLines(100));
    print();
    EXPECT_EQ(pageCalls(), printedPages(1));
    EXPECT_EQ(fakeKeyboard.reads, 0);
    EXPECT_EQ(fakeConsole.errors, "");
}

TEST_F(SheetTest, OddSidesOnlyStopsAfterTheFirstPass) {
    writableSettings.twoSided = true;
    writableSettings.oddSidesOnly = true;
    addFile("a.txt", numberedLines(kFivePages));
    print();
    // Pages 1, 3 and 5 come out, so L529, the top of page 3, is on the second emitted page. Page 2
    // is still read to get there, but its L265 is not drawn.
    EXPECT_EQ(pageCalls(), printedPages(3));
    expectAt("L529", 1, 148);
    EXPECT_FALSE(wasDrawn("L265"));
    EXPECT_EQ(fakeKeyboard.reads, 0);
}

TEST_F(SheetTest, EvenSidesOnlyPrintsEvenPagesWithTheEvenOffset) {
    writableSettings.twoSided = true;
    writableSettings.evenSidesOnly = true;
    addFile("a.txt", numberedLines(kFivePages));
    print();
    // Only pages 2 and 4 are emitted, with indexes 0 and 1. The odd pages are passed over without
    // a prompt, as no odd side was printed in this run.
    EXPECT_EQ(pageCalls(), printedPages(2));
    expectAt("L265", 0, 63);
    expectAt("L793", 1, 63);
    EXPECT_FALSE(wasDrawn("L1"));
    EXPECT_EQ(fakeKeyboard.reads, 0);
}

TEST_F(SheetTest, EvenSidesOnlyWithoutTwoSidedPrintsEveryPageAsEven) {
    // Without twoSided this setting selects no pages. It only changes the layout: page 1 is
    // emitted too, at the even offset.
    writableSettings.evenSidesOnly = true;
    addFile("a.txt", numberedLines(300));
    print();
    EXPECT_EQ(pageCalls(), printedPages(2));
    expectAt("L1", 0, 63);
    expectAt("L265", 1, 63);
}

TEST_F(SheetTest, LandscapeEvenSidesMoveDownInsteadOfRight) {
    writableSettings.orientation = 'l';
    writableSettings.twoSided = true;
    writableSettings.evenSidesOnly = true;
    addFile("a.txt", numberedLines(300));
    print();
    // In landscape the even offset of 50 dots is added to y, and x stays at the odd value 148. In
    // portrait the same offset decides x instead.
    expectAt("L265", 0, 148, 48 + 50);
}

TEST_F(SheetTest, EvenLayoutAlwaysUsesTheEvenOffsetAndMirrorsTheHeader) {
    writableSettings.evenLayoutAlways = true;
    addFile("a.txt", numberedLines(10));
    print();
    expectAt("L1", 0, 63);
    // The mirrored header puts the file name at the even offset itself, 50. The text starts one
    // 13-dot cell further in, at 63.
    EXPECT_EQ(find(inputFiles.first->name).x, 50);
}

// Both sides in one pass: every page in order, each with its own side's
// offset, and no prompt.
TEST_F(SheetTest, BothSidesInOnePassLayEachPageOutAsItsSide) {
    writableSettings.duplex = 1;
    addFile("a.txt", numberedLines(kFivePages));
    print();
    EXPECT_EQ(pageCalls(), printedPages(5));
    EXPECT_EQ(pageLabels(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(sheets.pageCount, 5);
    // The index is 0-based, so an even index is an odd page: index 0 is page 1 at x 148, index 1
    // is page 2 at 63.
    for (int page = 0; page < 5; ++page)
        expectAt("L" + std::to_string(264 * page + 1), page, page % 2 == 0 ? 148 : 63);
    EXPECT_EQ(fakeKeyboard.reads, 0);
    EXPECT_EQ(fakeConsole.errors, "");
}

// Each page of the one pass is drawn exactly as the pass of its side draws
// it: offsets, mirrored headers and footers, line numbers in the outer
// column, frames, the placement of a following file on the next sheet.
TEST_F(SheetTest, BothSidesDrawEachPageAsThePassOfItsSide) {
    for (char orientation : {'p', 'l'}) {
        SCOPED_TRACE(orientation);
        // Runs the same two files from a clean state and returns the drawing calls of each emitted
        // page. It is called three times per orientation, so settings, input and recording must
        // not carry over from one run to the next.
        auto pages = [&](int16_t duplex, int16_t evenSidesOnly, int16_t oddSidesOnly) {
            resetAllState();
            // The reset also undoes what the fixture had prepared, so the width in dots is derived
            // again from the column width and recording is started anew before any file is added.
            writableSettings.columnWidthDots = static_cast<int16_t>(settings.columnWidth * 13);
            reading.inputStream = nullptr;
            startRecording();
            writableSettings.orientation = orientation;
            writableSettings.lineNumbering = 5;
            writableSettings.headerLevel = 3;
            writableSettings.newFileMode = 's';
            writableSettings.duplex = duplex;
            // The separate-pass runs need twoSided for their page selection; the one-pass run
            // switches it off and relies on duplex alone.
            writableSettings.twoSided = duplex != 0 ? 0 : 1;
            writableSettings.evenSidesOnly = evenSidesOnly;
            writableSettings.oddSidesOnly = oddSidesOnly;
            addFile("a.txt", numberedLines(2 * 264 + 50, "A"));
            addFile("b.txt", numberedLines(600, "B"));
            print();
            std::vector<Calls> found;
            for (const std::string& call : recordedCalls) {
                // A beginPage call opens a new list and is not stored itself, so pages are
                // compared by what is drawn on them. Calls before the first page are skipped,
                // which also keeps found.back() from being used on an empty vector.
                if (call.rfind("beginPage ", 0) == 0)
                    found.emplace_back();
                else if (call != "endPage" && !found.empty())
                    found.back().push_back(call);
            }
            return found;
        };
        // A has 578 lines and B 600, three pages each. The odd pass yields pages 1, 3, 5 and 7,
        // the even pass 2, 4 and 6. The ASSERTs on the sizes must come first, as the loop below
        // indexes all three vectors.
        std::vector<Calls> odd = pages(0, 0, 1), even = pages(0, 1, 0), both = pages(1, 0, 0);
        ASSERT_EQ(both.size(), odd.size() + even.size());
        ASSERT_EQ(both.size(), 7u); // A on 1 to 3, the empty back 4, B on 5 to 7
        EXPECT_TRUE(both[3].empty());
        for (std::size_t n = 0; n < both.size(); ++n) {
            SCOPED_TRACE("page " + std::to_string(n + 1));
            // Index n is page n + 1. Page 5 (n = 4) is compared with odd[2], the third odd side,
            // and page 4 (n = 3) with even[1], the second even side.
            EXPECT_EQ(both[n], n % 2 == 0 ? odd[n / 2] : even[n / 2]);
        }
    }
}

TEST_F(SheetTest, BothSidesInLandscapeMoveTheEvenSidesDownOnly) {
    writableSettings.duplex = 1;
    writableSettings.orientation = 'l';
    // The top offset of 10 applies to the odd sides. The even side moves down by 50 in its place,
    // not by 60.
    writableSettings.topOffset = 10;
    addFile("a.txt", numberedLines(3 * 264));
    print();
    expectAt("L1", 0, 148, 48 + 10);
    expectAt("L265", 1, 148, 48 + 50);
    expectAt("L529", 2, 148, 48 + 10);
    EXPECT_EQ(sheets.pageCount, 3);
}

TEST_F(SheetTest, BothSidesKeepThePageRangeAndTheSidesOfItsPages) {
    writableSettings.duplex = 1;
    writableSettings.firstPage = 2;
    writableSettings.lastPage = 3;
    writableSettings.lastPageGiven = 1;
    addFile("a.txt", numberedLines(kFivePages));
    print();
    EXPECT_EQ(pageLabels(), (std::vector<int>{2, 3}));
    // The side follows the page number, not the order of output: page 2 is the first page emitted
    // here and still gets the even offset.
    expectAt("L265", 0, 63);
    expectAt("L529", 1, 148);
    EXPECT_FALSE(wasDrawn("L1"));
    EXPECT_FALSE(wasDrawn("L793"));
}

// A file placed on the next sheet leaves the back of the sheet before it
// empty: a page of its own after the page it follows, as the even pass
// emits it; one the range leaves out is not emitted.
TEST_F(SheetTest, BothSidesEmitTheEmptyBackAfterThePageItFollows) {
    struct Case {
        int16_t firstPage, lastPage;
        std::vector<int> labels;
        Calls pages;
    } cases[] = {
        {0, 32767, {1, 2, 3, 4, 5}, printedPages(5)},
        {4, 32767, {4, 5}, printedPages(2)},
        {5, 32767, {5}, printedPages(1)},
        {0, 3, {1, 2, 3}, printedPages(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pages " + std::to_string(c.firstPage) + " to " + std::to_string(c.lastPage));
        resetAllState();
        writableSettings.columnWidthDots = static_cast<int16_t>(settings.columnWidth * 13);
        reading.inputStream = nullptr;
        startRecording();
        writableSettings.duplex = 1;
        writableSettings.newFileMode = 's';
        writableSettings.firstPage = c.firstPage;
        writableSettings.lastPage = c.lastPage;
        // 32767, the largest int16_t, stands for an open range in these cases, so lastPageGiven is
        // set only for the case that ends at page 3.
        writableSettings.lastPageGiven = c.lastPage != 32767 ? 1 : 0;
        addFile("a.txt", numberedLines(2 * 264 + 50, "A")); // ends on page 3
        addFile("b.txt", numberedLines(20, "B"));           // on page 5
        print();
        EXPECT_EQ(pageCalls(), c.pages);
        EXPECT_EQ(pageLabels(), c.labels);
        // The range that ends at page 3 never draws B1, and looking it up would fail. In the other
        // cases page 5 is the last one out, so its index is one less than the number of labels.
        if (c.lastPage >= 5) {
            DrawnText b = find("B1");
            EXPECT_EQ(b.page, static_cast<int>(c.labels.size()) - 1);
            EXPECT_EQ(b.x, 148);
        }
    }
}

TEST_F(SheetTest, PageRangeReadsEarlierPagesSilentlyAndClosesTheInputAfterIt) {
    writableSettings.firstPage = 3;
    writableSettings.lastPage = 4;
    writableSettings.lastPageGiven = true;
    addFile("a.txt", numberedLines(kFivePages));
    print();
    EXPECT_EQ(pageCalls(), printedPages(2));
    EXPECT_EQ(pageLabels(), (std::vector<int>{3, 4}));
    EXPECT_EQ(sheets.pageCount, 2);
    expectAt("L529", 0, 148);
    expectAt("L793", 1, 148);
    EXPECT_FALSE(wasDrawn("L528"));
    EXPECT_FALSE(wasDrawn("L1057"));
    // Reading stops with page 4: 4 * 264 = 1056 lines, though the file has 1300. The stream is
    // closed there rather than read to its end.
    EXPECT_EQ(reading.lineCounter, 1056);
    EXPECT_EQ(reading.inputStream, nullptr);
}

TEST_F(SheetTest, LastPageZeroEmitsNothing) {
    writableSettings.lastPage = 0;
    writableSettings.lastPageGiven = true;
    addFile("a.txt", numberedLines(300));
    print();
    EXPECT_EQ(recordedCalls, Calls{});
    EXPECT_EQ(sheets.pageCount, 0);
    // The range is already over before page 1, so not even one line is read.
    EXPECT_EQ(reading.lineCounter, 0);
}

TEST_F(SheetTest, PageWhoseFirstColumnFindsTheEndIsStillEjected) {
    // Two full columns, then an empty last line: page 2 gets no line.
    addFile("a.txt", numberedLines(264) + "\n");
    print();
    EXPECT_EQ(pageCalls(), printedPages(2));
    // The page is begun before its first column finds no line, so it must be ended and counted
    // like a filled one.
    EXPECT_EQ(sheets.pageCount, 2);
}

// A table of cases, each run in a fresh SheetTest.
template <typename Case>
class SheetCases : public SheetTest, public ::testing::WithParamInterface<Case> {};

struct NewFileModeCase {
    char mode;
    int firstLines; // lines of the first file
    int page, x, y; // where the second file's first line lands
};
void PrintTo(const NewFileModeCase& c, std::ostream* out) {
    *out << "mode " << c.mode << " after " << c.firstLines << " lines";
}
using SheetNewFileMode = SheetCases<NewFileModeCase>;

TEST_P(SheetNewFileMode, PlacesTheFollowingFile) {
    const NewFileModeCase& c = GetParam();
    writableSettings.newFileMode = c.mode;
    addFile("a.txt", numberedLines(c.firstLines, "A"));
    addFile("b.txt", numberedLines(20, "B"));
    print();
    expectAt("B1", c.page, c.x, c.y);
    expectAt("A1", 0, 148);
    EXPECT_TRUE(wasDrawn("B20"));
}

INSTANTIATE_TEST_SUITE_P(ModeAfterLines, SheetNewFileMode,
                         ::testing::Values(NewFileModeCase{'c', 50, 0, 1227, 48},
                                           NewFileModeCase{'h', 50, 0, 148, 68 * 24},
                                           NewFileModeCase{'h', 61, 0, 148, 68 * 24},
                                           NewFileModeCase{'h', 62, 0, 1227, 48},
                                           NewFileModeCase{'l', 40, 0, 148, 47 * 24},
                                           NewFileModeCase{'l', 127, 0, 1227, 48},
                                           NewFileModeCase{'l', 128, 0, 1227, 48},
                                           NewFileModeCase{'p', 50, 1, 148, 48},
                                           NewFileModeCase{'q', 50, 0, 1227, 48}),
                         [](const auto& info) {
                             return std::string(1, info.param.mode) + "After" +
                                    std::to_string(info.param.firstLines);
                         });

TEST_F(SheetTest, NextFileStartsItsLineCountAndColumnNumbersAfresh) {
    writableSettings.newFileMode = 'l';
    writableSettings.lineNumbering = 1;
    addFile("a.txt", numberedLines(200, "A"));
    addFile("b.txt", numberedLines(100, "B"));
    print();
    // b starts after line 68 + 5 of column 2 and goes on into page 2.
    expectAt("B1", 0, 1279, 75 * 24);
    expectAt("B60", 1, 148);
    int ones = 0;
    for (const DrawnText& drawn : drawnTexts()) {
        if (drawn.text != "1") continue;
        // Line numbers are drawn in the fixed-width font and footers in the proportional one. This
        // tells the line number 1 from the column number 1.
        if (drawn.proportional == 0) {
            ++ones;
            EXPECT_TRUE(drawn.y == find("A1").y || drawn.y == find("B1").y);
        }
    }
    EXPECT_EQ(ones, 2);
    // Footers: a's columns 1 and 2, then b's columns 1 (page 1) and 2 (page 2).
    Calls footers;
    for (const DrawnText& drawn : drawnTexts())
        if (drawn.proportional == 1 && (drawn.text == "1" || drawn.text == "2"))
            footers.push_back(std::to_string(drawn.page) + ":" + drawn.text);
    // Each column number is recorded twice. B shares column 2 of page 1 with A, yet its own count
    // starts at 1 there and goes on to 2 on the next page.
    EXPECT_EQ(footers, (Calls{"0:1", "0:1", "0:2", "0:2", "0:1", "0:1", "1:2", "1:2"}));
}

TEST_F(SheetTest, NextSheetSkipsTheEvenPageInTheOddPass) {
    writableSettings.newFileMode = 's';
    writableSettings.verbosity = 2;
    addFile("a.txt", numberedLines(2 * 264 + 50, "A")); // ends on page 3
    addFile("b.txt", numberedLines(20, "B"));
    print();
    EXPECT_EQ(pageCalls(), printedPages(4));
    // Pages 1, 2, 3 and 5 are emitted, so B1 is at index 3. Page 4 leaves no sheet and no progress
    // message.
    expectAt("B1", 3, 148);
    EXPECT_NE(fakeConsole.errors.find("page 5"), std::string::npos);
    EXPECT_EQ(fakeConsole.errors.find("page 4"), std::string::npos);
}

TEST_F(SheetTest, NextSheetEjectsTheSkippedPageInTheEvenPass) {
    writableSettings.newFileMode = 's';
    writableSettings.twoSided = true;
    writableSettings.evenSidesOnly = true;
    addFile("a.txt", numberedLines(2 * 264 + 50, "A"));
    addFile("b.txt", numberedLines(300, "B"));
    print();
    // Page 2, then the empty back of page 3, then page 6 with b's second
    // page. The empty page is a page of the document like any other.
    EXPECT_EQ(pageCalls(), printedPages(3));
    EXPECT_EQ(pageLabels(), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(sheets.pageCount, 3);
    expectAt("A265", 0, 63);
    expectAt("B265", 2, 63);
}

TEST_F(SheetTest, NextSheetOnAnEvenPageGoesToTheNextPage) {
    writableSettings.newFileMode = 's';
    addFile("a.txt", numberedLines(264 + 50, "A")); // ends on page 2
    addFile("b.txt", numberedLines(20, "B"));
    print();
    // Page 2 is the back of its sheet, so the next sheet starts with page 3 and no page is
    // skipped.
    expectAt("B1", 2, 148);
    EXPECT_EQ(sheets.pageCount, 3);
}

struct BySizeCase {
    int lines;
    int32_t full, leftover;
    int emittedPage, x, y;
    const char* composedPage; // a page number whose progress must show, or not
    bool shown;
};
void PrintTo(const BySizeCase& c, std::ostream* out) {
    *out << "a second file of " << c.lines << " lines";
}
using SheetBySize = SheetCases<BySizeCase>;

TEST_P(SheetBySize, PlacementFollowsThePrescanCounts) {
    const BySizeCase& c = GetParam();
    writableSettings.newFileMode = 'x';
    writableSettings.prescan = true;
    writableSettings.verbosity = 2;
    FileEntry* a = addFile("a.txt", numberedLines(50, "A"));
    // No prescan runs in this fixture, so the test fills in by hand the counts that the placement
    // relies on: full columns of 132 lines and the lines left over.
    a->leftoverLines = 50;
    FileEntry* b = addFile("b.txt", numberedLines(c.lines, "B"));
    b->fullColumns = c.full;
    b->leftoverLines = c.leftover;
    print();
    expectAt("B1", c.emittedPage, c.x, c.y);
    EXPECT_EQ(fakeConsole.errors.find(c.composedPage) != std::string::npos, c.shown);
    EXPECT_TRUE(wasDrawn("B" + std::to_string(c.lines)));
}

INSTANTIATE_TEST_SUITE_P(SecondFileLines, SheetBySize,
                         ::testing::Values(BySizeCase{30, 0, 30, 0, 148, 57 * 24, "page 2", false},
                                           BySizeCase{100, 0, 100, 0, 1227, 48, "page 2", false},
                                           BySizeCase{200, 1, 68, 1, 148, 48, "page 2", true},
                                           BySizeCase{300, 2, 36, 1, 148, 48, "page 2", false}),
                         [](const auto& info) {
                             return "Lines" + std::to_string(info.param.lines);
                         });

TEST_F(SheetTest, UnknownModeWithoutPrescanActsAsNextColumn) {
    writableSettings.newFileMode = 'z';
    addFile("a.txt", numberedLines(10, "A"));
    addFile("b.txt", numberedLines(10, "B"));
    print();
    expectAt("B1", 0, 1227);
}

TEST_F(SheetTest, PrescanCountsFinishAFileAfterItsLastFullColumn) {
    // 264 lines and an empty last line: without the counts the empty line
    // would be read in a third column of its own.
    writableSettings.prescan = true;
    FileEntry* a = addFile("a.txt", numberedLines(264, "A") + "\n");
    // Two full columns and no leftover let A end with page 1, so B's next column is the first one
    // of page 2.
    a->fullColumns = 2;
    addFile("b.txt", numberedLines(10, "B"));
    print();
    expectAt("B1", 1, 148);
    EXPECT_EQ(sheets.pageCount, 2);
}

TEST_F(SheetTest, WithoutCountsTheEmptyLastLineTakesAColumn) {
    addFile("a.txt", numberedLines(264, "A") + "\n");
    addFile("b.txt", numberedLines(10, "B"));
    print();
    expectAt("B1", 1, 1227);
}

TEST_F(SheetTest, PrescanCountsDoNotFinishAFileThatBeganPartWayDown) {
    // b starts at line 46; its counts (one full column) are taken from the
    // top of a column, so they must not cut it off when column 1 fills.
    writableSettings.newFileMode = 'l';
    writableSettings.prescan = true;
    addFile("a.txt", numberedLines(40, "A"))->leftoverLines = 40;
    addFile("b.txt", numberedLines(132, "B"))->fullColumns = 1;
    addFile("c.txt", numberedLines(5, "C"));
    print();
    expectAt("B1", 0, 148, 47 * 24);
    expectAt("B88", 0, 1227);
    EXPECT_TRUE(wasDrawn("B132"));
    expectAt("C1", 0, 1227, (45 + 5 + 1 + 1) * 24);
}

// Whether the second file was found unopenable before, or is gone since.
using SheetReopen = SheetCases<bool>;

TEST_P(SheetReopen, FileThatCannotBeOpenedIsLeftOut) {
    bool unopenable = GetParam();
    addFile("a.txt", numberedLines(10, "A"));
    FileEntry* b = addFile("b.txt", "gone\n");
    addFile("c.txt", numberedLines(10, "C"));
    b->unopenable = unopenable;
    // In this variant the entry is still unmarked when the loop reaches it, so the failed open
    // itself has to mark it, report it and set inputFailed.
    if (!unopenable) std::remove(b->name.c_str());
    openFirstFile();
    EXPECT_EQ(EXIT_CODE_OF(printSheets()), -1);
    // The prescan has reported an entry it marked; a file gone since is
    // reported once, here.
    EXPECT_EQ(fakeConsole.errors,
              unopenable ? "" : "cannot open " + b->name + ": No such file or directory\n");
    EXPECT_EQ(reading.inputFailed, unopenable ? 0 : 1);
    EXPECT_TRUE(b->unopenable);
    EXPECT_FALSE(wasDrawn("gone"));
    // c.txt follows a.txt as if b.txt were not in the list.
    expectAt("A10", 0, 148, 264);
    expectAt("C1", 0, 1227);
    EXPECT_EQ(sheets.pageCount, 1);
}

INSTANTIATE_TEST_SUITE_P(SecondFile, SheetReopen, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Unopenable" : "Removed"; });

TEST_F(SheetTest, EvenPassWithTheFirstFileGoneIsLeftOut) {
    writableSettings.twoSided = true;
    addFile("a.txt", numberedLines(300));
    openFirstFile();
    // The file is removed while open. On POSIX systems the open stream stays readable, so the odd
    // pass prints page 1; the failure comes when the even pass opens the file again.
    std::remove(inputFiles.first->name.c_str());
    EXPECT_EQ(EXIT_CODE_OF(printSheets()), -1);
    EXPECT_EQ(fakeConsole.errors,
              "cannot open " + inputFiles.first->name + ": No such file or directory\n");
    // The reopening fails before the prompt is shown, so nobody is asked to turn paper for a pass
    // that will not come.
    EXPECT_EQ(fakeKeyboard.reads, 0);
    EXPECT_EQ(sheets.pageCount, 1);
    EXPECT_EQ(reading.inputFailed, 1);
}

TEST_F(SheetTest, SuppressedPagesStillPollForAbort) {
    writableSettings.firstPage = 3;
    fakeKeyboard.keys = {' ', 'n'};
    // The first key turns up after ten polls, while the loop is still on the pages before page 3.
    // It raises the question, and the next key answers it. After n the job goes on and emits pages
    // 3, 4 and 5.
    fakeKeyboard.pollsBeforeKey = 10;
    addFile("a.txt", numberedLines(kFivePages));
    print();
    EXPECT_EQ(fakeConsole.errors, "*** abort ? [n] ");
    EXPECT_EQ(sheets.pageCount, 3);
}

TEST_F(SheetTest, AbortAnsweredYesOnASuppressedPageSendsNothing) {
    writableSettings.firstPage = 3;
    fakeKeyboard.keys = {' ', 'y'};
    fakeKeyboard.pollsBeforeKey = 10;
    addFile("a.txt", numberedLines(kFivePages));
    openFirstFile();
    EXPECT_EQ(EXIT_CODE_OF(printSheets()), 0);
    // The abort falls before the first emitted page, so the device has had no call at all, not
    // even one to close a page.
    EXPECT_EQ(recordedCalls, Calls{});
}

// The whole job on a scripted printer port, with the real PostScript driver.
class SheetsOnAPort : public ProgramTest {
  protected:
    TempDir dir;
    FakePrinterPort port;
    void SetUp() override {
        ProgramTest::SetUp();
        setPrinterPort(&port);
    }
    // Takes the command line through the same steps as a job: arguments, settings, first input,
    // run. The program name goes in before the pointers are collected, because inserting may move
    // the strings and leave earlier pointers dangling.
    int run(std::vector<std::string> words) {
        words.insert(words.begin(), "smalltxt");
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        readArguments(static_cast<int>(argv.size()), argv.data());
        settleSettings();
        openFirstInput();
        return EXIT_CODE_OF(runJob());
    }
    // The text of the printed page that the comment "%%Page: label n" opens.
    std::string page(int label, int n) const {
        // The text runs up to the next page comment, or to the end of the output for the last
        // page. "%%Pages: " does not match the search text because of its s. A page that was not
        // printed gives an empty string.
        std::string comment = "%%Page: " + std::to_string(label) + " " + std::to_string(n) + "\n";
        std::size_t begin = port.printed.find(comment);
        if (begin == std::string::npos) return "";
        std::size_t end = port.printed.find("%%Page: ", begin + comment.size());
        return port.printed.substr(begin, end == std::string::npos ? end : end - begin);
    }
};

TEST_F(SheetsOnAPort, TwoSidedJobPrintsOddSidesAsksAndPrintsEvenSides) {
    fakeKeyboard.keys = {'k'};
    fakeKeyboard.pollsBeforeKey = 1L << 40;
    std::string file = dir.write("five.txt", numberedLines(kFivePages));
    EXPECT_EQ(run({"-Mps", "-2", file}), 0);
    // Pass 1 prints pages 1, 3, 5 at the odd offset, pass 0 pages 2 and 4 at
    // the even offset; the comments label the pages by their numbers and
    // count the printed pages.
    struct Expected {
        int label, comment;
        const char* move;
        const char* firstRun;
    };
    for (Expected e :
         {Expected{1, 1, " 148 3320 m", "(L1) sh"}, Expected{3, 2, " 148 3320 m", "(L529) sh"},
          Expected{5, 3, " 148 3320 m", "(L1057) sh"}, Expected{2, 4, "  63 3320 m", "(L265) sh"},
          Expected{4, 5, "  63 3320 m", "(L793) sh"}}) {
        SCOPED_TRACE(e.comment);
        std::string text = page(e.label, e.comment);
        // The 15 skipped characters are "%%EndPageSetup" and its newline. The next 11 hold the
        // first move, with x padded to four places: " 148 3320 m" or "  63 3320 m".
        std::size_t body = text.find("%%EndPageSetup\n") + 15;
        EXPECT_EQ(text.substr(body, 11), e.move);
        std::size_t run = text.find(" (");
        ASSERT_NE(run, std::string::npos);
        // Cuts the first string shown on the page, from its opening parenthesis through ") sh".
        // The 4 is the length of ") sh"; run + 1 skips the blank before the parenthesis.
        EXPECT_EQ(text.substr(run + 1, text.find(") sh", run) + 4 - run - 1), e.firstRun);
        EXPECT_NE(text.find("\nf\n"), std::string::npos);
    }
    // Five pages were printed, so a sixth page comment must not exist.
    EXPECT_EQ(page(6, 6), "");
    EXPECT_NE(port.printed.find("%%Pages: 5\n"), std::string::npos);
    // The margin warning comes before the prompt and changes no offset: the even pages above are
    // still at 63, which is 50 plus one cell.
    EXPECT_EQ(fakeConsole.errors,
              "column 1 passes the left edge of the printable area of a4 by 1 dot; -e51 fits\n"
              "hit any key to print even sides ... \r" +
                  std::string(79, ' ') + "\r");
    EXPECT_EQ(fakeKeyboard.reads, 1);
}

} // namespace
