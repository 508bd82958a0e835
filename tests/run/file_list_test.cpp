/*
 * Checks how file patterns become the program's global list of input files, and in what order. The
 * fixture creates files in a scratch directory, expands patterns below it and walks inputFiles
 * from its first entry to compare names. The sort mode is set in writableSettings before an
 * insertion and may change between two of them, so one list can mix sorted and appended entries. A
 * randomized test skips the file system and compares the list, node by node, with a plain
 * reference walk. Both sides of that comparison rely on compareNames, which is therefore tested
 * separately at the end.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/settings.h"
#include "run/file_list.h"
#include "support/fakes.h"
#include "support/run_binary.h"

namespace {

class FileList : public ProgramTest {
protected:
    TempDir dir;
    std::string path(const std::string& name) { return dir.file(name); }
    void touch(std::initializer_list<const char*> names) {
        for (const char* name : names) dir.write(name, "x\n");
    }
    // The names of the list, relative to the scratch directory.
    std::vector<std::string> names() {
        // Cuts the directory and its slash: with "/tmp/q" (6 characters), "/tmp/q/a.txt" from
        // position 7 is "a.txt". This holds only while the entries lie below the scratch
        // directory.
        std::vector<std::string> result;
        for (FileEntry* e = inputFiles.first; e != nullptr; e = e->next)
            result.push_back(e->name.substr(dir.path().size() + 1));
        return result;
    }
    // The pattern is made absolute, so the result does not depend on the working directory.
    void expand(const std::string& pattern) { expandFilePattern(path(pattern).c_str()); }
};

using Names = std::vector<std::string>;

TEST_F(FileList, AppendsInCommandLineOrder) {
    touch({"b.txt", "a.txt", "c.txt"});
    expand("b.txt");
    expand("a.txt");
    expand("c.txt");
    EXPECT_EQ(names(), (Names{"b.txt", "a.txt", "c.txt"}));
    // After appending, current stands on the entry added last, here the third.
    EXPECT_EQ(inputFiles.current, inputFiles.first->next->next);
}

TEST_F(FileList, SortedInsertionPutsTheLaterDuplicateInFront) {
    touch({"b.txt", "a.txt"});
    writableSettings.sortMode = 's';
    expand("b.txt");
    expand("a.txt");
    expand("b.txt");
    EXPECT_EQ(names(), (Names{"a.txt", "b.txt", "b.txt"}));
    FileEntry* first = inputFiles.first->next;
    FileEntry* second = first->next;
    // The entry inserted last stands in front of the earlier one.
    EXPECT_NE(first, second);
    // Before this call the list is a, first, second. The new b.txt goes in front of its equals,
    // giving a, new, first, second, so the old first entry moves to the third place.
    expandFilePattern(path("b.txt").c_str());
    EXPECT_EQ(inputFiles.first->next->next, first);
}

TEST_F(FileList, SortingIgnoresCaseAndKeepsIt) {
    touch({"B.txt", "a.txt", "C.TXT"});
    writableSettings.sortMode = 's';
    expand("C.TXT");
    expand("B.txt");
    expand("a.txt");
    EXPECT_EQ(names(), (Names{"a.txt", "B.txt", "C.TXT"}));
}

TEST_F(FileList, SortingCanBeSwitchedBetweenPatterns) {
    touch({"m.txt", "z.txt", "a.txt", "b.txt"});
    expand("m.txt");       // appended
    writableSettings.sortMode = 's';
    expand("z.txt");       // sorted: after m
    expand("a.txt");       // sorted over the whole list, appended entries included
    // Zero returns to appending: b.txt lands after z.txt, though sorting would have put it between
    // a.txt and m.txt.
    writableSettings.sortMode = 0;
    expand("b.txt");       // appended at the very end
    EXPECT_EQ(names(), (Names{"a.txt", "m.txt", "z.txt", "b.txt"}));
}

TEST_F(FileList, PatternsExpandToRegularFilesOnly) {
    touch({"one.c", "two.c", "three.h"});
    // The directory sub.c matches "*.c" by name but must be left out as no regular file, and the
    // file inside it must not be reached either.
    dir.write("sub.c/inner.c", "x");
    expand("*.c");
    EXPECT_EQ(names(), (Names{"one.c", "two.c"}));
}

TEST_F(FileList, AbsolutePathsWithBlanksAndOtherBytesAreKept) {
    touch({"with blank.txt", "caf\xc3\xa9.txt", "br[1].txt"});
    expand("with blank.txt");
    expand("caf\xc3\xa9.txt");
    // Read as a pattern, "br[1].txt" matches only "br1.txt", which does not exist. The file whose
    // name is literally that text must still be found.
    expand("br[1].txt");
    EXPECT_EQ(names(), (Names{"with blank.txt", "caf\xc3\xa9.txt", "br[1].txt"}));
    EXPECT_EQ(inputFiles.first->name[0], '/');
}

TEST_F(FileList, NoMatchIsReportedWithThePattern) {
    expand("*.none");
    EXPECT_EQ(inputFiles.first, nullptr);
    EXPECT_EQ(fakeConsole.errors, "No match for " + path("*.none") + ".\n");
    // Emptied so that the next check sees only what the second expansion reports; with verbosity 0
    // that must be nothing.
    fakeConsole.errors.clear();
    writableSettings.verbosity = 0;
    expand("missing.txt");
    EXPECT_EQ(fakeConsole.errors, "");
}

TEST_F(FileList, DirectoriesAndMissingNamesMatchNothing) {
    dir.write("adir/file", "x");
    expand("adir");
    expand("missing");
    EXPECT_EQ(inputFiles.first, nullptr);
}

TEST_F(FileList, VeryLongPathsAreNotCut) {
    std::string deep;
    // Twelve parts of 21 characters make 252, and "file.txt" brings it to 260 before the scratch
    // directory is added. Each part stays short enough for a file name, so only the whole path is
    // long.
    for (int i = 0; i < 12; ++i) deep += std::string(20, static_cast<char>('a' + i)) + "/";
    dir.write(deep + "file.txt", "x");
    expand(deep + "file.txt");
    ASSERT_NE(inputFiles.first, nullptr);
    EXPECT_EQ(inputFiles.first->name, path(deep + "file.txt"));
}

TEST_F(FileList, FreeingEmptiesTheList) {
    touch({"a", "b"});
    expand("a");
    expand("b");
    freeFileList();
    EXPECT_EQ(inputFiles.first, nullptr);
    EXPECT_EQ(inputFiles.current, nullptr);
}

// The insertion rules written plainly, as a walk over a vector: appended,
// or in front of the first entry that compares greater or equal.
std::vector<const FileEntry*> insertPlainly(std::vector<const FileEntry*> list,
                                            const FileEntry* entry, bool sorted) {
    // Without sorting the place stays at the end, and inserting there appends. With sorting, an
    // equal name stops the walk: "B" put into a, b lands before b.
    auto place = list.end();
    if (sorted) {
        place = list.begin();
        while (place != list.end() && compareNames((*place)->name, entry->name) < 0) ++place;
    }
    list.insert(place, entry);
    return list;
}

// Names with duplicates and case variants, sorting switched on and off
// between them: the list is the plain walk's list, entry for entry.
TEST_F(FileList, InsertionMatchesThePlainWalkForAnyMixOfModes) {
    std::mt19937 random(17);
    // Two stems are joined for each name, so the empty one yields short and even empty names, and
    // equal names arise in different ways: "a" + "b" and "ab" + "" are both "ab".
    const char* stems[] = {"a", "B", "b", "ab", "Ab", "c", "ca", "", "z"};
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        freeFileList();
        std::vector<const FileEntry*> expected;
        // Even rounds keep the list in order throughout. In odd rounds about a quarter of the
        // entries are appended, so later sorted insertions meet a list out of order, where the
        // first greater or equal entry still decides.
        bool alwaysSorted = round % 2 == 0;
        for (int i = 0; i < 60; ++i) {
            auto* entry = new FileEntry;
            entry->name = std::string(stems[random() % 9]) + stems[random() % 9];
            bool sorted = alwaysSorted || random() % 4 != 0;
            writableSettings.sortMode = sorted ? 's' : 0;
            expected = insertPlainly(expected, entry, sorted);
            // The entry is handed to the list here; the expected vector only borrows the pointer,
            // which is why each round starts a new vector after freeing the list.
            insertFileEntry(entry);
        }
        std::vector<const FileEntry*> actual;
        for (const FileEntry* e = inputFiles.first; e != nullptr; e = e->next) actual.push_back(e);
        // Pointers are compared, not names, so two equal names in the wrong order fail as well.
        ASSERT_EQ(actual, expected);
    }
}

// Only the sign of an unequal result is checked, as its size carries no promise. The "_" cases fix
// the direction of folding: to lower case, "Z" becomes 122 and follows 95, whereas folding to
// upper case would leave it at 90, in front.
TEST(CompareNames, FoldsOnlyAsciiLettersAndOrdersPrefixesFirst) {
    EXPECT_LT(compareNames("abc", "abd"), 0);
    EXPECT_EQ(compareNames("ABC", "abc"), 0);
    EXPECT_LT(compareNames("ab", "abc"), 0);
    EXPECT_GT(compareNames("b", "A"), 0);
    // Bytes above 127 compare unsigned, after every ASCII letter.
    EXPECT_GT(compareNames("\xc3", "z"), 0);
    // "_" (95) lies between "Z" (90) and "a" (97): folded, Z sorts after it.
    EXPECT_LT(compareNames("_", "Z"), 0);
    EXPECT_LT(compareNames("_", "a"), 0);
}

} // namespace
