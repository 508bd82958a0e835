// The output channel on a redirected output: a named file or standard
// output, PCL bytes unchanged, PostScript as text, write errors, and the
// refusal of an output that is one of the inputs.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "base/settings.h"
#include "output/output_channel.h"
#include "output/pcl_device.h"
#include "output/ps_device.h"
#include "platform/console.h"
#include "run/file_list.h"
#include "support/captured_job.h"
#include "support/fake_printer_port.h"
#include "support/fakes.h"
#include "support/run_binary.h"

namespace {

// Puts a descriptor in the place of one of the standard streams for the
// lifetime of the object.
class StreamSwap {
public:
    // The original descriptor is duplicated before dup2 overwrites it, so the destructor has
    // something to put back. The replacement stays the caller's to close, since dup2 only makes
    // another reference to it.
    StreamSwap(int target, int replacement) : target_(target), saved_(dup(target)) {
        // Text that stdio still holds was meant for the old stream. Without the flush it would
        // come out in the replacement later and mix with the job's bytes.
        std::fflush(nullptr);
        dup2(replacement, target_);
    }
    ~StreamSwap() {
        // The same in the other direction: whatever was printed during the swap has to leave
        // before the descriptor points back.
        std::fflush(nullptr);
        dup2(saved_, target_);
        close(saved_);
    }
    // A second object with the same saved_ would restore the stream too early and close the saved
    // descriptor twice.
    StreamSwap(const StreamSwap&) = delete;
    StreamSwap& operator=(const StreamSwap&) = delete;

private:
    int target_;
    int saved_;
};

// Runs in another directory for the lifetime of the object.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& path) {
        // With a null buffer getcwd allocates the result itself, so it is copied into the string
        // and then released with free.
        char* here = getcwd(nullptr, 0);
        saved_ = here;
        free(here);
        EXPECT_EQ(chdir(path.c_str()), 0);
    }
    // The saved path is absolute, so the way back works from whichever directory is current by
    // then.
    ~WorkingDirectory() { EXPECT_EQ(chdir(saved_.c_str()), 0); }

private:
    std::string saved_;
};

std::string allByteValues() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    // The tail adds a lone LF, a CR LF pair and a final 0xff to the 256 values, 260 bytes in all.
    // Three of them are LF, so the text form is 263 bytes long.
    return bytes + "\n\r\n\xff";
}

// What a text-mode file holds for the bytes written.
std::string asText(const std::string& bytes) {
    std::string text;
    for (char c : bytes) {
        // Each LF gets its own CR without a look at the byte before it: "\r\n" becomes "\r\r\n",
        // which is what the channel is expected to store too.
        if (c == '\n') text.push_back('\r');
        text.push_back(c);
    }
    return text;
}

// Takes the length from the string and not from a terminator, so jobs with zero bytes, such as
// allByteValues(), go out whole.
void sendAll(const std::string& bytes) {
    for (char c : bytes) sendByte(c);
}

// The tests set the output name through writableSettings, choose the device with useText and then
// open the job. After a job has ended, resetOutputChannel comes before the next one in the loops
// that run several.
class RedirectedChannel : public ProgramTest {
protected:
    TempDir dir;
    FakePrinterPort port; // must stay untouched
    // The device whose jobs the channel carries.
    const Device* jobDevice = &pclDevice;
    // The override replaces the base class's SetUp, so that one is called explicitly. The port is
    // installed after it, so this fixture's choice is the last one made.
    void SetUp() override {
        ProgramTest::SetUp();
        setPrinterPort(&port);
    }
    int openJob() { return openChannel(channelJobOf(*jobDevice)); }
    // Zero selects PCL and any other value PostScript. It only changes which device the next
    // openJob passes on; a job already open is not touched.
    void useText(int16_t text) { jobDevice = text != 0 ? &postScriptDevice : &pclDevice; }
    // Writes the job through the channel and ends the program; the exit code.
    int writeJob(const std::string& bytes) {
        // A job that could not be opened gives -2, so it cannot be mistaken for a write error,
        // which ends with code 1.
        if (openJob() != 0) return -2;
        // The sending stands inside the macro along with endProgram because a write error can end
        // the program while bytes are still being sent, not only at the close.
        return EXIT_CODE_OF({
            sendAll(bytes);
            endProgram(0);
        });
    }
    // The entry is handed to the file list as a raw pointer; the fixture keeps no copy and does
    // not delete it.
    void addInput(const std::string& name) {
        auto* entry = new FileEntry;
        entry->name = name;
        insertFileEntry(entry);
    }
};

