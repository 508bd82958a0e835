#include "platform/memory_disk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fnmatch.h>

void MemoryDisk::addFile(const std::string& path, std::string bytes) {
    addFailingFile(path, std::move(bytes), 0);
}

void MemoryDisk::addFailingFile(const std::string& path, std::string bytes, int error) {
    files_[path] = std::make_shared<const File>(File{std::move(bytes), error});
}

void MemoryDisk::clear() { files_.clear(); }

std::vector<std::string> MemoryDisk::findFiles(const std::string& pattern) {
    if (files_.count(pattern) != 0) return {pattern};
    std::vector<std::string> found;
    for (const auto& [name, file] : files_)
        if (::fnmatch(pattern.c_str(), name.c_str(), FNM_PATHNAME | FNM_PERIOD) == 0)
            found.push_back(name);
    return found;
}

bool MemoryDisk::isReadableFile(const std::string& path) { return files_.count(path) != 0; }

int MemoryDisk::openFile(const char* path, int& error) {
    auto named = files_.find(path);
    if (named == files_.end()) {
        error = ENOENT;
        return -1;
    }
    std::size_t handle = 0;
    while (handle < handles_.size() && handles_[handle].file != nullptr)
        ++handle;
    if (handle == handles_.size()) handles_.emplace_back();
    handles_[handle] = OpenFile{named->second, 0};
    return static_cast<int>(handle);
}

long MemoryDisk::readFile(int handle, unsigned char* buffer, std::size_t size, int& error) {
    auto index = static_cast<std::size_t>(handle);
    if (handle < 0 || index >= handles_.size() || handles_[index].file == nullptr) {
        error = EBADF;
        return -1;
    }
    OpenFile& open = handles_[index];
    const File& file = *open.file;
    std::size_t count = std::min(size, file.bytes.size() - open.position);
    if (count == 0 && file.readError != 0) {
        error = file.readError;
        return -1;
    }
    std::memcpy(buffer, file.bytes.data() + open.position, count);
    open.position += count;
    return static_cast<long>(count);
}

void MemoryDisk::closeFile(int handle) {
    auto index = static_cast<std::size_t>(handle);
    if (handle >= 0 && index < handles_.size()) handles_[index] = OpenFile{};
}

bool MemoryDisk::modificationTime(const char*, std::time_t&) { return false; }
