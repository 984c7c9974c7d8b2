/*
 * Receives hot-button requests on a local socket and turns them into messages for the window.
 * Listen binds a socket named after a fresh id and has a notifier call Accept, which gives each
 * connection of the same user its own Connection object. That object collects one fixed-size
 * request, runs the handler from Accept, sends back the one-byte answer and deletes itself. All of
 * this is driven by Qt's event loop; only the set of ids is shared between endpoints, under a
 * mutex.
 */
#include "twainport/window_endpoint.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cstring>
#include <mutex>
#include <set>
#include "twainport/hex_text.h"

#include "platform/local_socket.h"
#include "platform/paths.h"
#include "platform/private_messages.h"
#include "platform/registered_messages.h"
#include "platform/standard_folders.h"
#include "twainport/peer_user.h"

namespace twainport {
namespace {

// How long a connection may take to deliver its request.
constexpr int kDeliveryTimeoutMs = 2000;

// The ids this process listens under; an id is the process id and a serial,
// so no other live process can listen under it.
std::mutex idMutex;
std::set<std::uint32_t> idsInUse;

// The serial runs from 1 to 255 and wraps back to 1, so process 1000 gets 256001 first (1000 * 256
// + 1). 256 tries pass over each serial at least once; 0 means that all are taken, and it can
// never be a real id because the serial is never 0.
std::uint32_t TakeFreshId() {
    static std::uint32_t serial = 0;
    const std::lock_guard lock(idMutex);
    for (int tries = 0; tries < 256; ++tries) {
        serial = serial % 255 + 1;
        const std::uint32_t id = (static_cast<std::uint32_t>(::getpid()) << 8) | serial;
        if (idsInUse.insert(id).second) return id;
    }
    return 0;
}

// Releasing 0 does nothing, since 0 is never inserted; Listen relies on this when no id was free.
void ReleaseId(std::uint32_t id) {
    const std::lock_guard lock(idMutex);
    idsInUse.erase(id);
}

// Reads one request from a connection, bounded in size and time, then
// answers it and closes.
class Connection final : public QObject {
public:
    Connection(int fd, WindowEndpoint* endpoint, std::function<char(const HotScanRequest&)> handle)
        : QObject(endpoint),
          fd_(fd),
          notifier_(fd, QSocketNotifier::Read, this),
          handle_(std::move(handle)) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
        // The timer is bound to this object, so it does not fire once the connection is gone.
        QTimer::singleShot(kDeliveryTimeoutMs, this, [this] { deleteLater(); });
    }
    ~Connection() override { ::close(fd_); }

private:
    void Read() {
        // A stream may deliver the request in pieces, say 10 bytes and then 14, so each read asks
        // only for what is still missing.
        const ssize_t got = ::read(fd_, buffer_ + received_, sizeof buffer_ - received_);
        // A peer that closes early and a failed read both end the connection without an answer.
        if (got <= 0) {
            notifier_.setEnabled(false);
            deleteLater();
            return;
        }
        received_ += static_cast<std::size_t>(got);
        if (received_ < sizeof buffer_) return;
        // deleteLater acts only back in the event loop, so the notifier is switched off now to
        // keep Read from running again on a full buffer.
        notifier_.setEnabled(false);
        HotScanRequest request;
        const HotScanRequest expected;
        std::memcpy(&request, buffer_, sizeof request);
        // A request with another tag is closed without an answer byte, which the sender can tell
        // apart from a disabled window.
        if (std::memcmp(request.tag, expected.tag, sizeof request.tag) == 0) {
            const char answer = handle_(request);
            (void)::send(fd_, &answer, 1, MSG_NOSIGNAL);
        }
        deleteLater();
    }

    int fd_;
    QSocketNotifier notifier_;
    std::function<char(const HotScanRequest&)> handle_;
    char buffer_[sizeof(HotScanRequest)] = {};
    std::size_t received_ = 0;
};

}  // namespace

std::optional<std::string> WindowEndpointPath(std::uint32_t id) {
    const auto folder = platform::ProgramRuntimeFolder();
    if (!folder) return std::nullopt;
    return platform::JoinPath(*folder, "TwainPortWindow-" + HexText(id));
}

WindowEndpoint::WindowEndpoint(QObject* window, std::function<bool()> windowEnabled)
    : QObject(window), windowEnabled_(std::move(windowEnabled)) {}

WindowEndpoint::~WindowEndpoint() {
    if (socket_ < 0) return;
    ::close(socket_);
    ::unlink(path_.c_str());
    // Comes after the unlink: an endpoint that took this id earlier could have its new socket file
    // removed here.
    ReleaseId(id_);
}

// The members are set only after every step has succeeded, so a failed call leaves the endpoint as
// it was and Listen may be called again.
bool WindowEndpoint::Listen() {
    if (socket_ >= 0) return true;
    const std::uint32_t id = TakeFreshId();
    const auto path = WindowEndpointPath(id);
    if (id == 0 || !path || !platform::FitsAnAddress(*path)) {
        ReleaseId(id);
        return false;
    }
    const sockaddr_un address = platform::AddressOf(*path);
    // A socket left under this id by an ended process of the same number.
    ::unlink(path->c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // The mode is narrowed between bind and listen, because no connection is accepted before
    // listen.
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path->c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
        if (fd >= 0) ::close(fd);
        ReleaseId(id);
        return false;
    }
    socket_ = fd;
    id_ = id;
    path_ = *path;
    auto* notifier = new QSocketNotifier(socket_, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] { Accept(); });
    return true;
}

// One activation may stand for several waiting connections, so the loop goes on until accept4
// fails; the socket has to be non-blocking for that, or the last call would hang the event loop.
void WindowEndpoint::Accept() {
    for (;;) {
        const int fd = ::accept4(socket_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        if (PeerUser(fd) != ::getuid()) {
            ::close(fd);
            continue;
        }
        // The endpoint owns the connection, so the captured pointer stays valid for the handler.
        // Whether the window is enabled is asked when the request is complete, not when the peer
        // connects.
        new Connection(fd, this, [this](const HotScanRequest& request) {
            if (!windowEnabled_()) return kAnswerWindowDisabled;
            platform::PostPrivateMessage(parent(),
                                         platform::RegisterMessageName(kHotScanMessageName),
                                         static_cast<std::intptr_t>(request.wParam),
                                         static_cast<std::intptr_t>(request.lParam));
            return kAnswerDelivered;
        });
    }
}

}  // namespace twainport
