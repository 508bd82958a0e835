#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "base/settings.h"
#include "layout/sheet_sequencing.h"
#include "output/device.h"
#include "output/output_channel.h"
#include "output/pcl_device.h"
#include "output/ps_device.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/memory_disk.h"
#include "platform/text_file.h"
#include "run/file_list.h"
#include "run/layer_hooks.h"
#include "text/line_reader.h"

namespace fuzz {
namespace {

// Messages and direct output are dropped: only the bytes of a job count.
class SilentConsole final : public Console {
  public:
    void writeError(std::string_view) override {}
    void writeDirect(char) override {}
    bool directIsTerminal() override { return false; }
    bool errorIsTerminal() override { return false; }
};

// Never a key waiting (no abort, no busy prompt); a prompt that waits gets
// a blank, so the even pass of a two-sided job runs too.
class SteadyKeyboard final : public Keyboard {
  public:
    bool keyWaiting() override { return false; }
    int readKey() override { return ' '; }
    void restore() override {}
};

class FixedClock final : public Clock {
  public:
    // The same moment on every call, so a date taken from this clock cannot differ when an input
    // is replayed.
    std::time_t calendarTime() override { return 662688000; }
    long timeOfDay() override { return 0; }
};

SilentConsole silentConsole;
SteadyKeyboard steadyKeyboard;
FixedClock fixedClock;
MemoryDisk memoryDisk;

void installOnce() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    setConsole(&silentConsole);
    setKeyboard(&steadyKeyboard);
    setClock(&fixedClock);
    setDisk(&memoryDisk);
    setTerminator(throwProgramEnded);
    installLayerHooks();
    ::unsetenv("SMALLTXT");
    // A job for a print queue asks the spooler which format the queue
    // takes; no spooler client is found here, so an input costs no process
    // and no scheduler of the machine is asked.
    ::setenv("PATH", "/nonexistent", 1);
}

} // namespace

void startInput() {
    installOnce();
    memoryDisk.clear();
    freeFileList();
    closeInputStream();
    writableSettings = PrintSettings{};
    inputFiles = InputFiles{};
    reading = ReaderRun{};
    sheets = SheetRun{};
    resetLineReader();
    useGeneralReaderOnly(false);
    resetStandardInputFile();
    resetOutputChannel();
    useDevice(pclDevice);
    pcl::assumeFont(0);
    pcl::forgetCursor(pcl::CursorAxes::both);
    ps::assumeFont(0);
    ps::assumePagesEnded(0);
    installExitHandler(nullptr);
    setDirectOutput(DirectOutput::StandardOutput);
}

void writeFile(const std::string& path, std::string bytes) {
    installOnce();
    memoryDisk.addFile(path, std::move(bytes));
}

// The result is never empty: "a,,b" split at a comma gives "a", "", "b", "a," gives "a", "", and
// empty data gives one empty piece, so callers may use the first or last piece unchecked.
std::vector<std::string> split(std::string_view data, char separator) {
    std::vector<std::string> pieces;
    for (;;) {
        std::size_t end = data.find(separator);
        pieces.emplace_back(data.substr(0, end));
        if (end == std::string_view::npos) return pieces;
        data.remove_prefix(end + 1);
    }
}

void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz finding: %s%s%s\n", what, detail.empty() ? "" : ": ",
                 detail.c_str());
    // abort skips atexit handlers, so the scratch directory stays on disk after a finding.
    std::abort();
}

} // namespace fuzz
