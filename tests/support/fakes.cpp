/*
 * Brings the program's module state to one known start and plays scripted keys to the code under
 * test. The fixture resets before a test, so nothing leaks in, and again after it, so nothing
 * leaks out. Its fakes go in after the first reset and are removed after the second, which
 * therefore still runs with them in place.
 */
#include "support/fakes.h"

#include "base/program_exit.h"
#include "base/settings.h"
#include "layout/sheet_sequencing.h"
#include "output/output_channel.h"
#include "output/pcl_device.h"
#include "output/ps_device.h"
#include "platform/console.h"
#include "platform/disk_interface.h"
#include "platform/printer_port.h"
#include "platform/stop_signals.h"
#include "platform/text_file.h"
#include "run/file_list.h"
#include "run/layer_hooks.h"
#include "run/option_parser.h"
#include "run/option_sources.h"
#include "support/recording_device.h"
#include "text/line_reader.h"

bool FakeKeyboard::keyWaiting() {
    ++polls;
    if (keys.empty()) return false;
    // With a key scripted and pollsBeforeKey at 2, the answers are false, false, true. Polls
    // without a key do not count down.
    if (pollsBeforeKey > 0) {
        --pollsBeforeKey;
        return false;
    }
    return true;
}

int FakeKeyboard::readKey() {
    ++reads;
    if (keys.empty()) {
        ADD_FAILURE() << "a key was read but none was scripted";
        // The throw leaves a loop that would otherwise go on asking for keys.
        throw ProgramEnded{99};
    }
    int key = keys.front();
    keys.pop_front();
    return key;
}

void resetAllState() {
    freeFileList();
    closeInputStream();
    writableSettings = PrintSettings{};
    inputFiles = InputFiles{};
    reading = ReaderRun{};
    sheets = SheetRun{};
    // Must follow the settings reset above, which would put the default path back.
    writableSettings.papersizePath = "/nonexistent/papersize";
    resetLineReader();
    useGeneralReaderOnly(false);
    resetStandardInputFile();
    resetOutputChannel();
    recordedCalls.clear();
    useDevice(pclDevice);
    pcl::assumeFont(0);
    pcl::forgetCursor(pcl::CursorAxes::both);
    ps::assumeFont(0);
    ps::assumePagesEnded(0);
    installExitHandler(nullptr);
    setDirectOutput(DirectOutput::StandardOutput);
    setSystemConfigFile(nullptr);
    forgetStopSignal();
    forgetIgnoredOptions();
    setDisk(nullptr);
}

void ProgramTest::SetUp() {
    resetAllState();
    installLayerHooks();
    setConsole(&fakeConsole);
    setKeyboard(&fakeKeyboard);
    setClock(&fakeClock);
    setTerminator(throwProgramEnded);
}

void ProgramTest::TearDown() {
    resetAllState();
    setConsole(nullptr);
    setKeyboard(nullptr);
    setClock(nullptr);
    setPrinterPort(nullptr);
    setTerminator(nullptr);
}
