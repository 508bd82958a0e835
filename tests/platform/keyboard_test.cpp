// The terminal keyboard on a pseudo-terminal: key mode, keys, restoring the
// settings (also when a signal ends the program), and no terminal at all.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "platform/keyboard.h"
#include "platform/stop_signals.h"
#include "support/fakes.h"

namespace {

// A pseudo-terminal: the master end plays the user, the slave is the
// terminal the keyboard opens.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        slavePath_ = ptsname(master_);
        slave_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal() {
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    bool ok() const { return slave_ >= 0; }
    const std::string& path() const { return slavePath_; }
    void type(const std::string& keys) const {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    // The user's side goes away, as when the terminal window is closed.
    void hangUp() {
        close(master_);
        master_ = -1;
    }
    termios settings() const {
        termios now{};
        tcgetattr(slave_, &now);
        return now;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

// Polls until a key is waiting; the terminal delivers typed keys a moment
// later.
bool keyArrives(Keyboard& keys) {
    for (int i = 0; i < 2000; ++i) {
        if (keys.keyWaiting()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool inKeyMode(const termios& t) {
    return (t.c_lflag & (ICANON | ECHO)) == 0 && (t.c_lflag & ISIG) != 0 && t.c_cc[VMIN] == 1;
}

TEST(TerminalKeyboard, ReadsSingleKeysWithoutEchoAndRestoresTheTerminal) {
    PseudoTerminal tty;
    ASSERT_TRUE(tty.ok());
    termios before = tty.settings();
    ASSERT_NE(before.c_lflag & ICANON, 0u);
    auto keys = makeTerminalKeyboard(tty.path());
    EXPECT_FALSE(keys->keyWaiting()); // nothing typed, and no waiting
    EXPECT_TRUE(inKeyMode(tty.settings()));
    tty.type("y\xe9");
    ASSERT_TRUE(keyArrives(*keys));
    EXPECT_EQ(keys->readKey(), 'y');
    EXPECT_EQ(keys->readKey(), 0xE9);
    EXPECT_FALSE(keys->keyWaiting());
    keys->restore();
    termios after = tty.settings();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    // It changes the terminal again when used again.
    tty.type("n");
    EXPECT_EQ(keys->readKey(), 'n');
    EXPECT_TRUE(inKeyMode(tty.settings()));
    keys.reset(); // destroying it restores too
    EXPECT_EQ(tty.settings().c_lflag, before.c_lflag);
}

Keyboard* signalledKeyboard = nullptr;

// The orderly end of a stop signal, as the run does it: the terminal is
// put back, then the signal ends the program.
void restoreAndEnd() {
    signalledKeyboard->restore();
    endBySignal(recordedStopSignal());
}

// At its safe point, and when a second signal ends the program at once
// (the urgent clean-up), the terminal is restored before the end.
TEST(TerminalKeyboard, StopSignalRestoresTheTerminalFirst) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        for (bool second : {false, true}) {
            SCOPED_TRACE(std::to_string(signal) + (second ? " twice" : " once"));
            PseudoTerminal tty;
            ASSERT_TRUE(tty.ok());
            tcflag_t before = tty.settings().c_lflag;
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                auto keys = makeTerminalKeyboard(tty.path());
                signalledKeyboard = keys.get();
                setSafePointAction(restoreAndEnd);
                installStopSignals();
                keys->keyWaiting();
                raise(signal);
                if (second) raise(signal);
                reachSafePoint();
                _exit(0); // not reached: the signal ends the child
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_EQ(tty.settings().c_lflag, before);
        }
    }
}

// The throttle over a made-up clock: each step polls at a time and says
// whether the terminal is asked.
TEST(KeyPollThrottle, AsksAtMostOncePerIntervalUnlessExpired) {
    constexpr int64_t kI = KeyPollThrottle::kIntervalNs;
    struct Step {
        int64_t now;
        bool expireFirst;
        bool asks;
    };
    const Step steps[] = {
        {5, false, true},           // the first poll always asks
        {6, false, false},          // no key found: the answer holds
        {5 + kI - 1, false, false}, // still inside the interval
        {5 + kI, false, true},      // a new interval
        {5 + kI + 1, true, true},   // a key was found or read: ask again at once
        {5 + kI + 2, false, false}, // and hold from that check on
        {3, false, true},           // a clock that went back does not hold forever
    };
    KeyPollThrottle throttle;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.now);
        if (step.expireFirst) throttle.expire();
        EXPECT_EQ(throttle.due(step.now), step.asks);
    }
}

// Between clock reads the answer holds without one; a key found or read
// makes the very next poll read it again.
TEST(KeyPollThrottle, ReadsTheClockOnEveryFewPollsUnlessExpired) {
    constexpr int kN = KeyPollThrottle::kPollsPerClockRead;
    KeyPollThrottle throttle;
    EXPECT_TRUE(throttle.clockDue()); // the first poll
    EXPECT_TRUE(throttle.due(5));
    for (int poll = 1; poll < kN; ++poll) {
        SCOPED_TRACE(poll);
        EXPECT_FALSE(throttle.clockDue());
    }
    EXPECT_TRUE(throttle.clockDue());
    EXPECT_FALSE(throttle.clockDue());
    throttle.expire();
    EXPECT_TRUE(throttle.clockDue());
    EXPECT_TRUE(throttle.due(6));
    EXPECT_FALSE(throttle.clockDue());
}

// Polled as fast as the composer polls, a typed key is still seen, and
// after it is read the next key is seen too.
TEST(TerminalKeyboard, KeysTypedWhileBusyPollingAreSeenPromptly) {
    PseudoTerminal tty;
    ASSERT_TRUE(tty.ok());
    auto keys = makeTerminalKeyboard(tty.path());
    EXPECT_FALSE(keys->keyWaiting());
    EXPECT_TRUE(keys->mayHaveKeys());
    for (const char* key : {"a", "b"}) {
        SCOPED_TRACE(key);
        tty.type(key);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        bool seen = false;
        while (!seen && std::chrono::steady_clock::now() < deadline)
            seen = keys->keyWaiting();
        ASSERT_TRUE(seen);
        EXPECT_TRUE(keys->keyWaiting()); // a waiting key stays reported
        EXPECT_EQ(keys->readKey(), key[0]);
    }
}

class NoTerminal : public ProgramTest {};

// The keyboard only reports it; the prompt decides what that means.
TEST_F(NoTerminal, NoKeyIsWaitingAndReadingOneReportsNoTerminal) {
    auto keys = makeTerminalKeyboard("/nonexistent/tty");
    EXPECT_TRUE(keys->mayHaveKeys()); // not known before the first poll
    EXPECT_FALSE(keys->keyWaiting());
    EXPECT_FALSE(keys->mayHaveKeys()); // the composer stops asking
    EXPECT_EQ(keys->readKey(), -1);
    EXPECT_EQ(fakeConsole.errors, "");
}

TEST_F(NoTerminal, AHungUpTerminalAnswersNoMore) {
    PseudoTerminal tty;
    ASSERT_TRUE(tty.ok());
    auto keys = makeTerminalKeyboard(tty.path());
    tty.type("y");
    ASSERT_TRUE(keyArrives(*keys));
    EXPECT_EQ(keys->readKey(), 'y');
    tty.hangUp();
    EXPECT_EQ(keys->readKey(), -1);
    EXPECT_EQ(fakeConsole.errors, "");
}

} // namespace
