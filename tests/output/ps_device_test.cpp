// The PostScript driver's bytes, captured from the output channel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "output/device.h"
#include "fonts/font_ids.h"
#include "output/output_channel.h"
#include "output/ps_device.h"
#include "output/ps_glyph_font.h"
#include "run/file_list.h"
#include "support/captured_job.h"
#include "support/fakes.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"

namespace {

// Prolog lines 1 to 31, before the encoding entries.
const char* const kPrologHead[] = {
    "%%BeginProlog",
    "/SaveState save def",
    "13 dict begin",
    "/bd  {bind def} bind def",
    "/reencodedict 12 dict def",
    "/ReEncode",
    "{  reencodedict begin",
    "   /newcodesandnames exch def",
    "   /newfontname      exch def",
    "   /basefontname     exch def",
    "   /basefontdict  basefontname findfont       def",
    "   /newfont       basefontdict maxlength dict def",
    "   basefontdict",
    "      { exch dup /FID ne",
    "        { dup /Encoding eq",
    "           { exch dup length array copy newfont 3 1 roll put }",
    "           { exch                       newfont 3 1 roll put }",
    "           ifelse",
    "        }",
    "        {pop pop}",
    "        ifelse",
    "      } forall",
    "   newfont /FontName newfontname put",
    "   newcodesandnames aload pop",
    "   newcodesandnames length 2 idiv",
    "      {newfont /Encoding get 3 1 roll put}",
    "      repeat",
    "   newfontname newfont definefont pop",
    "   end",
    "} def",
    "/dosfont [",
};

// One re-encoded character: its code, and the PostScript glyph name that the prolog puts at that
// place of the font's encoding.
struct EncodingEntry {
    int code;
    const char* name;
};

// Prolog lines 32 to 80.
const EncodingEntry kEncoding[] = {
    {0x80, "Ccedilla"},     {0x81, "udieresis"},    {0x82, "eacute"},
    {0x83, "acircumflex"},  {0x84, "adieresis"},    {0x85, "agrave"},
    {0x86, "aring"},        {0x87, "ccedilla"},     {0x88, "ecircumflex"},
    {0x89, "edieresis"},    {0x8A, "egrave"},       {0x8B, "idieresis"},
    {0x8C, "icircumflex"},  {0x8D, "igrave"},       {0x8E, "Adieresis"},
    {0x8F, "Aring"},        {0x90, "Eacute"},       {0x91, "ae"},
    {0x92, "AE"},           {0x93, "ocircumflex"},  {0x94, "odieresis"},
    {0x95, "ograve"},       {0x96, "ucircumflex"},  {0x97, "ugrave"},
    {0x98, "ydieresis"},    {0x99, "Odieresis"},    {0x9A, "Udieresis"},
    {0x9B, "cent"},         {0x9C, "sterling"},     {0x9D, "yen"},
    {0x9E, "P"},            {0x9F, "florin"},       {0xA0, "aacute"},
    {0xA1, "iacute"},       {0xA2, "oacute"},       {0xA3, "uacute"},
    {0xA4, "ntilde"},       {0xA5, "Ntilde"},       {0xA6, "ordfeminine"},
    {0xA7, "ordmasculine"}, {0xA8, "questiondown"}, {0xA9, "space"},
    {0xAA, "space"},        {0xAB, "space"},        {0xAC, "space"},
    {0xAD, "exclamdown"},   {0xAE, "guillemotleft"}, {0xAF, "guillemotright"},
    {0xE1, "germandbls"},
};

// Prolog lines 81 to 90.
const char* const kPrologTail[] = {
    "] def",
    "/f   {PageState restore showpage} bd",
    "/g   {13 mul 0 rmoveto 0 1 rlineto 0 -1 rmoveto} bd",
    "/m   {moveto} bd",
    "/s   {stroke} bd",
    "/sh  {show}   bd",
    "/rs  {0 1 rlineto stroke} bd",
    "/prop  {/PropDos  findfont  24.5             scalefont setfont} bd",
    "/fixed {/FixedDos findfont [21.68 0 0 27 0 0] makefont setfont} bd",
    "%%EndProlog",
};

// ReEncode takes the resident font, the new name and the dosfont array from the prolog, so these
// lines must follow it. The new names are those that the prolog's prop and fixed look up. Another
// test uses the entry at index 1 as the first line after the setup's features, so its place
// matters.
const char* const kSetup[] = {
    "%%BeginSetup",
    "/Helvetica    /PropDos   dosfont ReEncode",
    "/Courier-Bold /FixedDos  dosfont ReEncode",
    "%%EndSetup",
};

// The code must lie in 0 to 255, since its upper half indexes the digits directly: 0x8A gives
// digits 8 and 10, so "8A".
std::string hexByte(int code) {
    const char* digits = "0123456789ABCDEF";
    return {digits[code >> 4], digits[code & 15]};
}

// The three parts must stay in this order: the head ends by opening the dosfont array, the entries
// fill it, and the tail's first line closes it. That makes 31 + 49 + 10 = 90 lines.
std::vector<std::string> expectedPrologLines() {
    std::vector<std::string> lines(std::begin(kPrologHead), std::end(kPrologHead));
    for (const EncodingEntry& entry : kEncoding) {
        // PostScript writes a number of base 16 with the prefix 16#, so code 0x80 becomes "16#80
        // /Ccedilla".
        std::string line = "16#" + hexByte(entry.code) + " /" + entry.name;
        if (entry.code == 0x81) line += " "; // the one entry with a trailing blank
        lines.push_back(line);
    }
    lines.insert(lines.end(), std::begin(kPrologTail), std::end(kPrologTail));
    return lines;
}

// The last line gets its line feed too, so joined blocks can be set one after the other without a
// separator.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Tests share a PostScript device whose output collects in sink. Output is appended there, so a
// test that looks at one call clears the sink first.
class PsDeviceTest : public ProgramTest {
protected:
    CapturedJob sink;
    ScopedEnvironment timeZone{"TZ", "UTC"};