TEST_F(RedirectedChannel, FileGetsPclUnchangedAndPostScriptAsText) {
    // Bigger than the buffer, so line feeds fall on its boundaries too.
    std::string big;
    for (int i = 0; big.size() < 3 * kChannelBufferSize; ++i) big += "line " + std::to_string(i) + "\n";
    // The last job is a full buffer of line feeds. As text it doubles in size, so a buffer that is
    // just filled by the input overflows through the added CRs.
    const std::string jobs[] = {allByteValues(), big, std::string(kChannelBufferSize, '\n')};
    for (int16_t text : {0, 1}) {
        for (const std::string& job : jobs) {
            SCOPED_TRACE(testing::Message() << "text " << text << ", " << job.size() << " bytes");
            resetOutputChannel();
            useText(text);
            writableSettings.outputName = dir.file("job");
            EXPECT_EQ(writeJob(job), 0);
            std::string stored = readFile(settings.outputName);
            // Comparing inside EXPECT_TRUE keeps a failure from printing both jobs in full; the
            // message gives the stored size instead.
            EXPECT_TRUE(stored == (text != 0 ? asText(job) : job)) << stored.size() << " bytes stored";
        }
    }
    EXPECT_EQ(fakeConsole.errors, "");
    // The fake port must show neither an opening nor a status read: a named file takes the whole
    // job by itself.
    EXPECT_EQ(port.openedPort, -99);
    EXPECT_EQ(port.statusReads, 0);
}

// sendBytes and sendNumber store what sendByte stores, byte for byte, in
// both modes: pieces that cross the buffer's end, LF in text mode, numbers
// in and beyond the ready table, padded and not.
TEST_F(RedirectedChannel, RunsAndNumbersStoreWhatSingleBytesStore) {
    std::string big;
    for (int i = 0; big.size() < 3 * kChannelBufferSize; ++i) big += "line " + std::to_string(i) + "\n";
    struct Number {
        long value;
        int width;
        char fill;
        int base;
    };
    // No expected text is listed, because sendNumberSlowly supplies the reference. The rows
    // include numbers wider than their field (-1024 needs five characters in four), numbers that
    // fill it exactly (10000 in five) and short ones that need padding.
    const Number numbers[] = {{0, 0, ' ', 10},      {-1024, 4, ' ', 10}, {-1025, 0, ' ', 10},
                              {9999, 4, ' ', 10},   {10000, 5, ' ', 10}, {-5, 4, '0', 10},
                              {7, 8, ' ', 10},      {7, 9, ' ', 10},     {255, 3, '0', 8},
                              {-32768, 0, ' ', 10}, {42, 0, ' ', 16}};
    for (int16_t text : {0, 1}) {
        // The last size passes the whole text in one call, at least three times what the buffer
        // holds, so sendBytes has to cope with a run longer than its free space.
        for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4093}, big.size()}) {
            SCOPED_TRACE(testing::Message() << "text " << text << ", pieces of " << piece);
            std::string expected;
            // The order matters: "single" runs first and fills expected, against which "runs" is
            // then compared.
            for (const std::string& file : {std::string("single"), std::string("runs")}) {
                resetOutputChannel();
                useText(text);
                writableSettings.outputName = dir.file(file);
                ASSERT_EQ(openJob(), 0);
                EXPECT_EQ(EXIT_CODE_OF({
                              for (std::size_t at = 0; at < big.size(); at += piece) {
                                  // substr stops at the end of the text, so the last piece may be
                                  // shorter than the others.
                                  std::string part = big.substr(at, piece);
                                  if (file == "single")
                                      sendAll(part);
                                  else
                                      sendBytes(part.data(), part.size());
                                  for (const Number& n : numbers) {
                                      // at / piece is the index of the piece. With pieces of 7 the
                                      // numbers follow pieces 0, 97, 194 and so on, that is the
                                      // offsets 0, 679 and 1358. Index 0 always qualifies, so even
                                      // the single big piece is followed by the numbers, and both
                                      // files get them at the same places.
                                      if (at / piece % 97 != 0) break; // now and then
                                      if (file == "single")
                                          sendNumberSlowly(n.value, n.width, n.fill, n.base);
                                      else
                                          sendNumber(n.value, n.width, n.fill, n.base);
                                  }
                              }
                              endProgram(0);
                          }),
                          0);
                if (file == "single")
                    expected = readFile(settings.outputName);
                else
                    EXPECT_TRUE(readFile(settings.outputName) == expected);
            }
        }
    }
    EXPECT_EQ(fakeConsole.errors, "");
}

