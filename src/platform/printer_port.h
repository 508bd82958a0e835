// A parallel printer port: read its status byte, print one byte.
//
// The status byte has the meanings of the PC printer service: 0x01 time-out,
// 0x08 I/O error, 0x10 selected, 0x20 out of paper, 0x80 not busy.
// State: the active PrinterPort (/dev/lp<n> unless a test installs a fake).
// Callers: the output channel only.
#pragma once

#include <string>

class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // Opens port n (0-based); false with the system's reason when it cannot.
    virtual bool open(int port, std::string& reason) = 0;
    // The current status byte.
    virtual int status() = 0;
    // Prints one byte and returns a fresh status byte.
    virtual int print(unsigned char byte) = 0;
};

PrinterPort& printerPort();
// Installs a replacement (tests); nullptr restores the device port.
void setPrinterPort(PrinterPort* replacement);
