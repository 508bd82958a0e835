// The channel's destination in tests and fuzzing: memory, so that a byte
// test runs the buffer and the inline paths a real job runs.
//
// State: the string the bytes go to. Callers: the output channel.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "output/channel_sink.h"

class MemorySink final : public ChannelSink {
public:
    std::string* bytes = nullptr;
    // A block that would pass this many bytes fails as on a full disk.
    std::size_t most = SIZE_MAX;
    bool write(const unsigned char* from, std::size_t count) override {
        if (count > most - std::min(most, bytes->size())) {
            errno = ENOSPC;
            return false;
        }
        bytes->append(reinterpret_cast<const char*>(from), count);
        return true;
    }
    bool holdsBytes() const override { return true; }
    bool storesTextFiles() const override { return false; }
};
