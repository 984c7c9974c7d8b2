// The owner of one socket's file descriptor: closed when the owner ends.
#pragma once

#include <unistd.h>

#include <utility>

// Holds one descriptor, with -1 for none, and can be moved but not copied, so two owners never
// close the same one.
class SocketHandle {
public:
    explicit SocketHandle(int fd = -1) : fd_(fd) {}
    ~SocketHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    SocketHandle(SocketHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // Swaps, so the descriptor held before stays open until `other` ends.
    SocketHandle& operator=(SocketHandle&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};
