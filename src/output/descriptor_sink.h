// The channel's destination when the output is a descriptor: the named
// file, standard output, or the input of a print queue's lp.
//
// State: none; the descriptor is the channel's outputStream. Callers: the
// output channel.
#pragma once

#include "output/channel_sink.h"

class DescriptorSink final : public ChannelSink {
public:
    bool write(const unsigned char* bytes, std::size_t count) override;
    bool holdsBytes() const override { return true; }
    bool storesTextFiles() const override { return true; }
};
