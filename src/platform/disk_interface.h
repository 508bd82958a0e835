// The disk: where the input files are found and read. The system's disk
// reads the file system; a memory disk (memory_disk.h) holds named byte
// strings instead, so tests and the fuzz targets run whole jobs without
// touching the file system.
//
// State: the active disk (the system's unless a test installs another).
// Callers: the input layer (open, read, close), the file list (patterns),
// the configuration file search (readable files) and the headers' dates.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

class DiskInterface {
public:
    virtual ~DiskInterface() = default;
    // The regular files a pattern matches, in the order the system's pattern
    // expansion delivers them (by name); a name that is itself an existing
    // regular file matches just that file.
    virtual std::vector<std::string> findFiles(const std::string& pattern) = 0;
    // True when a readable regular file exists at the path.
    virtual bool isReadableFile(const std::string& path) = 0;
    // Opens a file for reading: a handle (0 or more), or -1 with the
    // system's error number in error.
    virtual int openFile(const char* path, int& error) = 0;
    // Reads at most size bytes into buffer: how many, 0 at the end, or -1
    // with the system's error number in error.
    virtual long readFile(int handle, unsigned char* buffer, std::size_t size, int& error) = 0;
    // Closes a handle openFile returned.
    virtual void closeFile(int handle) = 0;
    // The file's last-modification time; false when its status cannot be
    // read.
    virtual bool modificationTime(const char* path, std::time_t& when) = 0;
};

// The active disk.
DiskInterface& disk();
// The file system itself; its handles are file descriptors.
DiskInterface& systemDisk();
// Installs a replacement (tests, fuzz targets); nullptr restores the system's.
void setDisk(DiskInterface* replacement);
