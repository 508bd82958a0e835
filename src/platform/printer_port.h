// A parallel printer port: read its status byte, print one byte.
//
// The status byte has the meanings of the PC printer service (the bits
// below). State: the active PrinterPort (/dev/lp<n> unless a test installs a
// fake). Callers: the output channel only.
#pragma once

#include <memory>
#include <string>

// The bits of the status byte.
constexpr int kStatusTimeOut = 0x01;
constexpr int kStatusIoError = 0x08;
constexpr int kStatusSelected = 0x10;
constexpr int kStatusOutOfPaper = 0x20;
constexpr int kStatusNotBusy = 0x80;
// The problems: the printer is "ready" when it is selected and none of them
// is set; busy or not.
constexpr int kStatusProblems = kStatusTimeOut | kStatusIoError | kStatusOutOfPaper;

class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // Opens port n (0-based); false when it cannot, with the devices tried
    // and the system's reason for each.
    virtual bool open(int port, std::string& reason) = 0;
    // The current status byte.
    virtual int status() = 0;
    // Prints one byte and returns a fresh status byte.
    virtual int print(unsigned char byte) = 0;
};

PrinterPort& printerPort();
// Installs a replacement (tests); nullptr restores the device port.
void setPrinterPort(PrinterPort* replacement);

// The status byte from the port's status register: the register's error
// (0x08) and acknowledge (0x40) lines are active low, and its three low
// bits are not status.
constexpr int statusFromRegister(int raw) { return (raw ^ 0x48) & 0xF8; }

// A device port on `<devicePrefix><n>`, and where that device does not
// exist on `<fallbackPrefix><n>` ("/dev/lp" and "/dev/usb/lp" for the real
// ones; an empty fallback tries none); tests open stand-in devices this way.
std::unique_ptr<PrinterPort> makeDevicePrinterPort(const std::string& devicePrefix,
                                                   const std::string& fallbackPrefix = "");