TEST_F(RedirectedChannel, ExistingFileIsEmptiedFirst) {
    // The old content is far longer than the new. If the file were only overwritten from its
    // start, 997 old bytes would remain after "new".
    writableSettings.outputName = dir.write("job.pcl", std::string(1000, 'o'));
    EXPECT_EQ(writeJob("new"), 0);
    EXPECT_EQ(readFile(settings.outputName), "new");
}

TEST_F(RedirectedChannel, OnlyTheExactNameStdoutMeansStandardOutput) {
    struct Case {
        const char* name;
        int16_t text;
        bool toStandardOutput;
    };
    const Case cases[] = {
        {"stdout", 0, true}, {"stdout", 1, true},  {"Stdout", 0, false},
        {"STDOUT", 1, false}, {"stdout.ps", 1, false}, {"stdout ", 0, false},
    };
    // The literal is split after \x1b because E is a hexadecimal digit and would otherwise be
    // taken into the escape.
    const std::string job = "%!job\n\x1b" "E\xff\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetOutputChannel();
        std::string captured = dir.file("captured");
        // All cases share this capture file, so O_TRUNC drops what the case before left in it.
        int fd = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        writableSettings.outputName = c.name;
        useText(c.text);
        int code;
        {
            // The names in the table are relative. Running in the temporary directory makes
            // "Stdout" or "stdout.ps" appear there, where the checks look for them.
            WorkingDirectory inDir(dir.path());
            // The swap ends with the block, before the checks, since a failure message from the
            // test framework goes to standard output as well.
            StreamSwap swap(1, fd);
            code = writeJob(job);
        }
        close(fd);
        EXPECT_EQ(code, 0);
        std::string expected = c.text != 0 ? asText(job) : job;
        std::string named = dir.file(c.name);
        EXPECT_EQ(readFile(captured), c.toStandardOutput ? expected : "");
        if (c.toStandardOutput) {
            // For the exact name no file called "stdout" may appear beside the capture.
            EXPECT_NE(access(named.c_str(), F_OK), 0);
        } else {
            EXPECT_EQ(readFile(named), expected);
        }
        // Removes the named file before the next case. For standard output there is none, and the
        // failing unlink does no harm.
        unlink(named.c_str());
    }
}

TEST_F(RedirectedChannel, UnopenableOutputIsReportedWithResultOne) {
    // Verbosity 0 silences the message only; the result is 1 either way.
    for (int16_t verbosity : {1, 0}) {
        SCOPED_TRACE(verbosity);
        fakeConsole.errors.clear();
        writableSettings.verbosity = verbosity;
        writableSettings.outputName = dir.file("no/such/dir/job.pcl");
        EXPECT_EQ(openJob(), 1);
        EXPECT_EQ(fakeConsole.errors,
                  verbosity != 0 ? "redirection: open failed for " + settings.outputName +
                                     ": No such file or directory\n"
                               : "");
    }
    EXPECT_EQ(port.openedPort, -99);
}

