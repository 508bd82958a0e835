// The input layer: the text conventions (CR LF, a last Ctrl-Z) across block
// boundaries, binary mode, and what errors look like.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/text_file.h"
#include "support/input_source.h"

using namespace std::string_literals;

namespace {

constexpr std::size_t kBlock = kInputBufferSize;

// Everything the layer delivers, up to its end.
std::string drain(InputFile& file) {
    std::string bytes;
    for (int b = readInputByte(file); b >= 0; b = readInputByte(file))
        bytes += static_cast<char>(b);
    return bytes;
}

// The text conventions, written plainly: a Ctrl-Z that is the last byte is
// left out, and so is every CR directly followed by LF.
std::string textView(const std::string& raw) {
    std::string data = raw;
    if (!data.empty() && data.back() == '\x1a') data.pop_back();
    std::string out;
    for (std::size_t i = 0; i < data.size(); ++i)
        if (!(data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n')) out += data[i];
    return out;
}

class TextFileTest : public ProgramTest {
  protected:
    TempDir dir;
    std::string read(const std::string& bytes, bool binary) {
        std::string path = dir.write("in", bytes);
        InputFile* file = openInputFile(path.c_str(), binary);
        EXPECT_NE(file, nullptr);
        if (file == nullptr) return "<not opened>";
        std::string got = drain(*file);
        EXPECT_EQ(readInputByte(*file), -1); // the end stays the end
        closeInputFile(file);
        return got;
    }
};

struct LayerCase {
    const char* name;
    std::string raw;
    std::string text; // what text mode delivers
};

TEST_F(TextFileTest, TextModeAppliesTheConventionsAcrossBlocks) {
    const std::string a1 = std::string(kBlock - 1, 'a');
    const std::string a2 = std::string(kBlock - 2, 'a');
    const LayerCase cases[] = {
        {"CRLFBecomesLF", "x\r\ny\r\n", "x\ny\n"},
        {"LoneCRStays", "a\rb\r", "a\rb\r"},
        {"CRCRLF", "x\r\r\n", "x\r\n"},
        {"NulDelivered", "a\0b"s, "a\0b"s},
        {"CtrlZInTheMiddleIsData",
         "ab\x1a"
         "cd\r\n",
         "ab\x1a"
         "cd\n"},
        {"LastCtrlZIsDropped", "ab\r\n\x1a", "ab\n"},
        {"OnlyTheLastOfTwoCtrlZ", "ab\x1a\x1a", "ab\x1a"},
        {"CtrlZAloneIsAnEmptyFile", "\x1a", ""},
        {"CRBeforeLastCtrlZStays", "a\r\x1a", "a\r"},
        {"CRBeforeCtrlZStays", "a\r\x1a\n", "a\r\x1a\n"},
        {"EmptyFile", "", ""},
        {"CRLFSplitByTheBlock", a1 + "\r\nb", a1 + "\nb"},
        {"LoneCRAtTheBlockEnd", a1 + "\rb", a1 + "\rb"},
        {"CRAtTheBlockEndIsTheLastByte", a1 + "\r", a1 + "\r"},
        {"CRCRLFSplitAfterFirstCR", a1 + "\r\r\n", a1 + "\r\n"},
        {"CRCRLFSplitAfterSecondCR", a2 + "\r\r\n", a2 + "\r\n"},
        {"CtrlZAfterHeldCR",
         a1 + "\r\x1a"
              "b",
         a1 + "\r\x1a"
              "b"},
        {"CtrlZAtTheBlockEndIsTheLastByte", a1 + "\x1a", a1},
        {"CtrlZAtTheBlockEndBeforeMore", a1 + "\x1a" + "b", a1 + "\x1a" + "b"},
        {"LastCtrlZInSecondBlock", std::string(kBlock, 'a') + "\x1a", std::string(kBlock, 'a')},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.raw, false), c.text);
        EXPECT_EQ(read(c.raw, true), c.raw);
    }
}

// A configuration file keeps the whole DOS rule: its data end at the first
// Ctrl-Z, also one in a later block.
TEST_F(TextFileTest, ConfigurationFileEndsAtTheFirstCtrlZ) {
    for (const std::string& before : {std::string("ab\r\n"), std::string(kBlock + 3, 'a')}) {
        SCOPED_TRACE(before.size());
        std::string path = dir.write("cfg", before + "\x1a" + "cd\n");
        InputFile* file = openConfigurationFile(path.c_str());
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(drain(*file), textView(before));
        closeInputFile(file);
    }
}

TEST_F(TextFileTest, RandomDataMatchesThePlainRules) {
    std::mt19937 random(7);
    const char alphabet[] = {'a', '\r', '\n', '\0', '\r', 'b'};
    std::string raw(5 * kBlock + 123, 'a');
    for (char& c : raw)
        c = alphabet[random() % sizeof alphabet];
    raw[raw.size() - 50] = '\x1a';
    raw[kBlock - 1] = '\x1a';
    raw.back() = '\x1a';
    EXPECT_EQ(read(raw, false), textView(raw));
    EXPECT_EQ(read(raw, true), raw);
}

TEST_F(TextFileTest, PairSplitBetweenTwoReadsOfAPipe) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string path = "/dev/fd/" + std::to_string(fds[0]);
    InputFile* file = openInputFile(path.c_str(), false);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(writeAll(fds[1], "x\r", 2));
    EXPECT_EQ(readInputByte(*file), 'x'); // the CR waits for its next byte
    ASSERT_TRUE(writeAll(fds[1], "\ny\r", 3));
    close(fds[1]);
    EXPECT_EQ(drain(*file), "\ny\r");
    closeInputFile(file);
    close(fds[0]);
}

