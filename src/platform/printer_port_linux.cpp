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

// A device node without a device behind it is no port either.
bool noSuchDevice(int error) { return error == ENOENT || error == ENODEV || error == ENXIO; }

class DevicePrinterPort final : public PrinterPort {
public:
    DevicePrinterPort(std::string prefix, std::string fallbackPrefix)
        : prefix_(std::move(prefix)), fallbackPrefix_(std::move(fallbackPrefix)) {}
    ~DevicePrinterPort() override {
        if (fd_ >= 0) ::close(fd_);
    }

    bool open(int port, std::string& reason) override {
        if (fd_ >= 0) ::close(fd_);
        std::string path = prefix_ + std::to_string(port);
        fd_ = openDevice(path);
        if (fd_ < 0) {
            reason = path + ": " + std::strerror(errno);
            // A USB printer has its own devices; a parallel port that exists
            // but cannot be opened is the answer.
            if (!noSuchDevice(errno) || fallbackPrefix_.empty()) return false;
            std::string fallback = fallbackPrefix_ + std::to_string(port);
            fd_ = openDevice(fallback);
            if (fd_ < 0) {
                reason += "; " + fallback + ": " + std::strerror(errno);
                return false;
            }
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
    // Without O_NONBLOCK the driver may refuse to open a printer that is
    // off line or out of paper; the status is ours to report.
    static int openDevice(const std::string& path) {
        return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }

    std::string prefix_;
    std::string fallbackPrefix_;
    int fd_ = -1;
};

PrinterPort& devicePort() {
    static DevicePrinterPort port("/dev/lp", "/dev/usb/lp");
    return port;
}

PrinterPort* active = nullptr;

} // namespace

PrinterPort& printerPort() { return active != nullptr ? *active : devicePort(); }
void setPrinterPort(PrinterPort* replacement) { active = replacement; }

std::unique_ptr<PrinterPort> makeDevicePrinterPort(const std::string& devicePrefix,
                                                   const std::string& fallbackPrefix) {
    return std::make_unique<DevicePrinterPort>(devicePrefix, fallbackPrefix);
}
