#include "twainport/hot_scan_post.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

#include "twainport/peer_user.h"
#include "twainport/window_endpoint.h"

namespace twainport {
namespace {

// How long the endpoint may take to accept, and then to answer.
constexpr int kTimeoutMs = 2000;

// Closes the socket on every way out.
class SocketHandle {
public:
    SocketHandle() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
    ~SocketHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool WaitFor(int fd, short events) {
    pollfd entry{fd, events, 0};
    int ready = 0;
    do {
        ready = ::poll(&entry, 1, kTimeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready == 1 && (entry.revents & events) != 0;
}

bool Connect(const SocketHandle& socket, const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socket.fd() < 0 || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        return true;
    }
    if (errno != EINPROGRESS && errno != EAGAIN) return false;
    int error = 0;
    socklen_t size = sizeof error;
    return WaitFor(socket.fd(), POLLOUT) &&
           ::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// A socket (not a link or a file someone put there) of the user.
bool IsSocketOf(const std::string& path, uid_t user) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == user;
}

}  // namespace

EndpointAnswer PostHotScanMessage(std::uint32_t id, std::int64_t wParam, std::int64_t lParam,
                                  uid_t user) {
    const auto path = WindowEndpointPath(id);
    if (id == 0 || !path || !IsSocketOf(*path, user)) return EndpointAnswer::NoAnswer;
    SocketHandle socket;
    if (!Connect(socket, *path) || PeerUser(socket.fd()) != user) return EndpointAnswer::NoAnswer;
    HotScanRequest request;
    request.wParam = wParam;
    request.lParam = lParam;
    if (::send(socket.fd(), &request, sizeof request, MSG_NOSIGNAL) !=
        static_cast<ssize_t>(sizeof request)) {
        return EndpointAnswer::NoAnswer;
    }
    char answer = 0;
    if (!WaitFor(socket.fd(), POLLIN) || ::recv(socket.fd(), &answer, 1, 0) != 1) {
        return EndpointAnswer::NoAnswer;
    }
    if (answer == kAnswerDelivered) return EndpointAnswer::Delivered;
    return answer == kAnswerWindowDisabled ? EndpointAnswer::WindowDisabled
                                           : EndpointAnswer::NoAnswer;
}

}  // namespace twainport