TEST_F(TextFileTest, ReadErrorEndsTheDataAndIsKept) {
    // A directory opens but cannot be read; nor can this process's memory
    // at address 0.
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {{dir.path(), "Is a directory"}, {"/proc/self/mem", "Input/output error"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        InputFile* file = openInputFile(c.path.c_str(), true);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(readInputByte(*file), -1);
        EXPECT_EQ(readInputByte(*file), -1);
        EXPECT_NE(file->readError, 0);
        EXPECT_STREQ(readErrorText(*file), c.reason);
        closeInputFile(file);
    }
    // The end of a readable file is no error.
    InputFile* file = openInputFile(dir.write("empty", "").c_str(), false);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readInputByte(*file), -1);
    EXPECT_EQ(file->readError, 0);
    closeInputFile(file);
}

TEST_F(TextFileTest, MissingFileIsNotOpened) {
    EXPECT_EQ(openInputFile(dir.file("none").c_str(), false), nullptr);
}

TEST_F(TextFileTest, StandardInputFollowsItsMode) {
    const std::string raw = "a\r\nb\x1a";
    std::string path = dir.write("in", raw);
    const int savedFd = standardInputFile.fd;
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        resetStandardInputFile();
        int fd = open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        standardInputFile.fd = fd;
        setStandardInputMode(binary);
        EXPECT_EQ(drain(standardInputFile), binary ? raw : "a\nb");
        closeInputFile(&standardInputFile); // leaves the standard input open
        EXPECT_GE(fcntl(fd, F_GETFD), 0);
        close(fd);
    }
    standardInputFile.fd = savedFd;
}

// A standard input shared with a non-blocking terminal or pipe reports
// "nothing yet" between writes; that is not the end of its data.
TEST_F(TextFileTest, NonBlockingInputWaitsForMoreData) {
    PipeSource source([](int fd) {
        writeAll(fd, "ab", 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        writeAll(fd, "c\n", 2);
    });
    fcntl(source.readFd(), F_SETFL, fcntl(source.readFd(), F_GETFL) | O_NONBLOCK);
    const int savedFd = standardInputFile.fd;
    standardInputFile.fd = source.readFd();
    EXPECT_EQ(drain(standardInputFile), "abc\n");
    standardInputFile.fd = savedFd;
}

} // namespace
