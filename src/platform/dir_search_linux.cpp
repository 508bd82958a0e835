#include "platform/dir_search.h"

#include <glob.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isRegularFile(const char* path) {
    struct stat status{};
    return ::stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

std::vector<std::string> findFiles(const std::string& pattern) {
    std::vector<std::string> found;
    // A name the shell already expanded may hold pattern characters of its
    // own ("notes[1].txt"); an existing file of that very name is the match.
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

bool isReadableFile(const std::string& path) {
    return isRegularFile(path.c_str()) && ::access(path.c_str(), R_OK) == 0;
}

std::string executableDirectory(const char* argv0) {
    std::string path;
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n > 0 && static_cast<std::size_t>(n) < sizeof buffer) {
        path.assign(buffer, static_cast<std::size_t>(n));
    } else if (argv0 != nullptr) {
        path = argv0;
    }
    // Cut at the last separator, which is itself removed.
    std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) path.resize(slash);
    return path;
}
