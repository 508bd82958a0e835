#include "platform/dir_search.h"

#include <limits.h>
#include <unistd.h>

namespace {

// The process's own executable, read once: it is the same file for the
// whole process. Empty when the link cannot be read.
const std::string& selfPath() {
    static const std::string self = [] {
        char buffer[PATH_MAX];
        ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
        if (n > 0 && static_cast<std::size_t>(n) < sizeof buffer)
            return std::string(buffer, static_cast<std::size_t>(n));
        return std::string();
    }();
    return self;
}

} // namespace

std::string executableDirectory(const char* argv0) {
    std::string path = selfPath();
    if (path.empty() && argv0 != nullptr) path = argv0;
    // Cut at the last separator, which is itself removed.
    std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) path.resize(slash);
    return path;
}
