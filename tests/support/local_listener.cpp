/*
 * Accepts one connection on the loopback interface and collects its bytes under a single time
 * limit. The constructor leaves the socket already listening, so a sender may connect before
 * receive is called and waits in the queue. receive polls before each call that could block, which
 * keeps a silent sender from hanging the test.
 */
#include "support/local_listener.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the descriptor to be readable until the deadline; false when
// the time ran out.
bool readableBefore(int fd, Clock::time_point deadline) {
    for (;;) {
        // Computed again each round, so an interrupted poll does not start the limit afresh. Less
        // than a millisecond left rounds to 0 and counts as over; a negative value must not reach
        // poll, which would wait forever.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd entry{fd, POLLIN, 0};
        int ready = poll(&entry, 1, static_cast<int>(left.count()));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

} // namespace

LocalListener::LocalListener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free port; getsockname below reads back which one it chose.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd_, 4) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The destructor does not run for an object whose constructor throws, so the socket is
        // closed here.
        close(fd_);
        throw std::runtime_error("bind or listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
}

LocalListener::~LocalListener() {
    close(fd_);
}

std::optional<std::string> LocalListener::receive(std::chrono::milliseconds limit) {
    // One deadline covers the wait for the connection and all reads: with a limit of 500 ms, a
    // connection after 400 ms leaves 100 ms for the data.
    Clock::time_point deadline = Clock::now() + limit;
    if (!readableBefore(fd_, deadline)) return std::nullopt;
    int connection = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return std::nullopt;
    std::string received;
    char buffer[65536];
    for (;;) {
        if (!readableBefore(connection, deadline)) {
            close(connection);
            return std::nullopt;
        }
        ssize_t got = read(connection, buffer, sizeof buffer);
        if (got > 0) {
            received.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            // The sender's close is the only way to success. A connection that sent nothing gives
            // an empty string, which differs from nullopt.
            break;
        } else if (errno != EINTR) {
            // A read error drops the bytes received so far, just as a timeout does.
            close(connection);
            return std::nullopt;
        }
    }
    close(connection);
    return received;
}
