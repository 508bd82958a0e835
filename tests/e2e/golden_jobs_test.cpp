// Whole jobs of the built binary against the bytes kept in tests/golden/.
// With SMALLTXT_REGENERATE_GOLDEN=1 (make golden) each case rewrites the
// files that differ instead, and the run names them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "support/golden_jobs.h"
#include "support/run_binary.h"
#include "support/sha256.h"

#ifndef SMALLTXT_BINARY
#define SMALLTXT_BINARY "smalltxt"
#endif

namespace fs = std::filesystem;

namespace {

bool regenerating() {
    const char* value = std::getenv("SMALLTXT_REGENERATE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

int changedFiles = 0;

// After a regeneration, one line that says whether anything changed at all.
class RegenerationSummary : public testing::Environment {
  public:
    void TearDown() override {
        if (changedFiles == 0)
            std::cout << "golden: no change\n";
        else
            std::cout << "golden: " << changedFiles << " file(s) changed; review them\n";
    }
};

[[maybe_unused]] testing::Environment* const summary =
    regenerating() ? testing::AddGlobalTestEnvironment(new RegenerationSummary) : nullptr;

// Writes what differs, removes what the run no longer produces.
void regenerate(const GoldenCase& golden, const GoldenFiles& stored, const GoldenFiles& actual) {
    for (const auto& [name, bytes] : actual) {
        auto old = stored.find(name);
        if (old != stored.end() && old->second == bytes) continue;
        writeFile(golden.directory + "/" + name, bytes);
        std::cout << "golden: " << golden.name << "/" << name
                  << (old == stored.end() ? " written\n" : " changed\n");
        ++changedFiles;
    }
    for (const auto& [name, bytes] : stored) {
        if (actual.count(name) != 0) continue;
        fs::remove(golden.directory + "/" + name);
        std::cout << "golden: " << golden.name << "/" << name << " removed\n";
        ++changedFiles;
    }
}

class GoldenJob : public testing::TestWithParam<std::string> {};

TEST_P(GoldenJob, IsByteIdentical) {
    // The binary's own directory is searched for smalltxt.cfg: one there
    // would change every job.
    ASSERT_FALSE(fs::exists(fs::path(SMALLTXT_BINARY).parent_path() / "smalltxt.cfg"))
        << "a smalltxt.cfg beside the binary would apply to the golden jobs";
    GoldenCase golden = loadGoldenCase(GetParam());
    std::string trouble;
    GoldenFiles actual = runGoldenCase(golden, trouble);
    if (!trouble.empty()) FAIL() << golden.directory << ":\n" << trouble;
    GoldenFiles stored = storedGoldenFiles(golden);
    if (regenerating()) {
        regenerate(golden, stored, actual);
        return;
    }
    for (const auto& [name, bytes] : actual) {
        auto old = stored.find(name);
        std::string difference = old == stored.end() ? name + " is missing (make golden)\n"
                                                     : describeDifference(name, old->second, bytes);
        if (!difference.empty()) ADD_FAILURE() << golden.directory << "/" << difference;
    }
    for (const auto& [name, bytes] : stored)
        if (actual.count(name) == 0)
            ADD_FAILURE() << golden.directory << "/" << name
                          << " is stored but the run no longer makes it (make golden)";
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenJob, testing::ValuesIn(goldenCaseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// A digest gone wrong would still agree with itself; these pin it to the
// standard, across the padding boundary at 56 bytes.
TEST(GoldenDigest, MatchesTheStandardVectors) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

} // namespace
