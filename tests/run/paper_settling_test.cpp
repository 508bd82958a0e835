// Settling the paper: its sources in order, the lines that fit it when -l
// is not given, and the notices, each once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "run/option_parser.h"
#include "run/paper_settling.h"
#include "support/fakes.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"

namespace {

class PaperSettling : public ProgramTest {
  protected:
    TempDir dir;
    // Words come without their dash, as parseOption takes them. A failed ASSERT leaves only this
    // helper, so the calling test still goes on to settle with the words read so far.
    void options(const std::vector<std::string>& words) {
        for (const std::string& word : words)
            ASSERT_EQ(parseOption(word.c_str(), 0), 0) << word;
    }
};

TEST_F(PaperSettling, OptionOverPapersizeOverTheFileOverA4) {
    struct Case {
        const char* option;      // an option word, nullptr for none
        const char* environment; // PAPERSIZE, nullptr: not defined
        const char* file;        // the paper file, nullptr: none
        const char* paper;
        PaperSource source;
        int lines;
    };
    // The rows let each source beat those below it: legal from the environment wins over letter in
    // the file, and pA4 wins over both. Names match in either case, and the file's comment and
    // empty line are passed over. The last two rows keep letter and vary the lines: Ol settles on
    // 95, and l132 stands where letter alone gives 126.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "a4", PaperSource::Default, 132},
        {nullptr, nullptr, "# the paper\n\nLetter\n", "letter", PaperSource::PapersizeFile, 126},
        {nullptr, "legal", "letter\n", "legal", PaperSource::Environment, 132},
        {"pA4", "legal", "letter\n", "a4", PaperSource::Option, 132},
        {"pletter", nullptr, nullptr, "letter", PaperSource::Option, 126},
        {"Ol", "letter", nullptr, "letter", PaperSource::Environment, 95},
        {"l132", "letter", nullptr, "letter", PaperSource::Environment, 132},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paper) + (c.option ? std::string(" -") + c.option : ""));
        resetAllState();
        fakeConsole.errors.clear();
        writableSettings.papersizePath = c.file ? dir.write("papersize", c.file) : dir.file("missing");
        ScopedEnvironment paperSize("PAPERSIZE", c.environment);
        if (c.option != nullptr) options({c.option});
        settlePaper();
        EXPECT_STREQ(settings.paper->name, c.paper);
        EXPECT_EQ(settings.paperSource, c.source);
        EXPECT_EQ(settings.linesPerColumn, c.lines);
        // A4 reached by default asks nothing of the job, but a4 named by an option does: the first
        // row gives false, pA4 gives true.
        EXPECT_EQ(jobRequestsPaper(), c.paper != std::string("a4") || c.option != nullptr);
        EXPECT_EQ(&paperInUse(), settings.paper);
    }
}

TEST_F(PaperSettling, UnknownNameFromTheFileIsReportedOnceAndA4Used) {
    writableSettings.papersizePath = dir.write("papersize", "executive\n");
    settlePaper();
    EXPECT_EQ(fakeConsole.errors,
              "unknown paper \"executive\" in " + settings.papersizePath + ", printing on a4\n");
    EXPECT_STREQ(settings.paper->name, "a4");
    // Falling back to a4 counts as the default, not as a request.
    EXPECT_FALSE(jobRequestsPaper());
}

TEST_F(PaperSettling, UnknownNameInTheOptionEndsTheRunWithTheHint) {
    EXPECT_EQ(EXIT_CODE_OF(parseOption("pa5", 0)), 1);
    EXPECT_EQ(fakeConsole.errors, "*** unknown paper: a5 (known papers: a4, letter, legal)\n"
                                  "type 'smalltxt -h'  for a list of options\n");
}

TEST_F(PaperSettling, LayoutThatRunsOffIsNoticedOnceUnlessQuiet) {
    options({"pletter", "l132"});
    settlePaper();
    // An explicit l132 is kept although it is six lines more than fit; the notice only advises.
    EXPECT_EQ(fakeConsole.errors,
              "132 lines need 120 dots more than the printable area of letter holds; -l126 fits\n");
    fakeConsole.errors.clear();
    // Paper and lines still stand from the first settling, so only v0 accounts for the silence.
    options({"v0"});
    settlePaper();
    EXPECT_EQ(fakeConsole.errors, "");
}

} // namespace
