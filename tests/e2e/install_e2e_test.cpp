// cmake --install into a fresh prefix: the program runs from there as it
// does from the build, and its manual page and documents come along.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/run_binary.h"

namespace {

// The build tree is the directory of the built program; its cache names the
// cmake that configured it.
std::string buildDirectory() {
    return std::filesystem::path(SMALLTXT_BINARY).parent_path();
}

// Reads the cache line by line and returns what follows the key, so
// "CMAKE_COMMAND:INTERNAL=/usr/bin/cmake" gives "/usr/bin/cmake". Without such a line the result
// is empty, which SetUp turns into a failure.
std::string configuringCmake() {
    std::istringstream cache(readFile(buildDirectory() + "/CMakeCache.txt"));
    const std::string key = "CMAKE_COMMAND:INTERNAL=";
    for (std::string line; std::getline(cache, line);) {
        // With start position 0, rfind can match only at the beginning of the line, so this is a
        // prefix test.
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    }
    return {};
}

// Googletest builds a new fixture for each test, so each one installs again into a prefix of its
// own.
class InstalledProgram : public testing::Test {
  protected:
    void SetUp() override {
        std::string cmake = configuringCmake();
        // A fatal failure here keeps the test body from running.
        ASSERT_FALSE(cmake.empty()) << "no CMAKE_COMMAND in " << buildDirectory();
        // The helper runs whatever .program names, here cmake instead of the built binary.
        RunResult r =
            runSmalltxt({.args = {"--install", buildDirectory(), "--prefix", prefix_.path()},
                         .program = cmake});
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    }
    std::string installed(const std::string& path) const { return prefix_.file(path); }

  private:
    TempDir prefix_;
};

TEST_F(InstalledProgram, ShowsTheUsageTextAndMakesTheSameJobs) {
    const std::string program = installed("bin/smalltxt");
    ASSERT_TRUE(std::filesystem::exists(program));
    RunResult help = runSmalltxt({.args = {"-h"}, .program = program});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: smalltxt [option ...] [file ...]\n", 0), 0u) << help.out;
    EXPECT_EQ(help.out, runSmalltxt({.args = {"-h"}}).out);

    TempDir dir;
    const std::string text = "int main(void)\n{\n\treturn 0;\n}\n";
    for (const char* model : {"-Mps", "-Mpcl"}) {
        SCOPED_TRACE(model);
        // One set of options serves both runs and only the program changes in between. The fixed
        // SOURCE_DATE_EPOCH keeps the clock out of the comparison.
        RunOptions run{.args = {model, "-P"}, .input = text, .env = {{"SOURCE_DATE_EPOCH", "0"}}};
        RunResult built = runSmalltxt(run);
        run.program = program;
        RunResult fromPrefix = runSmalltxt(run);
        EXPECT_EQ(fromPrefix.exitCode, 0) << fromPrefix.err;
        // Two empty outputs would compare equal, so emptiness is ruled out first.
        EXPECT_FALSE(fromPrefix.out.empty());
        // EXPECT_TRUE on the comparison, unlike EXPECT_EQ, doesn't dump both jobs when they
        // differ.
        EXPECT_TRUE(fromPrefix.out == built.out) << "the installed program made another job";
    }
}

TEST_F(InstalledProgram, BringsItsManualPageReadmeAndFontLicence) {
    // Each pair is the path under the prefix, then its source in the source tree; the contents
    // must match byte for byte.
    const std::pair<const char*, const char*> files[] = {
        {"share/man/man1/smalltxt.1", "docs/smalltxt.1"},
        {"share/doc/smalltxt/README.md", "README.md"},
        {"share/doc/smalltxt/LICENSE-DejaVu", "src/fonts/LICENSE-DejaVu"},
    };
    for (auto [target, source] : files) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(std::filesystem::exists(installed(target)));
        EXPECT_EQ(readFile(installed(target)),
                  readFile(std::string(SMALLTXT_SOURCE_DIR) + "/" + source));
    }
}

} // namespace
