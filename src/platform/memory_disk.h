// A disk held in memory: named byte strings that the input layer opens and
// reads as it reads files, and that file patterns match, without a system
// call. Installed with setDisk by tests and the fuzz targets only.
//
// Names are taken as given: no directories, links or "." and ".." steps,
// and every file is a readable regular file. No file has a date: a header
// shows the time of printing, as for a file whose status cannot be read.
// Patterns follow the system's rules for the files that exist: "*", "?"
// and "[...]" within one path component, no leading dot matched by a
// wildcard, matches in byte order (the system's order in the C locale).
//
// State: the files, and the open handles with their read positions; a file
// replaced or removed while it is open keeps its old bytes for that handle.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/disk_interface.h"

class MemoryDisk final : public DiskInterface {
public:
    // Adds a file, or replaces the one of that name.
    void addFile(const std::string& path, std::string bytes);
    // A file whose reads deliver its bytes and then fail with the system's
    // error number `error`, as a failing device would.
    void addFailingFile(const std::string& path, std::string bytes, int error);
    // Removes every file; open handles read on.
    void clear();

    std::vector<std::string> findFiles(const std::string& pattern) override;
    bool isReadableFile(const std::string& path) override;
    int openFile(const char* path, int& error) override;
    long readFile(int handle, unsigned char* buffer, std::size_t size, int& error) override;
    void closeFile(int handle) override;
    bool modificationTime(const char* path, std::time_t& when) override;

private:
    struct File {
        std::string bytes;
        int readError = 0; // fails every read after the bytes; 0 = ends cleanly
    };
    struct OpenFile {
        std::shared_ptr<const File> file; // nullptr: a free handle
        std::size_t position = 0;
    };
    std::map<std::string, std::shared_ptr<const File>> files_;
    std::vector<OpenFile> handles_;
};
