// A destination of the output channel's buffer: what the buffer hands on
// goes to a descriptor (a file, standard output, lp's input), to the
// printer port, or to memory.
//
// State: none of its own. Callers: the output channel.
#pragma once

#include <cstddef>

class ChannelSink {
public:
    virtual ~ChannelSink() = default;
    // Takes count bytes; false when they could not all be written, errno
    // saying why.
    virtual bool write(const unsigned char* bytes, std::size_t count) = 0;
    // Whether bytes may wait in the buffer; the printer port takes each as
    // it comes, so that its problems are asked about at once.
    virtual bool holdsBytes() const = 0;
    // Whether a text job is stored there as a text file, every LF as CR LF.
    virtual bool storesTextFiles() const = 0;
};
