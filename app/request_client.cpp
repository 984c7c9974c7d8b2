/*
 * Delivers one request over a local socket and turns the outcome into a HandOverResult.
 * SendHandOver connects, sends the encoded request and reads the answer line, each step passing
 * the socket to the next. Connecting has its own time limit; sending and reading share a second
 * deadline, which starts once connected. Failure before the last byte is sent means NotDelivered,
 * and after it at worst NoAnswerYet.
 */
#include "app/request_client.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <thread>

#include "platform/local_socket.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kRetryPause{50};

// Never negative, since poll would take a negative timeout as waiting without end.
std::chrono::milliseconds Remaining(Clock::time_point deadline) {
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
}

// A connected socket, or none when no instance took the connection before
// `limit` passed.
platform::SocketHandle ConnectWithin(const std::string& path, std::chrono::milliseconds limit) {
    if (!platform::FitsAnAddress(path)) return platform::SocketHandle();
    const sockaddr_un address = platform::AddressOf(path);
    const Clock::time_point deadline = Clock::now() + limit;
    while (true) {
        // Each attempt gets a new socket, because one whose connect failed cannot portably be used
        // again.
        platform::SocketHandle socket = platform::NewLocalSocket();
        if (!socket.valid()) return socket;
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
            0) {
            return socket;
        }
        // Tested after the attempt, so even a limit of 0 tries once.
        if (Remaining(deadline).count() == 0) return platform::SocketHandle();
        std::this_thread::sleep_for(std::min(kRetryPause, Remaining(deadline)));
    }
}

// True when the socket is ready for `events` (or closed) before `deadline`.
bool WaitFor(const platform::SocketHandle& socket, short events, Clock::time_point deadline) {
    while (true) {
        pollfd wanted{socket.get(), events, 0};
        const int ready = ::poll(&wanted, 1, static_cast<int>(Remaining(deadline).count()));
        // A signal restarts the wait with only the time that is left. A result of 0 is a timeout;
        // a closed or failed socket counts as ready, and the following send or recv finds out.
        if (ready >= 0 || errno != EINTR) return ready > 0;
    }
}

bool SendAll(const platform::SocketHandle& socket, std::string_view bytes,
             Clock::time_point deadline) {
    while (!bytes.empty() && WaitFor(socket, POLLOUT, deadline)) {
        // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE could end the
        // process. A short send is normal: after 60 of 100 bytes the loop goes on with the other
        // 40.
        const ssize_t sent = ::send(socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            return false;
        }
    }
    return bytes.empty();
}

// The answer's line, or what came of it before the socket closed or
// `deadline` passed.
std::string ReadAnswer(const platform::SocketHandle& socket, Clock::time_point deadline) {
    std::string answer;
    // The line may come in pieces, so reading goes on until its line break is in.
    while (answer.find('\n') == std::string::npos && WaitFor(socket, POLLIN, deadline)) {
        char buffer[64];
        const ssize_t read = ::recv(socket.get(), buffer, sizeof buffer, 0);
        if (read > 0) {
            answer.append(buffer, static_cast<std::size_t>(read));
        } else if (read == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            break;
        }
    }
    return answer;
}

}  // namespace

HandOverResult SendHandOver(const std::string& socketPath, const HandOverRequest& request,
                            HandOverTiming timing) {
    const platform::SocketHandle socket = ConnectWithin(socketPath, timing.connectFor);
    if (!socket.valid()) return HandOverResult::NotDelivered;
    const Clock::time_point deadline = Clock::now() + timing.answerWithin;
    // Part of the request that never left is refused by the running
    // instance, which has only that part.
    if (!SendAll(socket, EncodeHandOver(request), deadline)) return HandOverResult::NotDelivered;
    const std::string answer = ReadAnswer(socket, deadline);
    // Compared whole: an empty answer matches neither constant and gives NoAnswerYet.
    if (answer == kAnswerQueued) return HandOverResult::Queued;
    return answer == kAnswerRefused ? HandOverResult::Refused : HandOverResult::NoAnswerYet;
}