TEST_F(RedirectedChannel, FullDiskIsAWriteErrorWithCodeOne) {
    // Small jobs fail when the output is flushed at the end, big ones while
    // they are written; either way the message comes once.
    for (std::size_t size : {std::size_t{3}, 5 * kChannelBufferSize}) {
        for (int16_t verbosity : {1, 0}) {
            SCOPED_TRACE(testing::Message() << size << " bytes, verbosity " << verbosity);
            resetOutputChannel();
            fakeConsole.errors.clear();
            writableSettings.verbosity = verbosity;
            // This device can be opened normally, but each write to it fails with ENOSPC, so the
            // error shows up only when bytes leave the buffer.
            writableSettings.outputName = "/dev/full";
            EXPECT_EQ(writeJob(std::string(size, 'x')), 1);
            EXPECT_EQ(fakeConsole.errors,
                      verbosity != 0
                          ? "write error for redirected output /dev/full: No space left on device\n"
                          : "");
        }
    }
}

TEST_F(RedirectedChannel, ClosedPipeIsAWriteErrorNotASignal) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // With no reader left, a write raises SIGPIPE, which by default kills the process. Reaching
    // the checks below therefore already shows that the signal did not.
    close(ends[0]);
    writableSettings.outputName = "stdout";
    int code;
    {
        StreamSwap swap(1, ends[1]);
        code = writeJob("job");
    }
    close(ends[1]);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(fakeConsole.errors, "write error for standard output: Broken pipe\n");
}

TEST_F(RedirectedChannel, JobFileOfAFailedRunIsRemovedOthersAreKept) {
    std::string target = dir.file("target.pcl");
    // The link dangles at first; opening the output through it creates target.pcl.
    ASSERT_EQ(symlink(target.c_str(), dir.file("link.pcl").c_str()), 0);
    struct Case {
        const char* output;
        int code;      // how the run ends
        bool complete; // the job was made to its end
        bool kept;
    } cases[] = {
        {"job.pcl", 0, true, true},
        {"job.pcl", 0, false, true}, // stopped at a prompt: the user's choice
        {"job.pcl", 1, false, false},
        {"link.pcl", 1, false, true}, // a link the user made is left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.output << " ending with " << c.code);
        resetOutputChannel();
        writableSettings.outputName = dir.file(c.output);
        ASSERT_EQ(openJob(), 0);
        sendAll("job");
        if (c.complete) markJobComplete();
        EXPECT_EQ(EXIT_CODE_OF(endProgram(c.code)), c.code);
        // access follows links, so for link.pcl this holds only if both the link and its target
        // still exist.
        EXPECT_EQ(access(settings.outputName.c_str(), F_OK) == 0, c.kept);
        unlink(settings.outputName.c_str());
    }
    // A device is never removed.
    writableSettings.outputName = "/dev/null";
    ASSERT_EQ(openJob(), 0);
    // The run ends as the case whose file was removed does, with code 1 and the job not marked
    // complete.
    EXPECT_EQ(EXIT_CODE_OF(endProgram(1)), 1);
    EXPECT_EQ(access("/dev/null", F_OK), 0);
}

// A file size limit makes a write to a regular file fail (EFBIG) without
// a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // The default action of SIGXFSZ would kill the process. It has to be ignored before the
        // limit is lowered, so that a write returns EFBIG instead.
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit changes. The hard limit is copied as it is, so the destructor may
        // raise the soft one again without privileges.
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the handler returns, so there is no moment with a low limit
        // and a deadly signal.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }
    // A copy would lift the limit at its own end, while the first object still relies on it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

