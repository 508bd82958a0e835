// The paper table, what the drivers send to name a paper, and where the
// paper comes from: -p over PAPERSIZE over the paper file over A4.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "output/paper_sizes.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"

namespace {

// The whole name has to match, with only its case ignored. "a" and "letters" would pass a
// comparison by prefix in one direction or the other, and "letter " shows that findPaper trims no
// blanks. Whatever the case asked for, the paper found carries the table's own lower-case
// spelling.
TEST(PaperSizes, FindsEveryPaperInAnyCaseAndNothingElse) {
    struct Case {
        const char* name;
        const char* found; // nullptr: none
    };
    const Case cases[] = {{"a4", "a4"},         {"A4", "a4"},        {"Letter", "letter"},
                          {"LETTER", "letter"}, {"legal", "legal"},  {"LeGaL", "legal"},
                          {"a5", nullptr},      {"", nullptr},       {"letter ", nullptr},
                          {"a", nullptr},       {"letters", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Paper* paper = findPaper(c.name);
        if (c.found == nullptr) {
            EXPECT_EQ(paper, nullptr);
        } else {
            // ASSERT leaves the test on a null result, so the next line never reads a name through
            // it.
            ASSERT_NE(paper, nullptr);
            EXPECT_STREQ(paper->name, c.found);
        }
    }
}

// The sheet in dots is the paper's size at 300 dpi, within half a dot of
// its size in points; what each device sends names the paper.
TEST(PaperSizes, KnowsEachPapersSizeCodeAndMedia) {
    struct Case {
        const char* name;
        int widthDots, heightDots;
        const char* pcl;
        const char* media;
        const char* feature;
    };
    // In "\x1b&l26A" the hex escape ends at '&' because that is no hex digit. A digit or a letter
    // from a to f right after \x1b would be read as part of the escape.
    const Case cases[] = {
        {"a4", 2480, 3508, "\x1b&l26A", "%%DocumentMedia: A4 595 842 0 () ()\n",
         "%%BeginFeature: *PageSize A4\n"
         "/setpagedevice where {pop 1 dict dup /PageSize [595 842] put setpagedevice} if\n"
         "%%EndFeature\n"},
        {"letter", 2550, 3300, "\x1b&l2A", "%%DocumentMedia: Letter 612 792 0 () ()\n",
         "%%BeginFeature: *PageSize Letter\n"
         "/setpagedevice where {pop 1 dict dup /PageSize [612 792] put setpagedevice} if\n"
         "%%EndFeature\n"},
        {"legal", 2550, 4200, "\x1b&l3A", "%%DocumentMedia: Legal 612 1008 0 () ()\n",
         "%%BeginFeature: *PageSize Legal\n"
         "/setpagedevice where {pop 1 dict dup /PageSize [612 1008] put setpagedevice} if\n"
         "%%EndFeature\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Paper& paper = *findPaper(c.name);
        EXPECT_EQ(paper.widthDots, c.widthDots);
        EXPECT_EQ(paper.heightDots, c.heightDots);
        // One point is 300 / 72 = 4.17 dots, so whole points cannot meet every dot count. A4's 595
        // points give 2479.17 against 2480 dots, 0.83 apart, while letter's 612 give exactly 2550.
        // A tolerance of half a dot would reject A4.
        EXPECT_NEAR(paper.widthPoints * 300.0 / 72, paper.widthDots, 1.0);
        EXPECT_NEAR(paper.heightPoints * 300.0 / 72, paper.heightDots, 1.0);
        EXPECT_EQ(pclPageSizeCommand(paper), c.pcl);
        EXPECT_EQ(psDocumentMediaComment(paper), c.media);
        EXPECT_EQ(psPageSizeFeature(paper), c.feature);
        // The bounding box spans the whole sheet in points, not the smaller area that
        // printableArea gives.
        EXPECT_EQ(psBoundingBoxComment(paper), "%%BoundingBox: 0 0 " +
                                                   std::to_string(paper.widthPoints) + " " +
                                                   std::to_string(paper.heightPoints) + "\n");
    }
}

// Letter is 2550 x 3300 dots, so upright the far corner is (2550 - 50, 3300 - 50) = (2500, 3250).
// Landscape swaps the two sides, and since the margin is the same at each edge the corner becomes
// (3250, 2500).
TEST(PaperSizes, PrintableAreaIsTheSheetLessFiftyDotsAtEachEdgeTurnedInLandscape) {
    const Paper& letter = *findPaper("letter");
    SheetBox upright = printableArea(letter, false);
    SheetBox turned = printableArea(letter, true);
    EXPECT_EQ(upright.x0, 50);
    EXPECT_EQ(upright.y0, 50);
    EXPECT_EQ(upright.x1, 2500);
    EXPECT_EQ(upright.y1, 3250);
    EXPECT_EQ(turned.x1, 3250);
    EXPECT_EQ(turned.y1, 2500);
}

TEST(PaperSource, OptionOverEnvironmentOverFileOverA4) {
    struct Case {
        const char* option;      // nullptr: no -p
        const char* environment; // nullptr: PAPERSIZE not defined
        const char* file;        // nullptr: no word in the file
        bool accepted;
        const char* paper;
        PaperSource source;
        const char* unknown; // the rejected name, "" for none
        PaperSource unknownSource;
    };
    using S = PaperSource;
    // A source is passed over only when it names nothing. An unknown name still ends the search:
    // with "b5" in the environment the result is A4, although the file holds the valid "letter".
    const Case cases[] = {
        {nullptr, nullptr, nullptr, true, "a4", S::Default, "", S::Default},
        {nullptr, nullptr, "letter", true, "letter", S::PapersizeFile, "", S::Default},
        {nullptr, "Legal", "letter", true, "legal", S::Environment, "", S::Default},
        {"LETTER", "legal", "a4", true, "letter", S::Option, "", S::Default},
        {"a4", "legal", "letter", true, "a4", S::Option, "", S::Default},
        {nullptr, "  letter\n", nullptr, true, "letter", S::Environment, "", S::Default},
        // Blanks name nothing: the next source decides.
        {nullptr, "", "legal", true, "legal", S::PapersizeFile, "", S::Default},
        {nullptr, "   ", nullptr, true, "a4", S::Default, "", S::Default},
        // An unknown name in the environment or the file: A4, with the name.
        {nullptr, "b5", "letter", true, "a4", S::Default, "b5", S::Environment},
        {nullptr, nullptr, "tabloid", true, "a4", S::Default, "tabloid", S::PapersizeFile},
        // In -p it is an option error; so is -p alone.
        {"b5", "letter", nullptr, false, "a4", S::Default, "", S::Default},
        {"", nullptr, nullptr, false, "a4", S::Default, "", S::Default},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option ? c.option : "-") + " / " +
                     (c.environment ? c.environment : "-") + " / " + (c.file ? c.file : "-"));
        PaperChoice choice;
        EXPECT_EQ(choosePaper(c.option, c.environment, c.file, choice), c.accepted);
        // The rows that are not accepted run through this check too, so choosePaper must leave a
        // readable paper in the choice even when it returns false: a4, with Default as its source.
        EXPECT_STREQ(choice.paper->name, c.paper);
        EXPECT_EQ(choice.source, c.source);
        // A bad name in -p is reported by the false result alone. unknownName is filled just for
        // names from the environment or the file, where the run goes on with A4.
        EXPECT_EQ(choice.unknownName, c.unknown);
        EXPECT_EQ(choice.unknownSource, c.unknownSource);
    }
}

TEST(PaperSource, FileGivesItsFirstWordPastComments) {
    TempDir dir;
    struct Case {
        const char* content;
        const char* word;
    };
    // Blanks before the word are skipped and the word ends at the next blank, so "  legal  # US"
    // gives "legal" and the later "letter" line is ignored. The word comes back in the case it was
    // written in; matching it to a paper is left to findPaper.
    const Case cases[] = {
        {"letter\n", "letter"}, {"# the paper of this site\n\n  legal  # US\nletter\n", "legal"},
        {"Letter", "Letter"},   {"a4 letter\n", "a4"},
        {"\n\n", ""},           {"#letter\n", ""},
    };
    for (const Case& c : cases) {
        // Every row writes to the same file name, so each content has to replace the one before it
        // for the expected word to hold.
        SCOPED_TRACE(c.content);
        EXPECT_EQ(papersizeFileWord(dir.write("papersize", c.content).c_str()), c.word);
    }
    // A missing file and a file without a word give the same empty result.
    EXPECT_EQ(papersizeFileWord(dir.file("missing").c_str()), "");
}

// Only a regular file is read, and only its beginning: a FIFO would block
// the run, /dev/zero would be read until memory runs out.
TEST(PaperSource, FileIsReadOnlyWhenRegularAndOnlyItsBeginning) {
    TempDir dir;
    std::string fifo = dir.file("fifo");
    // Nothing opens this FIFO for writing, so code that opened it for a plain blocking read would
    // hang here rather than fail a check.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(papersizeFileWord(fifo.c_str()), "");
    EXPECT_EQ(papersizeFileWord("/dev/zero"), "");
    EXPECT_EQ(papersizeFileWord(dir.path().c_str()), "");
    // The word starts at byte 8192 in "far" and must not be seen. In "near" substr(4192) leaves
    // 8192 - 4192 = 4000 blanks, and the word ends within 4006 bytes. The reading limit may
    // therefore lie anywhere from 4006 to 8192 bytes.
    std::string blanks(8192, ' ');
    EXPECT_EQ(papersizeFileWord(dir.write("far", blanks + "letter\n").c_str()), "");
    EXPECT_EQ(papersizeFileWord(dir.write("near", blanks.substr(4192) + "letter\n").c_str()),
              "letter");
}

TEST(PaperSource, ReadsPapersizeAndTheFileAtTheGivenPath) {
    TempDir dir;
    std::string file = dir.write("papersize", "legal\n");
    {
        // PAPERSIZE inherited from the shell would win over the file, so the blocks that test the
        // file have to unset it first.
        ScopedEnvironment unset("PAPERSIZE", nullptr);
        PaperChoice choice;
        EXPECT_TRUE(choosePaperFromSources(nullptr, file.c_str(), choice));
        EXPECT_STREQ(choice.paper->name, "legal");
        EXPECT_EQ(choice.source, PaperSource::PapersizeFile);
    }
    {
        ScopedEnvironment set("PAPERSIZE", "Letter");
        PaperChoice choice;
        EXPECT_TRUE(choosePaperFromSources(nullptr, file.c_str(), choice));
        EXPECT_STREQ(choice.paper->name, "letter");
        EXPECT_EQ(choice.source, PaperSource::Environment);
    }
    {
        ScopedEnvironment unset("PAPERSIZE", nullptr);
        PaperChoice choice;
        EXPECT_TRUE(choosePaperFromSources(nullptr, dir.file("none").c_str(), choice));
        EXPECT_STREQ(choice.paper->name, "a4");
        EXPECT_EQ(choice.source, PaperSource::Default);
    }
}

TEST(PaperSource, ReportsUnknownNamesWithTheirSource) {
    TempDir dir;
    std::string file = dir.write("papersize", "executive\n");
    {
        ScopedEnvironment unset("PAPERSIZE", nullptr);
        PaperChoice choice;
        ASSERT_TRUE(choosePaperFromSources(nullptr, file.c_str(), choice));
        // unknownPaperNotice is handed nothing but the choice, yet its text names the path that
        // was given to choosePaperFromSources.
        EXPECT_EQ(unknownPaperNotice(choice),
                  "unknown paper \"executive\" in " + file + ", printing on a4\n");
    }
    {
        ScopedEnvironment set("PAPERSIZE", "B5");
        PaperChoice choice;
        // Both sources hold an unknown name here. Only the environment's is reported, spelled "B5"
        // as it was set, because the search ended there before the file counted.
        ASSERT_TRUE(choosePaperFromSources(nullptr, file.c_str(), choice));
        EXPECT_EQ(unknownPaperNotice(choice),
                  "unknown paper \"B5\" in PAPERSIZE, printing on a4\n");
    }
    PaperChoice known;
    ASSERT_TRUE(choosePaper(nullptr, "letter", nullptr, known));
    EXPECT_EQ(unknownPaperNotice(known), "");
    EXPECT_EQ(paperOptionError("b5"), "*** unknown paper: b5 (known papers: a4, letter, legal)\n");
}

} // namespace
