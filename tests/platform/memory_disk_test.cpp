// The memory disk stands in for the file system: what the input layer reads
// from it, what its patterns match and what a whole run makes of it are
// what the same files on the system's disk give.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "output/output_channel.h"
#include "platform/disk_interface.h"
#include "platform/memory_disk.h"
#include "platform/text_file.h"
#include "run/program_run.h"
#include "support/fakes.h"
#include "support/run_binary.h"

using namespace std::string_literals;

namespace {

// The tests give both disks the same files under the same full paths, so one path names a file on
// either and only the active disk decides which copy is read. The system's answer serves as the
// expected value wherever both are asked.
class MemoryDiskTest : public ProgramTest {
  protected:
    TempDir dir;
    MemoryDisk memory;

    // Every byte the input layer delivers for the file of the active disk.
    static std::string readThrough(const std::string& path, bool binary) {
        InputFile* file = openInputFile(path.c_str(), binary);
        // A marker instead of an empty string, so that a file that cannot be opened differs from
        // one that opens and holds nothing.
        if (file == nullptr) return "<not opened>";
        std::string bytes;
        // Stops at the first negative result, which covers both the end and a read error. A null
        // byte is 0 and is therefore collected like any other.
        for (int b = readInputByte(*file); b >= 0; b = readInputByte(*file))
            bytes += static_cast<char>(b);
        closeInputFile(file);
        return bytes;
    }
};

TEST_F(MemoryDiskTest, InputLayerReadsWhatTheSameFileOnDiskGives) {
    // The cases are built around the input buffer's size. With block - 1 letters in front, the
    // carriage return is the last byte of the first block and the line feed the first byte of the
    // second.
    const std::size_t block = kInputBufferSize;
    // A fixed seed, so a failure repeats with the same bytes.
    std::mt19937 random(11);
    std::string mixed(3 * block + 77, 'a');
    const char alphabet[] = {'a', '\r', '\n', '\x1a', '\0', 'b'};
    // The braced list gets no terminating null of its own, so sizeof is 6 and the null is picked
    // only as the listed element.
    for (char& c : mixed)
        c = alphabet[random() % sizeof alphabet];
    // The s suffix on the second case keeps the characters after the embedded null; a plain
    // literal would be cut off there.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"Empty", ""},
        {"CRLFAndNul", "x\r\ny\0z\r"s},
        {"CRLFSplitByTheBlock", std::string(block - 1, 'a') + "\r\nb"},
        {"CtrlZInTheSecondBlock", std::string(block, 'a') + "\x1a" + "b"},
        {"Mixed", mixed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.name, c.bytes);
        memory.addFile(path, c.bytes);
        for (bool binary : {false, true}) {
            SCOPED_TRACE(binary);
            // A null pointer selects the system's disk, whose result is taken first as the
            // reference.
            setDisk(nullptr);
            const std::string fromDisk = readThrough(path, binary);
            setDisk(&memory);
            EXPECT_EQ(readThrough(path, binary), fromDisk);
        }
    }
}

TEST_F(MemoryDiskTest, PatternsMatchAsTheSystemsDo) {
    const std::vector<std::string> names = {"a.txt",        "B.txt",  "b.txt", ".hidden.txt",
                                            "notes[1].txt", "notes1.txt", "sub/c.txt",
                                            "sub/.d.txt"};
    // Needed before the loop writes files below it. The memory disk is told of no directory and
    // has only the slashes in the file names to go by.
    std::filesystem::create_directory(dir.file("sub"));
    for (const std::string& name : names) {
        dir.write(name, name);
        memory.addFile(dir.file(name), name);
    }
    const char* patterns[] = {"*",        "*.txt",        "?.txt",     "[ab]*",  "[!a]*.txt",
                              "sub/*",    "*/c.txt",      "s*/*.txt",  "none*",  "missing.txt",
                              "a.txt",    "notes[1].txt", "\\*.txt",   ".*",     "sub"};
    for (const char* pattern : patterns) {
        SCOPED_TRACE(pattern);
        const std::string full = dir.file(pattern);
        std::vector<std::string> fromDisk = systemDisk().findFiles(full);
        // Compares whole lists, so the order of the matches must agree as well as their names.
        EXPECT_EQ(memory.findFiles(full), fromDisk);
        for (const std::string& found : fromDisk)
            EXPECT_EQ(memory.isReadableFile(found), systemDisk().isReadableFile(found)) << found;
    }
    EXPECT_FALSE(memory.isReadableFile(dir.file("sub")));
    EXPECT_FALSE(systemDisk().isReadableFile(dir.file("sub")));
}

