// A scripted printer port: status reads follow a script of (status, times)
// steps, prints record their byte and answer from a script of their own.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "platform/printer_port.h"

constexpr int kPrinterReady = kStatusSelected | kStatusNotBusy;
constexpr int kPrinterBusy = kStatusSelected;

class FakePrinterPort final : public PrinterPort {
public:
    // Status reads: each step answers `times` reads; then `idleStatus`.
    std::deque<std::pair<int, long>> script;
    int idleStatus = kPrinterReady;
    // When set, it answers every status read instead of the script.
    std::function<int()> statusSource;
    // Print results, one per print; then `idlePrintResult`.
    std::deque<int> printResults;
    int idlePrintResult = kPrinterReady;

    bool openSucceeds = true;
    std::string openReason = "No such device";
    int openedPort = -99;
    long statusReads = 0;
    std::string printed;

    // Appends a step to the status script.
    FakePrinterPort& then(int status, long times = 1) {
        script.emplace_back(status, times);
        return *this;
    }

    bool open(int port, std::string& reason) override {
        openedPort = port;
        if (!openSucceeds) reason = openReason;
        return openSucceeds;
    }

    int status() override {
        ++statusReads;
        if (statusSource) return statusSource();
        while (!script.empty() && script.front().second <= 0) script.pop_front();
        if (script.empty()) return idleStatus;
        --script.front().second;
        return script.front().first;
    }

    int print(unsigned char byte) override {
        printed.push_back(static_cast<char>(byte));
        if (printResults.empty()) return idlePrintResult;
        int result = printResults.front();
        printResults.pop_front();
        return result;
    }
};
