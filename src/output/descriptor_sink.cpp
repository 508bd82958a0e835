/*
 * Passes each block to writeDescriptor, looking up the channel's descriptor anew every time.
 */
#include "output/descriptor_sink.h"

#include "output/output_channel.h"
#include "platform/output_file.h"

bool DescriptorSink::write(const unsigned char* bytes, std::size_t count) {
    return writeDescriptor(outputChannel.outputStream, bytes, count);
}