TEST_F(RedirectedChannel, FileThatCannotBeWrittenWholeIsNamedAndRemoved) {
    writableSettings.outputName = dir.file("job.ps");
    useText(1);
    int code;
    {
        // The limit applies to every regular file the process writes, so it is kept to this block
        // and gone before the checks report anything.
        FileSizeLimit limit(1000);
        code = writeJob(std::string(3 * kChannelBufferSize, 'x'));
    }
    EXPECT_EQ(code, 1);
    EXPECT_EQ(fakeConsole.errors,
              "write error for redirected output " + settings.outputName + ": File too large\n");
    // Some bytes may have been stored before the limit was hit; the partial file must not be left
    // behind for a job.
    EXPECT_NE(access(settings.outputName.c_str(), F_OK), 0);
}

TEST_F(RedirectedChannel, PclJobIsNotWrittenToATerminalPostScriptIs) {
    // A pseudo-terminal stands in for the screen. O_NOCTTY keeps it from becoming the controlling
    // terminal of the test, and its other end can be opened only after grantpt and unlockpt.
    int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    int screen = open(ptsname(terminal), O_RDWR | O_NOCTTY);
    ASSERT_GE(screen, 0);
    writableSettings.outputName = "stdout";
    int pcl, ps;
    {
        StreamSwap swap(1, screen);
        // The refused PCL job leaves the channel unopened, so the PostScript job can be opened
        // right after it without a reset.
        pcl = openJob();
        useText(1);
        ps = openJob();
    }
    // The PostScript job was opened but never ended, so the channel is reset here before later
    // code uses it.
    resetOutputChannel();
    close(screen);
    close(terminal);
    EXPECT_EQ(pcl, 1);
    EXPECT_EQ(ps, 0);
    EXPECT_EQ(fakeConsole.errors,
              "not writing a PCL job to a terminal: redirect it, or use -PFILE or -P@QUEUE\n");
}

TEST_F(RedirectedChannel, OutputThatIsAnInputFileIsRefusedAndLeftIntact) {
    std::string input = dir.write("in.txt", "precious\n");
    std::string other = dir.write("other.txt", "other\n");
    // The hard and the symbolic link are other names for the same file. Comparing names would miss
    // both, so the check has to go by the identity of the file.
    ASSERT_EQ(link(input.c_str(), dir.file("hard.txt").c_str()), 0);
    ASSERT_EQ(symlink(input.c_str(), dir.file("soft.txt").c_str()), 0);
    // Two entries are listed so that a match with either one must be found, not just with the
    // first.
    addInput(other);
    addInput(input);
    for (const char* name : {"in.txt", "hard.txt", "soft.txt", "./in.txt", "other.txt"}) {
        SCOPED_TRACE(name);
        fakeConsole.errors.clear();
        writableSettings.outputName = dir.file(name);
        EXPECT_EQ(openJob(), 1);
        EXPECT_EQ(fakeConsole.errors, "redirection: " + settings.outputName + " is an input file\n");
    }
    // Opening an output empties it, so intact contents show that the refusal comes before the file
    // is opened for writing.
    EXPECT_EQ(readFile(input), "precious\n");
    EXPECT_EQ(readFile(other), "other\n");
    // Any other file is fine.
    writableSettings.outputName = dir.file("job.pcl");
    EXPECT_EQ(writeJob("job"), 0);
    EXPECT_EQ(readFile(dir.file("job.pcl")), "job");
}

