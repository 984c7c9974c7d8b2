#include "app/request_server.h"

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/local_socket.h"
#include "platform/paths.h"

namespace {

// One connection: what it has sent so far, until a whole request, anything
// that is not one, or the end of its time.
class Delivery final : public QObject {
public:
    Delivery(platform::SocketHandle socket, int timeoutMs, const RequestServer::Handler& handler,
             QObject* parent)
        : QObject(parent),
          socket_(std::move(socket)),
          readable_(socket_.get(), QSocketNotifier::Read),
          handler_(handler) {
        connect(&readable_, &QSocketNotifier::activated, this, &Delivery::Read);
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this] { Answer(kAnswerRefused); });
        deadline_.start(timeoutMs);
    }

private:
    void Read() {
        char buffer[4096];
        while (true) {
            const ssize_t read = ::recv(socket_.get(), buffer, sizeof buffer, 0);
            if (read < 0 && errno == EINTR) continue;
            if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            // The sender has closed its end, or the socket failed: no whole
            // request is coming.
            if (read <= 0) return Answer(kAnswerRefused);
            received_.append(buffer, static_cast<std::size_t>(read));
            HandOverRequest request;
            const DecodeResult result = DecodeHandOver(received_, request);
            if (result == DecodeResult::NeedMore) continue;
            const bool queued =
                result == DecodeResult::Done && IsWellFormedRequest(request) && handler_(request);
            return Answer(queued ? kAnswerQueued : kAnswerRefused);
        }
    }

    // Sends the answer at once rather than when the event loop next runs:
    // the request just queued may start running first and hold the loop for
    // longer than its sender waits. Nothing more is read.
    void Answer(std::string_view answer) {
        readable_.setEnabled(false);
        deadline_.stop();
        [[maybe_unused]] const ssize_t sent =
            ::send(socket_.get(), answer.data(), answer.size(), MSG_NOSIGNAL);
        ::shutdown(socket_.get(), SHUT_RDWR);
        deleteLater();
    }

    platform::SocketHandle socket_;
    QSocketNotifier readable_;
    QTimer deadline_;
    const RequestServer::Handler& handler_;
    std::string received_;
};

// A socket listening at `path` in a private folder of its own, made
// readable by this user alone before anyone can reach it.
platform::SocketHandle ListenAt(const std::string& path) {
    platform::SocketHandle socket = platform::NewLocalSocket();
    const sockaddr_un address = platform::AddressOf(path);
    if (!socket.valid() ||
        ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(socket.get(), SOMAXCONN) != 0) {
        return platform::SocketHandle();
    }
    return socket;
}

}  // namespace

RequestServer::RequestServer(Handler handler, int deliveryTimeoutMs, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), deliveryTimeoutMs_(deliveryTimeoutMs) {}

RequestServer::~RequestServer() {
    if (listening_.valid()) ::unlink(socketPath_.c_str());
}

// The socket is made in a private folder beside `socketPath` and moved into
// place, which also replaces a socket left by an instance that ended.
bool RequestServer::Listen(const std::string& socketPath) {
    std::string folder = platform::JoinPath(
        std::filesystem::path(socketPath).parent_path().string(), ".listenXXXXXX");
    if (!platform::FitsAnAddress(platform::JoinPath(folder, "socket")) ||
        !platform::FitsAnAddress(socketPath) || ::mkdtemp(folder.data()) == nullptr) {
        return false;
    }
    const std::string inFolder = platform::JoinPath(folder, "socket");
    platform::SocketHandle socket = ListenAt(inFolder);
    const bool placed = socket.valid() && ::rename(inFolder.c_str(), socketPath.c_str()) == 0;
    ::unlink(inFolder.c_str());
    ::rmdir(folder.c_str());
    if (!placed) return false;
    listening_ = std::move(socket);
    socketPath_ = socketPath;
    incoming_ = std::make_unique<QSocketNotifier>(listening_.get(), QSocketNotifier::Read);
    connect(incoming_.get(), &QSocketNotifier::activated, this, &RequestServer::Accept);
    return true;
}

void RequestServer::Accept() {
    while (true) {
        platform::SocketHandle connection(
            ::accept4(listening_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!connection.valid()) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        new Delivery(std::move(connection), deliveryTimeoutMs_, handler_, this);
    }
}
