#include "platform/keyboard.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "platform/stop_signals.h"

namespace {

// The terminal whose settings are changed, for the signal handler: at most
// one at a time.
int changedFd = -1;
termios savedSettings{};

// Puts the terminal back when a second stop signal ends the program at
// once (the orderly end restores it through restore()).
void restoreUrgently() {
    if (changedFd >= 0) ::tcsetattr(changedFd, TCSANOW, &savedSettings);
}

class TerminalKeyboard final : public Keyboard {
public:
    explicit TerminalKeyboard(std::string path) : path_(std::move(path)) {}
    ~TerminalKeyboard() override {
        restore();
        if (fd_ >= 0) ::close(fd_);
    }

    bool keyWaiting() override {
        if (triedOpen_ && fd_ < 0) return false; // no terminal: nothing to ask
        if (!throttle_.clockDue() || !throttle_.due(coarseNowNs())) return false;
        // A job in the background never takes keys (and must not stop on
        // a terminal change it may not make).
        if (!openTerminal() || !inForeground() || !enterKeyMode()) return false;
        pollfd request{fd_, POLLIN, 0};
        bool waiting = ::poll(&request, 1, 0) > 0 && (request.revents & POLLIN) != 0;
        if (waiting) throttle_.expire(); // it stays waiting until read
        return waiting;
    }

    int readKey() override {
        throttle_.expire();
        if (openTerminal() && enterKeyMode()) {
            unsigned char key = 0;
            ssize_t n;
            do {
                n = ::read(fd_, &key, 1);
            } while (n < 0 && errno == EINTR && (reachSafePoint(), true));
            if (n == 1) return key;
        }
        return -1;
    }

    void restore() override {
        if (!changed_) return;
        ::tcsetattr(fd_, TCSANOW, &savedSettings);
        changed_ = false;
        changedFd = -1;
    }

private:
    // The coarse clock is read without a system call; its few milliseconds
    // of resolution are enough for the throttle.
    static int64_t coarseNowNs() {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
    }

    bool openTerminal() {
        if (fd_ < 0 && !triedOpen_) {
            triedOpen_ = true;
            fd_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
            if (fd_ < 0) mayHaveKeys_ = false; // never tried again
        }
        return fd_ >= 0;
    }

    // A terminal that is not the controlling one has no foreground group
    // of ours to compare; it counts as in the foreground.
    bool inForeground() const {
        pid_t group = ::tcgetpgrp(fd_);
        return group < 0 || group == ::getpgrp();
    }

    // Non-canonical without echo: one key is one read, and is not shown.
    bool enterKeyMode() {
        if (changed_) return true;
        if (changedFd >= 0) return false; // another terminal is changed
        termios settings{};
        if (::tcgetattr(fd_, &settings) != 0) return false;
        savedSettings = settings;
        changedFd = fd_;
        addUrgentCleanup(restoreUrgently);
        settings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
        if (::tcsetattr(fd_, TCSANOW, &settings) != 0) {
            changedFd = -1;
            return false;
        }
        changed_ = true;
        return true;
    }

    std::string path_;
    int fd_ = -1;
    bool triedOpen_ = false;
    bool changed_ = false;
    KeyPollThrottle throttle_;
};

Keyboard& terminalKeyboard() {
    static TerminalKeyboard theTerminal("/dev/tty");
    return theTerminal;
}

Keyboard* active = nullptr;

} // namespace

Keyboard& keyboard() { return active != nullptr ? *active : terminalKeyboard(); }
void setKeyboard(Keyboard* replacement) { active = replacement; }

std::unique_ptr<Keyboard> makeTerminalKeyboard(const std::string& ttyPath) {
    return std::make_unique<TerminalKeyboard>(ttyPath);
}