TEST_F(RedirectedChannel, OutputThatIsTheStandardInputIsRefused) {
    std::string input = dir.write("in.txt", "precious\n");
    int in = open(input.c_str(), O_RDONLY);
    // A descriptor of its own, opened for appending as the shell does for >>. It shares only the
    // file with the input, not the descriptor or its position.
    int appended = open(input.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(in, 0);
    ASSERT_GE(appended, 0);
    int fileResult, stdoutResult;
    {
        // Standard input stays swapped for both attempts, while standard output is swapped only
        // for the second. The two are undone in reverse order at the end of the block.
        StreamSwap swapIn(0, in);
        writableSettings.outputName = input;
        fileResult = openJob();
        StreamSwap swapOut(1, appended); // smalltxt -Pstdout < in.txt >> in.txt
        writableSettings.outputName = "stdout";
        stdoutResult = openJob();
    }
    close(in);
    close(appended);
    EXPECT_EQ(fileResult, 1);
    EXPECT_EQ(stdoutResult, 1);
    EXPECT_EQ(fakeConsole.errors, "redirection: " + input +
                                      " is an input file\nredirection: stdout is an input file\n");
    EXPECT_EQ(readFile(input), "precious\n");
}

TEST_F(RedirectedChannel, DevicesShareNoFileWithTheInput) {
    // Standard input and output on one terminal or /dev/null is no conflict.
    int null = open("/dev/null", O_RDWR);
    ASSERT_GE(null, 0);
    int code;
    {
        StreamSwap swapIn(0, null);
        writableSettings.outputName = "/dev/null";
        code = writeJob("job");
    }
    close(null);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fakeConsole.errors, "");
}

TEST_F(RedirectedChannel, CaptureTakesBytesUnchangedAndOpensNothing) {
    CapturedJob sink;
    sink.start();
    // In a file this device's line feeds would gain a CR each; the capture must show them without.
    useText(1);
    writableSettings.outputName = dir.file("never");
    EXPECT_EQ(openJob(), 0);
    std::string text(100000, 'a');
    text += "\n\r\n";
    sendString(text.c_str());
    sendString("");
    // Zero can be sent only as a single byte, because sendString takes a C string that ends there.
    // The expected tail is built with an explicit length for the same reason.
    sendByte(0);
    sendByte(255);
    EXPECT_EQ(sink, text + std::string("\0\xff", 2));
    EXPECT_NE(access(settings.outputName.c_str(), F_OK), 0);
    captureChannel(nullptr);
}

// A capture takes the buffer and its inline path as a file does: bytes
// wait there until a flush, the end of the capture or the channel's close.
TEST_F(RedirectedChannel, CaptureGoesThroughTheBufferAsAFileDoes) {
    std::string bytes;
    captureChannel(&bytes);
    // There must be free room between next and limit, or a single byte could not be stored
    // directly in the buffer.
    EXPECT_GT(outputChannel.limit, outputChannel.next);
    sendByte('a');
    sendString("bc\n");
    sendNumber(42, 4);
    EXPECT_EQ(bytes, "");
    flushChannel();
    EXPECT_EQ(bytes, "abc\n  42");
    sendByte('d');
    // Closing the channel delivers the waiting "d" but does not end the capture: the "e" sent
    // afterwards still arrives, once captureChannel(nullptr) flushes it.
    EXPECT_EQ(closeChannel(0), 0);
    EXPECT_EQ(bytes, "abc\n  42d");
    sendByte('e');
    captureChannel(nullptr);
    EXPECT_EQ(bytes, "abc\n  42de");
    // What a given-up job still held never arrives.
    captureChannel(&bytes);
    sendByte('f');
    // Ending a capture normally delivers what is waiting, as with the "e" above. Abandoning the
    // job first empties the buffer, so the "f" is lost and the text stays as it was.
    abandonJob();
    captureChannel(nullptr);
    EXPECT_EQ(bytes, "abc\n  42de");
}

