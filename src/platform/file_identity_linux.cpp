/*
 * Three status calls feed one conversion, so paths, names and descriptors yield identities that
 * sameFile can compare.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

FileIdentity fromStatus(const struct stat& status) {
    FileIdentity id;
    id.known = true;
    id.regular = S_ISREG(status.st_mode);
    id.device = static_cast<unsigned long long>(status.st_dev);
    id.inode = static_cast<unsigned long long>(status.st_ino);
    return id;
}

} // namespace

FileIdentity identifyDescriptor(int fd) {
    struct stat status{};
    // Leaves known false, so two failed lookups, both device 0 and inode 0, never count as the
    // same file.
    if (::fstat(fd, &status) != 0) return {};
    return fromStatus(status);
}

FileIdentity identifyName(const std::string& path) {
    struct stat status{};
    // A link reports its own type and inode here, so removeOutputFile refuses it.
    if (::lstat(path.c_str(), &status) != 0) return {};
    return fromStatus(status);
}

FileIdentity identifyPath(const std::string& path) {
    struct stat status{};
    if (::stat(path.c_str(), &status) != 0) return {};
    return fromStatus(status);
}

FileIdentity identifyStandardInput() { return identifyDescriptor(STDIN_FILENO); }
FileIdentity identifyStandardOutput() { return identifyDescriptor(STDOUT_FILENO); }
