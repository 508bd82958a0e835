/*
 * Starts a program with a controlled environment, feeds its input and collects both output
 * streams, and provides the scratch directories and file helpers around such runs. runSmalltxt
 * prepares the argument and environment arrays, forks, and then serves three pipes from one poll
 * loop until both outputs are closed; only then does it collect the exit status. TempDir owns its
 * directory from construction to destruction.
 */
#include "support/run_binary.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#ifndef SMALLTXT_BINARY
// The fallback has no slash, and execve does not search PATH, so it is looked up in the child's
// working directory.
#define SMALLTXT_BINARY "smalltxt"
#endif

RunResult runSmalltxt(const RunOptions& options) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
    std::string program = options.program.empty() ? SMALLTXT_BINARY : options.program;

    // The C locale, so that this machine's own (often UTF-8) does not choose
    // the character set; a test of the locale names its variables.
    std::vector<std::string> envStrings = {"PATH=/usr/bin:/bin", "TZ=UTC", "HOME=/nonexistent",
                                           "LC_ALL=C"};
    // A4 unless the run names a paper, whatever this machine's /etc/papersize
    // says (the paper tools read it too).
    bool paperGiven = false;
    for (const auto& [name, value] : options.env) {
        // A variable given again replaces the default (getenv takes the first).
        std::erase_if(envStrings, [&](const std::string& s) { return s.starts_with(name + "="); });
        envStrings.push_back(name + "=" + value);
        paperGiven = paperGiven || name == "PAPERSIZE";
    }
    if (!paperGiven) envStrings.push_back("PAPERSIZE=a4");
    // The pointers lead into envStrings, which must not change from here until execve. Building
    // both arrays before the fork leaves the child little more than system calls to make.
    std::vector<char*> envp;
    for (std::string& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings = {program};
    argStrings.insert(argStrings.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (std::string& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        setsid(); // no controlling terminal
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The child must drop its copy of in[1] above all: while it held a write end of its own
        // input, it would never see the end of that input.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        // 126 stands for a failed chdir and 127 for a failed execve. A relative program path is
        // resolved after the chdir, so against options.cwd.
        if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // If the parent kept the write ends of the output pipes, its reads would never reach end of
    // file and the loop below would not finish.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // A program that exits without reading its input makes write fail with EPIPE instead of
    // killing the test process. The setting is process-wide and stays.
    signal(SIGPIPE, SIG_IGN);

    RunResult result;
    std::size_t written = 0;
    int inFd = in[1];
    if (options.input.empty()) {
        close(inFd);
        inFd = -1;
    } else {
        // With a blocking descriptor, a write larger than the pipe's free space could wait for the
        // child while the child waits for its own full output pipe to be read.
        fcntl(inFd, F_SETFL, O_NONBLOCK);
    }
    bool outOpen = true, errOpen = true;
    char buffer[65536];
    while (outOpen || errOpen) {
        pollfd fds[3];
        int n = 0;
        // The array is packed, so positions vary: once standard output is closed, the error stream
        // moves to index 0. An index of -1 means not polled this round.
        int outIndex = -1, errIndex = -1, inIndex = -1;
        if (outOpen) { fds[n] = {out[0], POLLIN, 0}; outIndex = n++; }
        if (errOpen) { fds[n] = {err[0], POLLIN, 0}; errIndex = n++; }
        if (inFd >= 0) { fds[n] = {inFd, POLLOUT, 0}; inIndex = n++; }
        if (poll(fds, static_cast<nfds_t>(n), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        auto drain = [&](int index, int fd, std::string& into, bool& open) {
            // Any event leads to a read, not only POLLIN: a hang-up without data then reads 0
            // bytes, which closes the stream.
            if (index < 0 || fds[index].revents == 0) return;
            ssize_t got = read(fd, buffer, sizeof buffer);
            if (got > 0) into.append(buffer, static_cast<std::size_t>(got));
            else if (got == 0 || errno != EINTR) open = false;
        };
        drain(outIndex, out[0], result.out, outOpen);
        drain(errIndex, err[0], result.err, errOpen);
        if (inIndex >= 0 && fds[inIndex].revents != 0) {
            ssize_t put = write(inFd, options.input.data() + written, options.input.size() - written);
            if (put > 0) written += static_cast<std::size_t>(put);
            // A lasting error such as EPIPE counts the input as fully written, so that the next
            // test closes the pipe; output is still collected.
            if (put < 0 && errno != EAGAIN && errno != EINTR) written = options.input.size();
            if (written == options.input.size()) {
                close(inFd);
                inFd = -1;
            }
        }
    }
    if (inFd >= 0) close(inFd);
    close(out[0]);
    close(err[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program killed by signal 11 is reported as 139.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "smalltxt-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The overloads with an error code report failure without throwing, as a destructor needs. The
    // owner's rights are added back first, since a test may have taken write permission from the
    // directory.
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

std::string TempDir::write(const std::string& name, const std::string& content) const {
    std::string path = file(name);
    // The name may contain folders: "a/b.txt" first creates a below the directory.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    writeFile(path, content);
    return path;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << content;
}
