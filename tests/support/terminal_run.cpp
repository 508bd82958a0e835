/*
 * Runs the program on a pseudo-terminal, plays the user at its prompts and rebuilds the visible
 * lines from the raw output. The parent holds the master side: what it reads is the screen, and
 * what it writes arrives as typed keys. runOnTerminal returns the bytes untouched, and
 * terminalLines can then apply the cursor movements to them.
 */
#include "support/terminal_run.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#ifndef SMALLTXT_BINARY
#define SMALLTXT_BINARY "smalltxt"
#endif

namespace {

// Moves on by one character after each hit, so overlapping ones count too: "aa" occurs twice in
// "aaa".
std::size_t countOf(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TerminalRun runOnTerminal(const std::vector<std::string>& args, int rows, int columns,
                          const std::string& prompt, const std::string& keys,
                          const std::string& cwd) {
    // O_NOCTTY keeps the test process from taking this terminal as its own controlling terminal.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        throw std::runtime_error("posix_openpt");
    // Copied at once, because ptsname returns a buffer that a later call may overwrite.
    const std::string slaveName = ptsname(master);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    std::vector<std::string> argStrings = {SMALLTXT_BINARY};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = {"PATH=/usr/bin:/bin", "TZ=UTC",
                                           "HOME=/nonexistent",  "LC_ALL=C",
                                           "PAPERSIZE=a4",       "TERM=dumb"};
    std::vector<char*> envp;
    for (std::string& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        // Has to come before TIOCSCTTY, which only a session leader without a controlling terminal
        // may use.
        setsid();
        int slave = open(slaveName.c_str(), O_RDWR);
        if (slave < 0) _exit(126);
        ioctl(slave, TIOCSCTTY, 0); // the controlling terminal, for the keys
        // Set before execve, so the program finds the requested size from its first query.
        ioctl(slave, TIOCSWINSZ, &size);
        // Standard input is empty, so the keys can reach the program only through its controlling
        // terminal.
        int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        close(master);
        // The tests against 2 matter when open returned one of the standard descriptors itself;
        // closing it then would undo the dup2.
        if (slave > 2) close(slave);
        if (in > 2) close(in);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    TerminalRun result;
    std::size_t sent = 0;
    char buffer[4096];
    for (;;) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, 10000) <= 0) break; // nothing for 10 s: give up
        ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) {
            if (got < 0 && errno == EINTR) continue;
            break; // EIO: the last writer closed the terminal
        }
        result.screen.append(buffer, static_cast<std::size_t>(got));
        // With nothing sent, one prompt on the screen (1 > 0) releases keys[0]; the second key
        // needs two prompts. Counting over the whole screen also finds a prompt that arrived split
        // between two reads. A failed write leaves sent as it was, so the key is tried again after
        // further output.
        if (!prompt.empty() && sent < keys.size() && countOf(result.screen, prompt) > sent) {
            if (write(master, &keys[sent], 1) == 1) ++sent;
        }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Comes after the wait, because closing the master hangs up the terminal, and the resulting
    // SIGHUP could change the exit code.
    close(master);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// Text after a carriage return overwrites only what it covers: "abc\rX" gives "Xbc". Output that
// ends in a line feed leaves an empty last line.
std::vector<std::string> terminalLines(const std::string& screen) {
    std::vector<std::string> lines(1);
    std::size_t column = 0;
    for (char c : screen) {
        // Fetched anew for each character, since emplace_back can move the strings and leave an
        // older reference dangling.
        std::string& line = lines.back();
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            lines.emplace_back();
            column = 0;
        } else if (c == '\b') {
            if (column > 0) --column;
        } else {
            // Columns count bytes, so a multi-byte UTF-8 character takes several, and a tab takes
            // one.
            if (column < line.size())
                line[column] = c;
            else
                line.append(column - line.size(), ' ') += c;
            ++column;
        }
    }
    return lines;
}
