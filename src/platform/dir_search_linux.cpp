#include "platform/dir_search.h"

#include <limits.h>
#include <unistd.h>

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
