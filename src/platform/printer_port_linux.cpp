#include "platform/printer_port.h"

// Placeholder until the device port is built: no port can be opened.
namespace {

class UnbuiltPort final : public PrinterPort {
public:
    bool open(int, std::string& reason) override {
        reason = "printer port output is not built yet";
        return false;
    }
    int status() override { return 0x01; }
    int print(unsigned char) override { return 0x01; }
};

UnbuiltPort unbuilt;
PrinterPort* active = &unbuilt;

} // namespace

PrinterPort& printerPort() { return *active; }
void setPrinterPort(PrinterPort* replacement) { active = replacement != nullptr ? replacement : &unbuilt; }