    void SetUp() override {
        ProgramTest::SetUp();
        writableSettings.printerModel = "ps";
        // The clock part is 34215 seconds into the day: 9 hours, 30 minutes and 15 seconds. The
        // header shows that time only because the fixture sets TZ to UTC.
        writableSettings.startTime = 662722215; // Tue Jan 01 09:30:15 1991 UTC
        useDevice(postScriptDevice);
        sink.start();
    }
};

TEST_F(PsDeviceTest, PrologTableHasNinetyLines) {
    EXPECT_EQ(expectedPrologLines().size(), 90u);
    EXPECT_EQ(expectedPrologLines()[31], "16#80 /Ccedilla");
    EXPECT_EQ(expectedPrologLines()[79], "16#E1 /germandbls");
}

TEST_F(PsDeviceTest, BeginJobWritesHeaderPrologAndSetup) {
    struct Case {
        char orientation;
        const char* host;
        const char* user;
        std::string creator;
        std::string forLine;
    };
    // A null pointer stands for an undefined variable, which differs from an empty one. Without
    // HOST the creator line has no " on ", while an empty HOST leaves " on " with nothing after
    // it. Without USER the For line is missing, while an empty USER leaves it blank.
    const Case cases[] = {
        {'p', nullptr, nullptr, "%%Creator: smalltxt Version 2.0\n", ""},
        {'p', "", "ann", "%%Creator: smalltxt Version 2.0 on \n", "%%For: ann\n"},
        {'p', "lab7", "ann", "%%Creator: smalltxt Version 2.0 on lab7\n", "%%For: ann\n"},
        {'l', "lab7", nullptr, "%%Creator: smalltxt Version 2.0 on lab7\n", ""},
        {'l', nullptr, "", "%%Creator: smalltxt Version 2.0\n", "%%For: \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("orientation ") + c.orientation + ", HOST " +
                     (c.host ? std::string("\"") + c.host + "\"" : "undefined") + ", USER " +
                     (c.user ? std::string("\"") + c.user + "\"" : "undefined"));
        ScopedEnvironment host("HOST", c.host);
        ScopedEnvironment user("USER", c.user);
        writableSettings.orientation = c.orientation;
        // Every round starts with no font in force, so the check after beginJob shows that
        // beginJob did not select one.
        ps::assumeFont(0);
        sink.clear();
        // Landscape changes only the Orientation line here; the bounding box and the media stay
        // those of the upright sheet, 595 by 842.
        bool landscape = c.orientation == 'l';
        // The page's turn is its own: the document setup has none.
        std::string expected =
            "%!PS-Adobe-3.0\n%%Title: stdin\n" + c.creator + c.forLine +
            "%%Date: Tue Jan 01 09:30:15 1991\n"
            "%%BoundingBox: 0 0 595 842\n"
            "%%DocumentMedia: A4 595 842 0 () ()\n"
            "%%Pages: (atend)\n"
            "%%PageOrder: Ascend\n" +
            (landscape ? "%%Orientation: Landscape\n" : "%%Orientation: Portrait\n") +
            "%%EndComments\n" + joinLines(expectedPrologLines()) +
            joinLines({std::begin(kSetup), std::end(kSetup)});
        // The false says that the paper was not requested, so the expected setup has no PageSize
        // feature.
        EXPECT_EQ(ps::beginJob({settings.paper, false}), 0);
        EXPECT_EQ(sink, expected);
        EXPECT_EQ(ps::fontInForce(), 0); // no font until the first text run
    }
}

TEST_F(PsDeviceTest, PaperGivesTheMediaThePageTopAndTheRequest) {
    struct Case {
        const char* paper;
        const char* media;
        bool requested;
        // The y is counted from the page top, which depends on the paper: 3368 for A4, 3160 for
        // Letter and 4060 for Legal. So y 48 on Letter gives 3160 - 48 = 3112.
        const char* move; // moveTo(148, 48) in portrait
    } cases[] = {
        {"a4", "A4 595 842", false, " 148 3320 m"},
        {"a4", "A4 595 842", true, " 148 3320 m"},
        {"letter", "Letter 612 792", true, " 148 3112 m"},
        {"letter", "Letter 612 792", false, " 148 3112 m"},
        {"legal", "Legal 612 1008", true, " 148 4012 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paper) + (c.requested ? ", requested" : ""));
        sink.clear();
        ASSERT_EQ(ps::beginJob({findPaper(c.paper), c.requested}), 0);
        // The media text splits at its first blank: "A4 595 842" gives the size "595 842" here and
        // the name "A4" below.
        std::string size = std::string(c.media).substr(std::string(c.media).find(' ') + 1);
        EXPECT_NE(sink.find("\n%%BoundingBox: 0 0 " + size + "\n%%DocumentMedia: " + c.media +
                            " 0 () ()\n"),
                  std::string::npos);
        std::string name = std::string(c.media).substr(0, std::string(c.media).find(' '));
        std::string feature = "%%BeginSetup\n%%BeginFeature: *PageSize " + name + "\n";
        // Both checks work in both directions. A requested paper must have its feature directly
        // after BeginSetup, and a paper that was not requested must leave no feature at all, not
        // even one of another name or at another place.
        EXPECT_EQ(sink.find(feature) != std::string::npos, c.requested);
        EXPECT_EQ(sink.find("%%BeginFeature") != std::string::npos, c.requested);
        sink.clear();
        ps::moveTo(148, 48);
        EXPECT_EQ(sink, c.move);
        // The orientation changes after beginJob, and moveTo must follow it at once: the turned
        // page's top is 2340, so 2340 - 48 = 2292. It is set back below because the next round's
        // first move expects portrait.
        writableSettings.orientation = 'l';
        sink.clear();
        ps::moveTo(148, 48);
        EXPECT_EQ(sink, " 148 2292 m"); // the turned page's top is the same on every paper
        writableSettings.orientation = 'p';
    }
}

TEST_F(PsDeviceTest, SidesAndCopiesAreGuardedFeaturesOfTheSetupAfterThePaper) {
    // The paper's text comes from the driver itself, as this test is about its place among the
    // features and not its wording.
    const std::string paper = postScriptDevice.paperRequest(*findPaper("letter"));
    // The where operator leaves a dictionary and true if setpagedevice is known. The pop drops
    // that dictionary, and an interpreter without the operator skips the whole request.
    const std::string longEdge =
        "%%BeginFeature: *Duplex DuplexNoTumble\n"
        "/setpagedevice where {pop 2 dict dup /Duplex true put dup /Tumble false put "
        "setpagedevice} if\n%%EndFeature\n";
    const std::string shortEdge =
        "%%BeginFeature: *Duplex DuplexTumble\n"
        "/setpagedevice where {pop 2 dict dup /Duplex true put dup /Tumble true put "
        "setpagedevice} if\n%%EndFeature\n";
    auto copies = [](int n) {
        std::string count = std::to_string(n);
        return "%%BeginNonPPDFeature: NumCopies " + count +
               "\n/setpagedevice where {pop 1 dict dup /NumCopies " + count +
               " put setpagedevice} if\n%%EndNonPPDFeature\n";
    };
    // A copies value of 0 stands for no request and writes no feature. With everything asked for,
    // the order is paper, then sides, then copies.
    struct Case {
        JobSides sides;
        int copies;
        bool requested;
        std::string features; // between %%BeginSetup and the setup's own lines
    } cases[] = {
        {JobSides::One, 0, false, ""},
        {JobSides::LongEdge, 0, false, longEdge},
        {JobSides::ShortEdge, 0, false, shortEdge},
        {JobSides::One, 3, false, copies(3)},
        {JobSides::ShortEdge, 999, true, paper + shortEdge + copies(999)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.features);
        sink.clear();
        ASSERT_EQ(ps::beginJob({findPaper(c.requested ? "letter" : "a4"), c.requested, c.sides,
                                c.copies}),
                  0);
        // The searched text is anchored at both ends, by BeginSetup and by the first font line.
        // Nothing else can stand between them, and the empty features of the first case show that
        // no feature was written.
        EXPECT_NE(sink.find("%%BeginSetup\n" + c.features + kSetup[1]), std::string::npos);
    }
}

// A DSC comment ends with its line, so a raw line end in HOST or USER would turn the rest of the
// value into program text. Each CR and each LF becomes one question mark, so CR LF gives two, and
// the remaining characters stay as they are.
TEST_F(PsDeviceTest, LineEndsInUserAndHostCannotEndTheirComment) {
    ScopedEnvironment host("HOST", "lab7\nsystemdict /quit get exec");
    ScopedEnvironment user("USER", "ann\r\n%%EOF");
    ASSERT_EQ(ps::beginJob({settings.paper, false}), 0);
    EXPECT_NE(sink.find("%%Creator: smalltxt Version 2.0 on lab7?systemdict /quit get exec\n"),
              std::string::npos);
    EXPECT_NE(sink.find("%%For: ann??%%EOF\n%%Date: "), std::string::npos);
}

TEST_F(PsDeviceTest, BeginJobReturnsTheChannelFailureAndWritesNothing) {
    // Capture has to end first, so that beginJob really opens the named output. Its directory does
    // not exist, so opening fails, and the sink must still be empty afterwards.
    captureChannel(nullptr);
    writableSettings.outputName = "/nonexistent-dir/job.ps";
    EXPECT_EQ(ps::beginJob({settings.paper, false}), 1);
    EXPECT_EQ(sink, "");
}

TEST_F(PsDeviceTest, MoveToWritesFlippedFixedWidthFieldsEveryTime) {
    struct Case {
        char orientation;
        int16_t x, y;
        const char* bytes;
    };
    // Both numbers are padded to four places and y is flipped: 3368 - 100 = 3268 in portrait, 2340
    // - 100 = 2240 in landscape. A y below the page's foot turns negative, as in 3368 - 3400 =
    // -32. Numbers that are too wide are not cut, and the blank between the fields keeps 12345 and
    // 10368 apart.
    const Case cases[] = {
        {'p', 5, 100, "   5 3268 m"},   {'p', 148, 380, " 148 2988 m"},
        {'l', 100, 100, " 100 2240 m"},  {'p', -20, 3400, " -20  -32 m"},
        {'p', 2400, 0, "2400 3368 m"},   {'p', 12345, -7000, "12345 10368 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        writableSettings.orientation = c.orientation;
        sink.clear();
        ps::moveTo(c.x, c.y);
        EXPECT_EQ(sink, c.bytes);
        ps::moveTo(c.x, c.y); // nothing is cached
        EXPECT_EQ(sink, std::string(c.bytes) + c.bytes);
    }
}

TEST_F(PsDeviceTest, RulesStartTwelveDotsBelowAndStrokeAtOnce) {
    // The start is 3368 - 380 = 2988, less the 12 dots, so 2976. The length goes into a field of
    // four places and the height into one of five.
    ps::horizontalRule(148, 380, 1066);
    EXPECT_EQ(sink, " 148 2976 m 1066     0 rlineto s\n");
    sink.clear();
    // PostScript's y grows upwards, so a rule that hangs down has a negative height.
    ps::verticalRule(148, 380, 100);
    EXPECT_EQ(sink, " 148 2976 m    0  -100 rlineto s\n");
    sink.clear();
    ps::verticalRule(148, 380, 3168); // a column's height fills the field
    EXPECT_EQ(sink, " 148 2976 m    0 -3168 rlineto s\n");
}

TEST_F(PsDeviceTest, HorizontalRuleLengthThatFillsItsFieldStaysApartFromTheMove) {
    // Five characters overflow the length's field of four places, so only the blank written ahead
    // of the field keeps the number off the m before it.
    ps::horizontalRule(148, 380, 10000);
    EXPECT_EQ(sink, " 148 2976 m 10000     0 rlineto s\n");
    sink.clear();
    ps::horizontalRule(148, 380, -1000);
    EXPECT_EQ(sink, " 148 2976 m -1000     0 rlineto s\n");
}

TEST_F(PsDeviceTest, TextRunEscapesParenthesesBackslashAndPercent) {
    // Starting a job selects no font, so the first run after it still has to write the font
    // command.
    ASSERT_EQ(ps::beginJob({settings.paper, false}), 0);
    sink.clear();
    ps::psTextRun(0, "a(b)\\c%d");
    EXPECT_EQ(sink, " fixed\n (a\\(b\\)\\\\c\\%d) sh\n");
}

TEST_F(PsDeviceTest, CodesOutsidePrintableAsciiAreThreeOctalDigits) {
    // The blank and the tilde are the ends of the range that goes out as it is. The other codes
    // always take three digits, 0x01 as 001, because PostScript reads up to three and would take a
    // digit of the text that followed a shorter code.
    ps::psTextRun(0, "\x82 \x7f~\x01\xff");
    EXPECT_EQ(sink, " fixed\n (\\202 \\177~\\001\\377) sh\n");
}

TEST_F(PsDeviceTest, FontCommandOnlyOnChangeAndNotAgainAfterAPage) {
    ps::psTextRun(0, "a");
    ps::psTextRun(0, "b");
    // Ending a page restores the saved page state, which drops the font, yet the driver still
    // counts it as in force and writes no new command for "c". That holds because psPageComment
    // names the font in force again in the next page's setup.
    ps::ejectPage();
    ps::psTextRun(0, "c");
    ps::psTextRun(1, "d");
    // The proportional font is already in force from the run before, so this call writes nothing.
    ps::selectFont(propFont);
    ps::psTextRun(0, "e");
    EXPECT_EQ(sink, " fixed\n (a) sh\n (b) sh\n"
                    "f\n"
                    " (c) sh\n prop\n (d) sh\n fixed\n (e) sh\n");
    EXPECT_EQ(ps::fontInForce(), fixedFont);
}

TEST_F(PsDeviceTest, WholeRepertoireDefinesTheGlyphFontOnceInTheProlog) {
    writableSettings.charSetGiven = true;
    ASSERT_EQ(ps::beginJob({settings.paper, false}), 0);
    const std::string definition = psGlyphFontDefinition();
    const std::size_t at = sink.find(definition);
    ASSERT_NE(at, std::string::npos);
    // The search starts one byte after the first match, so a second definition anywhere later
    // would be found.
    EXPECT_EQ(sink.find(definition, at + 1), std::string::npos);
    // A backward search limited to position 0 tests for a prefix: the definition must be the last
    // thing in the prolog, with the setup right behind it.
    EXPECT_EQ(sink.substr(at + definition.size()).rfind("%%EndProlog\n%%BeginSetup\n", 0), 0u);
    // Without the definition the document is today's.
    EXPECT_EQ(std::string(sink).erase(at, definition.size()).find(joinLines(expectedPrologLines())),
              sink.find("%%BeginProlog"));
}

TEST_F(PsDeviceTest, WholeRepertoireShowsWhatTheResidentFontsLackWithTheGlyphFont) {
    writableSettings.charSetGiven = true;
    // This matrix keeps the glyphs' size and moves them down by 15 units. The whole command is
    // expected at each change to this font.
    const std::string glyphs = " /SmalltxtGlyphs findfont [1 0 0 1 0 -15] makefont setfont\n";
    // A run is split wherever the font has to change, and order is kept. Code 0x82 stays with the
    // fixed font but leaves the proportional one, and 0x7f and 0xff are shown as blanks. The first
    // text is written as two literals because the letter b after \xc4 would be read as another hex
    // digit.
    const struct {
        int16_t proportional;
        const char* text;
        std::string shown;
    } cases[] = {
        {0,
         "a\xb3\xc4"
         "b",
         " fixed\n (a) sh\n" + glyphs + " (\\263\\304) sh\n fixed\n (b) sh\n"},
        // The resident font's letters stay with it; its blanks at 169 to
        // 172 and its P at 158 do not.
        {0, "\x82\xe1\xa9\x9e", " fixed\n (\\202\\341) sh\n" + glyphs + " (\\251\\236) sh\n"},
        {1, "\x82x", glyphs + " (\\202) sh\n prop\n (x) sh\n"},
        {0, "\x01(\x7f\xff", glyphs + " (\\001) sh\n fixed\n (\\(  ) sh\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // With no font in force, the first piece of each case must write its font command,
        // whatever the case before left selected.
        ps::assumeFont(0);
        sink.clear();
        ps::psTextRun(c.proportional, c.text);
        EXPECT_EQ(sink, c.shown);
    }
}

TEST_F(PsDeviceTest, MarksAreStepsFromTheStartAndOneStroke) {
    ps::moveTo(93, 195);
    // A step counts 13-dot cells from the mark before it, since g moves right, draws one dot up
    // and comes back down. Steps 1, 3 and 3 from x 93 put marks at 106, 145 and 184. They form one
    // path, which the single s at the end strokes.
    ps::psMarkStep(1);
    ps::psMarkStep(3);
    ps::psMarkStep(3);
    ps::psMarksEnd();
    EXPECT_EQ(sink, "  93 3173 m 1 g 3 g 3 g s\n");
}

TEST_F(PsDeviceTest, TitleIsTheFirstFileShownAsPrintableText) {
    struct Case {
        const char* name; // nullptr: standard input
        const char* title;
    };
    // Bytes outside printable ASCII become one question mark each: the two bytes of the accented
    // letter and the tab make three. Parentheses and the backslash are escaped, but the percent
    // sign is not, unlike in a text run.
    const Case cases[] = {
        {nullptr, "stdin"},
        {"src/listing.c", "src/listing.c"},
        {"notes (old)\\a.txt", "notes \\(old\\)\\\\a.txt"},
        {"caf\xc3\xa9\tlog\n%%EOF", "caf???log?%%EOF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        FileEntry entry;
        if (c.name != nullptr) entry.name = c.name;
        // The list points at an entry that lives for this round only, so the pointer is cleared
        // again before the entry goes out of scope.
        inputFiles.first = c.name != nullptr ? &entry : nullptr;
        sink.clear();
        ASSERT_EQ(ps::beginJob({settings.paper, false}), 0);
        EXPECT_EQ(sink.substr(0, sink.find("%%Creator")),
                  "%!PS-Adobe-3.0\n%%Title: " + std::string(c.title) + "\n");
        inputFiles.first = nullptr;
    }
}

TEST_F(PsDeviceTest, PageCommentLabelsThePageAndItsSetupGivesItsWholeState) {
    struct Case {
        char orientation;
        int16_t fontInForce;
        int32_t pageNumber, pagesBefore;
        std::string bytes;
    };
    // A scale of 0.24 makes a unit 1/300 inch, as 72 points times 1/300 is 0.24. The saved
    // PageState is what the f at the page's end restores.
    const std::string setup = "%%BeginPageSetup\n"
                              "/PageState save def\n"
                              "0.24 0.24 scale 1 setlinewidth 0 setlinecap\n";
    // After this turn a point (x, y) lands at (2400 - y, x) on the sheet, so x runs up the sheet
    // and the turned page's top, 2340, lies 60 dots from the left edge.
    const std::string turn = "2400 0 translate 90 rotate\n";
    // The first number is the page's own label, the second its place in the document, which is the
    // pages ended before plus one. So page 4 after one page gives "4 2". With no font in force the
    // setup names none, and upperFont is named as fixed.
    const Case cases[] = {
        {'p', 0, 1, 0, "%%Page: 1 1\n" + setup + "%%EndPageSetup\n"},
        {'p', fixedFont, 3, 0, "%%Page: 3 1\n" + setup + "fixed\n%%EndPageSetup\n"},
        {'l', propFont, 4, 1, "%%Page: 4 2\n" + setup + turn + "prop\n%%EndPageSetup\n"},
        {'l', 0, 2, 0, "%%Page: 2 1\n" + setup + turn + "%%EndPageSetup\n"},
        // Numbers beyond 16 bits.
        {'p', upperFont, 70000, 99999,
         "%%Page: 70000 100000\n" + setup + "fixed\n%%EndPageSetup\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        writableSettings.orientation = c.orientation;
        ps::assumePagesEnded(c.pagesBefore);
        ps::assumeFont(c.fontInForce);
        sink.clear();
        ps::psPageComment(c.pageNumber);
        EXPECT_EQ(sink, c.bytes);
        EXPECT_EQ(ps::fontInForce(), c.fontInForce);
    }
}

// A stretch of ticks sends what one step after the other sends: the first
// stretch of a line moves the pen, a later one steps on from the mark
// before it, and a stretch longer than the ready ticks.
TEST_F(PsDeviceTest, MarkStretchSendsWhatTheStepsSend) {
    struct Stretch {
        int16_t first, last, step, previous;
    };
    // A previous of 0 marks the first stretch of a line. Cells 1 to 28 by 3 are ten marks, and the
    // next stretch goes on from 28 to 31. In the last case the step passes the end, which leaves a
    // single mark.
    const Stretch stretches[] = {{1, 1, 3, 0}, {1, 28, 3, 0},   {31, 79, 3, 28},
                                 {4, 4, 3, 1}, {1, 1500, 1, 0}, {1, 10, 12, 0}};
    for (const Stretch& m : stretches) {
        SCOPED_TRACE(testing::Message() << m.first << ".." << m.last << " by " << m.step);
        sink.clear();
        ps::putMarkStretchByMarks(93, 195, m.first, m.last, m.step, m.previous);
        const std::string byMarks = sink;
        sink.clear();
        ps::putMarkStretch(93, 195, m.first, m.last, m.step, m.previous);
        EXPECT_EQ(sink, byMarks);
        // Two empty outputs would be equal as well, so this makes sure that something was
        // compared.
        EXPECT_NE(sink, "");
    }
}

// The bytes `show` sends captured in memory (with the LF of text mode shown
// as CR LF) and stored into a file, which keeps each LF as CR LF.
struct CapturedAndStored {
    std::string captured;
    std::string stored;
};

// Runs show twice, once into memory and once into a file, so show must produce the same output
// both times. State is reset before each run; settings that show needs must therefore be made
// inside it, or the reset would undo them.
template <typename Show> CapturedAndStored captureAndStore(Show show) {
    CapturedAndStored bytes;
    resetAllState();
    useDevice(postScriptDevice);
    std::string sink;
    captureChannel(&sink);
    show();
    // The channel must let go of the local string before the second run opens a real file.
    captureChannel(nullptr);
    for (char c : sink)
        bytes.captured += c == '\n' ? std::string("\r\n") : std::string(1, c);
    TempDir dir;
    resetAllState();
    useDevice(postScriptDevice);
    // The name is set after the reset, so that the reset cannot take it away again.
    writableSettings.outputName = dir.file("job.ps");
    EXPECT_EQ(openChannel(channelJobOf(postScriptDevice)), 0);
    show();
    // The file is read only after the channel is closed, when buffered bytes have been written
    // out.
    EXPECT_EQ(closeChannel(0), 0);
    bytes.stored = readFile(settings.outputName);
    return bytes;
}

// Text shown into a file (where a line is stored into the buffer at once)
// holds the bytes of the same text captured (where every byte goes
// singly): escapes and octal codes at every place of a word, short and
// long lines, in text mode.
TEST(PsTextStored, MatchesTheCapturedBytes) {
    // The literal is broken after \xff because the digits that follow would otherwise belong to
    // the hex escape.
    const char* texts[] = {"a",
                           "abcdefgh",
                           "(a)bcdefg\\hijklmn%opq",
                           "abcdefg(hijklmn)opqrstu\x80vwxyz\x01\x7f\xff"
                           "0123456789",
                           "%%%%%%%%%%%%%%%%()",
                           "        int main(void) { return printf(\"%d\\n\", 1); }"};
    // Every length up to past two blocks, an escape at each of its
    // places, and every byte value.
    std::vector<std::string> more;
    for (int length = 1; length <= 40; ++length) {
        const std::string plain(static_cast<std::size_t>(length), 'p');
        more.push_back(plain);
        for (int at = 0; at < length; ++at)
            for (char escaped : {'(', ')', '\\', '%', '\x7f', '\x1f', '\xff', '\x80'}) {
                std::string text = plain;
                text[static_cast<std::size_t>(at)] = escaped;
                more.push_back(text);
            }
    }
    std::string everyByte;
    // Code 0 is left out here; the test of psTextLine covers it at every place of its texts.
    for (int code = 1; code < 256; ++code)
        everyByte += static_cast<char>(code);
    more.push_back(everyByte);
    auto show = [&texts, &more] {
        // Forgetting the font inside show makes both runs write the font command at the same
        // place.
        ps::assumeFont(0);
        for (const char* text : texts)
            ps::psTextRun(0, text);
        for (const std::string& text : more)
            ps::psTextRun(0, text.data(), static_cast<int>(text.size()));
    };
    const CapturedAndStored bytes = captureAndStore(show);
    EXPECT_EQ(bytes.stored, bytes.captured); // a file holds each LF as CR LF
    EXPECT_NE(bytes.captured, "");
}

// The two alike; else the place where they first differ, shown with the
// bytes around it (a diff of whole jobs would not be read).
void expectSameBytes(const CapturedAndStored& bytes) {
    // An assertion here leaves only this function; the calling test goes on.
    ASSERT_NE(bytes.captured, "");
    const std::string& a = bytes.stored;
    const std::string& b = bytes.captured;
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    // The window starts 60 bytes before the difference, or at the start if there are fewer: a
    // difference at byte 1000 shows bytes 940 to 1059. When one text is the beginning of the
    // other, at stops at the shorter one's end, so both substr calls stay in range.
    const std::size_t from = at < 60 ? 0 : at - 60;
    EXPECT_EQ(a.substr(from, 120), b.substr(from, 120)) << "first difference at byte " << at;
    EXPECT_EQ(a.size(), b.size());
}

// A line's move and string in one call, stored, are the bytes of moveTo and
// psTextRun captured: every byte value at every place of short and long
// lines (the word test, the last eight bytes taken again), escapes at any
// two places, moves whose fields fit or not, a font to select, and -C.
TEST(PsTextLine, StoredIsTheMoveAndTheRunCaptured) {
    std::vector<std::string> texts;
    // Length 0 is included, so a line with a move and an empty string is compared too.
    for (int length = 0; length <= 24; ++length) {
        const std::string plain(static_cast<std::size_t>(length), 'p');
        texts.push_back(plain);
        for (int at = 0; at < length; ++at)
            for (int code = 0; code < 256; ++code) {
                std::string text = plain;
                text[static_cast<std::size_t>(at)] = static_cast<char>(code);
                texts.push_back(text);
            }
        // Pairs stop at length 17 to bound the number of texts: 816 pairs of places times 5 pairs
        // of characters make 4080.
        for (int first = 0; first < length && length <= 17; ++first)
            for (int second = first + 1; second < length; ++second)
                for (const char* pair : {"()", "\\%", "\x7f\x80", "\xff~", " \x1f"}) {
                    std::string text = plain;
                    text[static_cast<std::size_t>(first)] = pair[0];
                    text[static_cast<std::size_t>(second)] = pair[1];
                    texts.push_back(text);
                }
    }
    struct Case {
        const char* name;
        int16_t charSetGiven;
    };
    for (const Case c : {Case{"resident fonts", 0}, Case{"-C", 1}}) {
        SCOPED_TRACE(c.name);
        auto run = [&texts, &c](auto line) {
            // This is set inside run because captureAndStore resets the state before each of its
            // two runs.
            writableSettings.charSetGiven = c.charSetGiven;
            ps::assumeFont(0);
            int16_t y = 0;
            for (const std::string& text : texts) {
                // The y stays within 0 to 3499, so the flipped value fits four places even below
                // the page's foot: 3368 - 3499 = -131.
                y = static_cast<int16_t>((y + 7) % 3500);
                // The font changes now and then; the fields fit but for the
                // last lines' x.
                const int16_t proportional = y % 11 == 0 ? 1 : 0;
                line(static_cast<int16_t>(148 + y % 2), y, proportional, text);
            }
            // These values lie on both sides of the field's width: -999 and 9999 fill four places
            // exactly, while -1000 and 10000 need five.
            for (int16_t x : {-1025, -1000, -999, 9999, 10000, 12345})
                line(x, 100, 0, texts.back());
        };
        const CapturedAndStored bytes = captureAndStore([&run] {
            run([](int16_t x, int16_t y, int16_t proportional, const std::string& text) {
                // One lambda serves both runs: while capturing it makes the two separate calls
                // that set the expected bytes, and when storing it makes the single call under
                // test.
                if (outputChannel.captured != nullptr) {
                    ps::moveTo(x, y);
                    ps::psTextRun(proportional, text.data(), static_cast<int>(text.size()));
                } else {
                    ps::psTextLine(x, y, proportional, text.data(), static_cast<int>(text.size()));
                }
            });
        });
        expectSameBytes(bytes);
    }
}

// Moves stored, with both fields ready in the table, are the moves captured,
// whose numbers are converted: every x and flipped y from below the table
// to past it.
TEST(PsMove, StoredFieldsAreTheNumbersCaptured) {
    const CapturedAndStored bytes = captureAndStore([] {
        for (int value = -1100; value <= 10100; ++value) {
            // The whole range fits 16 bits, so the cast changes no value.
            const auto v = static_cast<int16_t>(value);
            ps::moveTo(v, 100);
            ps::moveTo(100, v); // flipped against the page top
        }
    });
    expectSameBytes(bytes);
}

TEST_F(PsDeviceTest, JobWithoutPagesEndsWithATrailerOfZeroPages) {
    ScopedEnvironment host("HOST", nullptr);
    ScopedEnvironment user("USER", nullptr);
    ASSERT_EQ(ps::beginJob({&a4Paper(), false}), 0);
    std::size_t headerEnd = sink.size();
    ps::endJob();
    // The end of the setup is 11 bytes long with its line feed, so the comparison starts there and
    // shows that the trailer follows directly. The end closes the dictionary that the prolog
    // began, the restore undoes its save, and the page count is the one the header put off with
    // (atend).
    EXPECT_EQ(sink.substr(headerEnd - 11), "%%EndSetup\n"
                                           "%%Trailer\n"
                                           "end\n"
                                           "SaveState restore\n"
                                           "%%Pages: 0\n"
                                           "%%EOF\n");
    sink.clear();
    // A count of 70000 does not fit 16 bits, so a narrower counter would print another number.
    ps::assumePagesEnded(70000);
    ps::endJob();
    EXPECT_NE(sink.find("\n%%Pages: 70000\n"), std::string::npos);
}

} // namespace
