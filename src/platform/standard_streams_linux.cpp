/*
 * Probes descriptors 0 to 2 in ascending order, fills each closed one and records it in an array
 * that later queries read.
 */
#include "platform/standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool closedAtStart[3] = {false, false, false};

bool isClosed(int fd) {
    return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

} // namespace

void guardStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (!isClosed(fd)) continue;
        closedAtStart[fd] = true;
        // The lowest free number is this one, the lower ones being open.
        int opened = ::open("/dev/null", O_RDWR);
        // If only 2 was closed, open returns 2 itself, and closing it here would leave it closed
        // again.
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

bool standardDescriptorWasClosed(int fd) {
    return fd >= 0 && fd <= 2 && closedAtStart[fd];
}