// A capture with a size fails as a full disk does once a block would pass
// it, while the job is written or when its end is flushed: the bytes up to
// the last whole block are kept, the job ends with code one and the message.
TEST_F(RedirectedChannel, CaptureOfLimitedSizeFailsAsAFullDisk) {
    const std::size_t block = kChannelBufferSize;
    struct Case {
        std::size_t size, most, kept;
    };
    // In the first case two blocks fit and the third would pass the limit, so two are kept. In the
    // second the three bytes leave as one block at the end; three exceed two, so none is kept, not
    // even the two that would fit.
    for (const Case& c : {Case{5 * block, 2 * block, 2 * block}, Case{3, 2, 0}}) {
        SCOPED_TRACE(c.size);
        resetOutputChannel();
        fakeConsole.errors.clear();
        std::string bytes;
        captureChannel(&bytes, c.most);
        // No file of this name is opened while a capture is active; the name appears only in the
        // message.
        writableSettings.outputName = "job.pcl";
        EXPECT_EQ(writeJob(std::string(c.size, 'x')), 1);
        EXPECT_EQ(bytes, std::string(c.kept, 'x'));
        EXPECT_EQ(fakeConsole.errors,
                  "write error for redirected output job.pcl: No space left on device\n");
        // The string is local to this round, so the channel has to let go of it before it is
        // destroyed.
        captureChannel(nullptr);
    }
}

TEST_F(RedirectedChannel, NumbersArePaddedOnTheLeftAndNeverCut) {
    struct Case {
        long value;
        int width;
        char fill;
        int base;
        const char* text;
    };
    // The width is a minimum: 93 in four columns gets two blanks, 123456 keeps all six digits. The
    // smallest long has no positive counterpart, so it cannot simply be negated; in base 2 it
    // needs a sign and 64 digits, the longest text a 64-bit long can give.
    const Case cases[] = {
        {0, 0, ' ', 10, "0"},
        {-32768, 0, ' ', 10, "-32768"},
        {3168, 4, ' ', 10, "3168"},
        {93, 4, ' ', 10, "  93"},
        {-5, 5, ' ', 10, "   -5"},
        {123456, 4, ' ', 10, "123456"}, // wider than its field
        {7, 3, '0', 8, "007"},
        {255, 3, '0', 8, "377"},
        {-1234567890123456789, 0, ' ', 10, "-1234567890123456789"},
        {-9223372036854775807 - 1, 0, ' ', 2,
         "-1000000000000000000000000000000000000000000000000000000000000000"},
        {35, 2, '.', 36, ".z"},
    };
    CapturedJob sink;
    sink.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sink.clear();
        sendNumber(c.value, c.width, c.fill, c.base);
        EXPECT_EQ(sink, c.text);
    }
    captureChannel(nullptr);
}

// The same failures in a process of their own, ended by the real exit: the
// exit status and the error stream as a caller sees them.
class RedirectedChannelDeathTest : public ProgramTest {
protected:
    // Runs in the child process of EXPECT_EXIT, so dropping the fake console and terminator here
    // leaves those of the parent in place. Status 2 marks a failed open and differs from the 1
    // that the tests expect.
    [[noreturn]] static void runJob(const char* outputName) {
        setConsole(nullptr);
        setTerminator(nullptr);
        writableSettings.outputName = outputName;
        if (openChannel(channelJobOf(pclDevice)) != 0) _exit(2);
        sendString("job\n");
        endProgram(0);
    }
};

TEST_F(RedirectedChannelDeathTest, FullDiskEndsTheProcessWithCodeOne) {
    // The anchors make the pattern cover the whole error stream: the message must appear exactly
    // once with nothing around it.
    EXPECT_EXIT(runJob("/dev/full"), testing::ExitedWithCode(1),
                "^write error for redirected output /dev/full: No space left on device\n$");
}

TEST_F(RedirectedChannelDeathTest, ClosedPipeEndsTheProcessWithCodeOneNotBySignal) {
    // The child inherits the signal dispositions of the test process. Setting SIGPIPE back to its
    // default first makes sure that the channel itself, and not an inherited setting, keeps the
    // signal from ending the process. Status 3 marks a failed pipe call.
    EXPECT_EXIT(
        {
            std::signal(SIGPIPE, SIG_DFL);
            int ends[2];
            if (pipe(ends) != 0) _exit(3);
            close(ends[0]);
            dup2(ends[1], 1);
            runJob("stdout");
        },
        testing::ExitedWithCode(1), "^write error for standard output: Broken pipe\n$");
}

} // namespace
