// The channel's destination in tests and fuzzing: memory, so that a byte
// test runs the buffer and the inline paths a real job runs.
//
// State: the string the bytes go to. Callers: the output channel.
#pragma once

#include <string>

#include "output/channel_sink.h"

class MemorySink final : public ChannelSink {
public:
    std::string* bytes = nullptr;
    bool write(const unsigned char* from, std::size_t count) override {
        bytes->append(reinterpret_cast<const char*>(from), count);
        return true;
    }
    bool holdsBytes() const override { return true; }
    bool storesTextFiles() const override { return false; }
};
