#include "platform/disk_interface.h"

#include <cerrno>
#include <fcntl.h>
#include <glob.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/stop_signals.h"

namespace {

bool isRegularFile(const char* path) {
    struct stat status{};
    return ::stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

class LinuxDisk final : public DiskInterface {
public:
    std::vector<std::string> findFiles(const std::string& pattern) override {
        std::vector<std::string> found;
        // A name the shell already expanded may hold pattern characters of
        // its own ("notes[1].txt"); an existing file of that very name is
        // the match.
        if (isRegularFile(pattern.c_str())) {
            found.push_back(pattern);
            return found;
        }
        glob_t matches{};
        if (::glob(pattern.c_str(), 0, nullptr, &matches) == 0) {
            for (std::size_t i = 0; i < matches.gl_pathc; ++i) {
                if (isRegularFile(matches.gl_pathv[i])) found.emplace_back(matches.gl_pathv[i]);
            }
        }
        ::globfree(&matches);
        return found;
    }

    bool isReadableFile(const std::string& path) override {
        return isRegularFile(path.c_str()) && ::access(path.c_str(), R_OK) == 0;
    }

    int openFile(const char* path, int& error) override {
        int fd;
        do {
            fd = ::open(path, O_RDONLY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR && (reachSafePoint(), true));
        if (fd < 0) error = errno;
        return fd;
    }

    long readFile(int fd, unsigned char* buffer, std::size_t size, int& error) override {
        for (;;) {
            ssize_t n = ::read(fd, buffer, size);
            if (n >= 0) return static_cast<long>(n);
            if (errno == EINTR) {
                reachSafePoint(); // a stop signal ends a wait for input
                continue;
            }
            // A non-blocking descriptor (a shared terminal or pipe) has
            // simply nothing yet; its data are not over.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd waitFor{fd, POLLIN, 0};
                if (::poll(&waitFor, 1, -1) >= 0 || errno == EINTR) {
                    reachSafePoint();
                    continue;
                }
            }
            error = errno;
            return -1;
        }
    }

    void closeFile(int fd) override { ::close(fd); }

    bool modificationTime(const char* path, std::time_t& when) override {
        struct stat status{};
        if (::stat(path, &status) != 0) return false;
        when = status.st_mtime;
        return true;
    }
};

LinuxDisk theSystemDisk;
DiskInterface* active = &theSystemDisk;

} // namespace

DiskInterface& disk() { return *active; }
DiskInterface& systemDisk() { return theSystemDisk; }
void setDisk(DiskInterface* replacement) {
    active = replacement != nullptr ? replacement : &theSystemDisk;
}
