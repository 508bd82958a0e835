// The job bytes of a test, captured through the output channel's buffer
// and inline paths as a real job's go: every read hands on what the buffer
// holds first.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "output/output_channel.h"

class CapturedJob {
public:
    // The channel's memory destination from now on.
    std::string* start() {
        captureChannel(&bytes_);
        return &bytes_;
    }
    const std::string& str() const {
        flushChannel();
        return bytes_;
    }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    void clear() {
        flushChannel();
        bytes_.clear();
    }
    std::size_t size() const { return str().size(); }
    std::size_t find(std::string_view what, std::size_t from = 0) const {
        return str().find(what, from);
    }
    std::string substr(std::size_t at, std::size_t count = std::string::npos) const {
        return str().substr(at, count);
    }
    int compare(std::size_t at, std::size_t count, std::string_view what) const {
        return str().compare(at, count, what);
    }
    int compare(std::size_t at, std::size_t count, const char* what, std::size_t length) const {
        return str().compare(at, count, what, length);
    }
    friend bool operator==(const CapturedJob& job, std::string_view bytes) {
        return job.str() == bytes;
    }
    friend std::ostream& operator<<(std::ostream& out, const CapturedJob& job) {
        return out << job.str();
    }

private:
    std::string bytes_;
};
