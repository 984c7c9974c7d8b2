/*
 * Delivers one request to a window's endpoint over a local socket and waits for a one-byte answer.
 * The socket file is checked before connecting and the peer's user after, and only then is the
 * request sent. Failures at any step are reported as NoAnswer, and the waits are bounded by a
 * timeout.
 */
#include "twainport/hot_scan_post.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

#include "platform/local_socket.h"
#include "twainport/peer_user.h"
#include "twainport/window_endpoint.h"

namespace twainport {
namespace {

// How long the endpoint may take to accept, and then to answer.
constexpr int kTimeoutMs = 2000;

bool WaitFor(int fd, short events) {
    pollfd entry{fd, events, 0};
    int ready = 0;
    do {
        // An interrupted wait starts again with the full timeout.
        ready = ::poll(&entry, 1, kTimeoutMs);
    } while (ready < 0 && errno == EINTR);
    // An error or hang-up without the requested event counts as failure.
    return ready == 1 && (entry.revents & events) != 0;
}

bool Connect(const platform::SocketHandle& socket, const std::string& path) {
    if (!socket.valid() || !platform::FitsAnAddress(path)) return false;
    const sockaddr_un address = platform::AddressOf(path);
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        return true;
    }
    if (errno != EINPROGRESS && errno != EAGAIN) return false;
    // A connect still in progress reports its outcome later: the socket becomes writable, and
    // SO_ERROR then tells whether it succeeded.
    int error = 0;
    socklen_t size = sizeof error;
    return WaitFor(socket.get(), POLLOUT) &&
           ::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// A socket (not a link or a file someone put there) of the user.
bool IsSocketOf(const std::string& path, uid_t user) {
    struct stat status {};
    // lstat looks at the path itself, so a link to a socket does not pass.
    return ::lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == user;
}

}  // namespace

EndpointAnswer PostHotScanMessage(std::uint32_t id, std::int64_t wParam, std::int64_t lParam,
                                  uid_t user) {
    const auto path = WindowEndpointPath(id);
    if (id == 0 || !path || !IsSocketOf(*path, user)) return EndpointAnswer::NoAnswer;
    const platform::SocketHandle socket = platform::NewLocalSocket();
    // The path may have been replaced since the check above, so the user is compared again on the
    // connection itself.
    if (!Connect(socket, *path) || PeerUser(socket.get()) != user) return EndpointAnswer::NoAnswer;
    HotScanRequest request;
    request.wParam = wParam;
    request.lParam = lParam;
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that could end
    // the process. A partial send counts as failure.
    if (::send(socket.get(), &request, sizeof request, MSG_NOSIGNAL) !=
        static_cast<ssize_t>(sizeof request)) {
        return EndpointAnswer::NoAnswer;
    }
    char answer = 0;
    // A recv result of 0 means the peer closed without answering. The request may have arrived all
    // the same, so NoAnswer does not prove that nothing was handled.
    if (!WaitFor(socket.get(), POLLIN) || ::recv(socket.get(), &answer, 1, 0) != 1) {
        return EndpointAnswer::NoAnswer;
    }
    if (answer == kAnswerDelivered) return EndpointAnswer::Delivered;
    return answer == kAnswerWindowDisabled ? EndpointAnswer::WindowDisabled
                                           : EndpointAnswer::NoAnswer;
}

}  // namespace twainport
