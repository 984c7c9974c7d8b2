#include "app/request_server.h"

#include <QLocalSocket>
#include <QTimer>
#include <memory>

namespace {

// Sends the answer at once rather than when the event loop next runs: the
// request just queued may start running first and hold the loop for longer
// than its sender waits.
void Answer(QLocalSocket* socket, std::string_view answer) {
    socket->write(answer.data(), static_cast<qint64>(answer.size()));
    socket->flush();
    socket->disconnectFromServer();
}

}  // namespace

RequestServer::RequestServer(Handler handler, int deliveryTimeoutMs, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), deliveryTimeoutMs_(deliveryTimeoutMs) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &RequestServer::Accept);
}

bool RequestServer::Listen(const std::string& socketPath) {
    const QString path = QString::fromStdString(socketPath);
    QLocalServer::removeServer(path);
    return server_.listen(path);
}

void RequestServer::Accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto received = std::make_shared<std::string>();
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, socket, [socket] { Answer(socket, kAnswerRefused); });
        deadline->start(deliveryTimeoutMs_);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, received, deadline] {
            if (!deadline->isActive()) {
                socket->readAll();
                return;
            }
            received->append(socket->readAll().toStdString());
            HandOverRequest request;
            const DecodeResult result = DecodeHandOver(*received, request);
            if (result == DecodeResult::NeedMore) return;
            deadline->stop();
            const bool queued =
                result == DecodeResult::Done && IsWellFormedRequest(request) && handler_(request);
            Answer(socket, queued ? kAnswerQueued : kAnswerRefused);
        });
    }
}