TEST_F(MemoryDiskTest, MissingAndFailingFilesLookLikeTheSystemsErrors) {
    setDisk(&memory);
    EXPECT_EQ(openInputFile("missing", false), nullptr);
    EXPECT_STREQ(openErrorText(), "No such file or directory");

    memory.addFailingFile("failing", "abc", EIO);
    InputFile* file = openInputFile("failing", true);
    // Must stop the test on failure, as the loop below dereferences the pointer.
    ASSERT_NE(file, nullptr);
    std::string bytes;
    for (int b = readInputByte(*file); b >= 0; b = readInputByte(*file))
        bytes += static_cast<char>(b);
    EXPECT_EQ(bytes, "abc");
    // A failed read yields the same -1 as the end of a file, and asking again yields it once more.
    // Only the error text tells the two apart.
    EXPECT_EQ(readInputByte(*file), -1);
    EXPECT_STREQ(readErrorText(*file), "Input/output error");
    closeInputFile(file);
}

TEST_F(MemoryDiskTest, OpenFileKeepsItsBytesWhenReplacedAndHandlesAreReused) {
    memory.addFile("f", "old");
    int error = 0;
    const int first = memory.openFile("f", error);
    ASSERT_GE(first, 0);
    // Replaces the file while the first handle is open; that handle must go on reading the old
    // bytes.
    memory.addFile("f", "new");
    const int second = memory.openFile("f", error);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    // Removes the names, while both open handles keep their contents, as the reads below show.
    memory.clear();
    unsigned char buffer[8];
    ASSERT_EQ(memory.readFile(first, buffer, sizeof buffer, error), 3);
    EXPECT_EQ(std::string(buffer, buffer + 3), "old");
    // At the end a read returns 0; -1 is kept for errors, as for the closed handle further down.
    EXPECT_EQ(memory.readFile(first, buffer, sizeof buffer, error), 0);
    ASSERT_EQ(memory.readFile(second, buffer, sizeof buffer, error), 3);
    EXPECT_EQ(std::string(buffer, buffer + 3), "new");
    memory.closeFile(first);
    EXPECT_EQ(memory.readFile(first, buffer, sizeof buffer, error), -1);
    EXPECT_EQ(error, EBADF);
    EXPECT_EQ(memory.openFile("f", error), -1); // cleared
    memory.addFile("g", "");
    // The second handle is still open here, so the one given out again must be the one that was
    // closed.
    EXPECT_EQ(memory.openFile("g", error), first); // the free handle again
    memory.closeFile(first);
    memory.closeFile(second);
}

// The file patterns, the input files and the configuration file of a whole
// run all come from the active disk.
TEST_F(MemoryDiskTest, WholeRunFromMemoryMakesTheJobOfTheSameFiles) {
    const std::string config = "Kwide -c40 -s2\n";
    const std::string first = "int main() {\r\n\treturn 0;\r\n}\r\n";
    const std::string second = std::string(300, 'x') + "\nend\n";
    dir.write("smalltxt.cfg", config);
    memory.addFile(dir.file("smalltxt.cfg"), config);
    for (const auto& [name, bytes] : {std::pair{"a.c", first}, std::pair{"b.c", second}}) {
        dir.write(name, bytes);
        memory.addFile(dir.file(name), bytes);
    }
    auto job = [&](DiskInterface* active) {
        // The second run must not start from state the first one left behind. The disk is chosen
        // after the reset so that the choice stands for the run.
        resetAllState();
        setDisk(active);
        std::vector<std::string> args = {"smalltxt", "-Mps", "-D" + dir.path(), "-Kwide",
                                         dir.file("*.c")};
        // Holds pointers into the strings of args, which must not change from here on. The closing
        // null follows the convention for main and is not counted in the argument count.
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::string bytes;
        captureChannel(&bytes);
        int code = EXIT_CODE_OF(runProgram(static_cast<int>(args.size()), argv.data()));
        // Ends the capture before the local string it writes to goes out of scope.
        captureChannel(nullptr);
        EXPECT_EQ(code, 0);
        return bytes;
    };
    const std::string fromDisk = job(nullptr);
    // Makes sure the reference is a real job with a page in it; otherwise two equally useless
    // results would compare as equal.
    ASSERT_NE(fromDisk.find("%%Pages: 1"), std::string::npos) << fromDisk.substr(0, 400);
    // Gone from the file system, the files are found in memory only.
    for (const char* name : {"smalltxt.cfg", "a.c", "b.c"})
        std::filesystem::remove(dir.file(name));
    EXPECT_EQ(job(&memory), fromDisk);
}

} // namespace
