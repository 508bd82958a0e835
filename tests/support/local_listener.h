// A listener on 127.0.0.1, at a port the system picks, that takes one
// connection and reads what arrives until the sender closes it: a printer
// on a network port, as a spooler's socket backend sees one.
#pragma once

#include <chrono>
#include <optional>
#include <string>

class LocalListener {
  public:
    LocalListener(); // throws std::runtime_error when no socket can be had
    ~LocalListener();
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;
    int port() const { return port_; }
    // The bytes of the next connection up to its end; nothing when no
    // connection came, or it did not end, within the limit.
    std::optional<std::string> receive(std::chrono::milliseconds limit);

  private:
    int fd_ = -1;
    int port_ = 0;
};
