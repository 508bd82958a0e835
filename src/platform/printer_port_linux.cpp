#include "platform/printer_port.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/stop_signals.h"

namespace {

// A status that cannot be read is reported as an I/O error alone.
constexpr int kUnreadable = kStatusIoError | kStatusSelected;

class DevicePrinterPort final : public PrinterPort {
public:
    explicit DevicePrinterPort(std::string prefix) : prefix_(std::move(prefix)) {}
    ~DevicePrinterPort() override {
        if (fd_ >= 0) ::close(fd_);
    }

    bool open(int port, std::string& reason) override {
        if (fd_ >= 0) ::close(fd_);
        std::string path = prefix_ + std::to_string(port);
        // Without O_NONBLOCK the driver may refuse to open a printer that is
        // off line or out of paper; the status is ours to report.
        fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) {
            reason = std::strerror(errno);
            return false;
        }
        // Each byte is then written synchronously.
        int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
        return true;
    }

    int status() override {
        int raw = 0;
        if (fd_ < 0 || ::ioctl(fd_, LPGETSTATUS, &raw) != 0) return kUnreadable;
        return statusFromRegister(raw);
    }

    int print(unsigned char byte) override {
        ssize_t n;
        do {
            n = fd_ >= 0 ? ::write(fd_, &byte, 1) : -1;
        } while (n < 0 && errno == EINTR && (reachSafePoint(), true));
        int fresh = status();
        return n == 1 ? fresh : fresh | kStatusTimeOut;
    }

private:
    std::string prefix_;
    int fd_ = -1;
};

PrinterPort& devicePort() {
    static DevicePrinterPort port("/dev/lp");
    return port;
}

PrinterPort* active = nullptr;

} // namespace

PrinterPort& printerPort() { return active != nullptr ? *active : devicePort(); }
void setPrinterPort(PrinterPort* replacement) { active = replacement; }

std::unique_ptr<PrinterPort> makeDevicePrinterPort(const std::string& devicePrefix) {
    return std::make_unique<DevicePrinterPort>(devicePrefix);
}
