// The device printer port: the status register conversion, and opening and
// writing a stand-in device.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/printer_port.h"
#include "support/run_binary.h"

namespace {

TEST(PrinterPortStatus, InvertsErrorAndAcknowledgeAndDropsTheLowBits) {
    const std::pair<int, int> cases[] = {
        // A ready printer's register: not busy, acknowledge high, selected, no error.
        {0xD8, 0x90},
        {0x58, 0x10}, // busy
        {0x50, 0x18}, // error line low: I/O error
        {0x78, 0x30}, // paper out
        {0xC8, 0x80}, // not selected
        {0x07, 0x48}, // low bits never count
        {0x00, 0x48},
        {0xFF, 0xB0},
    };
    for (auto [raw, status] : cases) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(statusFromRegister(raw), status);
    }
}

TEST(DevicePrinterPort, PortThatCannotBeOpenedNamesTheDeviceAndTheSystemReason) {
    TempDir dir;
    auto port = makeDevicePrinterPort(dir.file("lp"));
    std::string reason;
    EXPECT_FALSE(port->open(0, reason));
    EXPECT_EQ(reason, dir.file("lp0") + ": No such file or directory");
    reason.clear();
    EXPECT_FALSE(port->open(-1, reason)); // a negative port names no device
    EXPECT_EQ(reason, dir.file("lp-1") + ": No such file or directory");
    // Before a successful open the port reports an unreadable status.
    EXPECT_EQ(port->status(), 0x18);
}

TEST(DevicePrinterPort, MissingParallelDeviceFallsBackToTheUsbOne) {
    TempDir dir;
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("usb")));
    dir.write("usb/lp1", "");
    dir.write("lp2", "");
    auto port = makeDevicePrinterPort(dir.file("lp"), dir.file("usb/lp"));
    std::string reason;
    ASSERT_TRUE(port->open(1, reason)) << reason;
    port->print('U');
    EXPECT_EQ(readFile(dir.file("usb/lp1")), "U");
    // Where the parallel device exists it is the port.
    dir.write("usb/lp2", "");
    ASSERT_TRUE(port->open(2, reason)) << reason;
    port->print('P');
    EXPECT_EQ(readFile(dir.file("lp2")), "P");
    EXPECT_EQ(readFile(dir.file("usb/lp2")), "");
    // Neither there: the message names both.
    EXPECT_FALSE(port->open(0, reason));
    EXPECT_EQ(reason, dir.file("lp0") + ": No such file or directory; " + dir.file("usb/lp0") +
                          ": No such file or directory");
}

TEST(DevicePrinterPort, ParallelDeviceThatExistsButRefusesIsTheAnswer) {
    TempDir dir;
    // Something that exists and cannot be opened for writing, even by root.
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("lp0")));
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("usb")));
    dir.write("usb/lp0", "");
    auto port = makeDevicePrinterPort(dir.file("lp"), dir.file("usb/lp"));
    std::string reason;
    EXPECT_FALSE(port->open(0, reason));
    EXPECT_EQ(reason, dir.file("lp0") + ": Is a directory");
}

TEST(DevicePrinterPort, PrintWritesTheByteAndAddsTimeOutWhenTheWriteFails) {
    TempDir dir;
    dir.write("lp0", "");
    ASSERT_EQ(symlink("/dev/full", dir.file("lp1").c_str()), 0);
    auto port = makeDevicePrinterPort(dir.file("lp"));
    std::string reason;
    ASSERT_TRUE(port->open(0, reason)) << reason;
    // A file has no status register: an I/O error alone.
    EXPECT_EQ(port->status(), 0x18);
    EXPECT_EQ(port->print('A'), 0x18);
    EXPECT_EQ(port->print(0xFF), 0x18);
    EXPECT_EQ(readFile(dir.file("lp0")), "A\xff");
    ASSERT_TRUE(port->open(1, reason)) << reason;
    EXPECT_EQ(port->print('A'), 0x19);
}

} // namespace
