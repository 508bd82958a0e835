// File identity: whether two names (or a name and a standard stream) are one
// file, by device and inode, so that an output never overwrites an input.
//
// State: none. Callers: the output channel (redirected output, and the
// removal of a job file it could not complete).
#pragma once

#include <string>

struct FileIdentity {
    bool known = false;   // the file's status could be read
    bool regular = false; // a regular file (after following links)
    unsigned long long device = 0;
    unsigned long long inode = 0;
};

// The file a path names; unknown when it does not exist.
FileIdentity identifyPath(const std::string& path);
// The file a name itself stands for: a symbolic link is not followed, so a
// link is never `regular`.
FileIdentity identifyName(const std::string& path);
// The file open as a descriptor.
FileIdentity identifyDescriptor(int fd);
// The files open as standard input and standard output.
FileIdentity identifyStandardInput();
FileIdentity identifyStandardOutput();

// True when both are known and are the same file.
inline bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.known && b.known && a.device == b.device && a.inode == b.inode;
}
