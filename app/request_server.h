// The running instance's end of the hand-over: a local (AF_UNIX) socket,
// readable by this user alone, on which other instances of the program
// deliver one request each and wait for the answer. Whatever arrives is read
// with bounds: a connection that sends no whole request in time, sends more
// than one, or sends anything that is not a well-formed request gets
// "refused" and is closed; nothing of it is queued. A queued request is
// answered "queued" as soon as it is queued, before it runs.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>

#include "app/core/hand_over.h"
#include "platform/local_socket.h"

class RequestServer : public QObject {
    Q_OBJECT

public:
    // Takes a well-formed request; true when it was queued.
    using Handler = std::function<bool(const HandOverRequest&)>;

    // `deliveryTimeoutMs`: how long a connection may take to deliver its
    // request.
    explicit RequestServer(Handler handler, int deliveryTimeoutMs = 5000,
                           QObject* parent = nullptr);
    ~RequestServer() override;

    // Listens at `socketPath` (a socket left there by an instance that ended
    // is replaced); false when it cannot.
    bool Listen(const std::string& socketPath);

private:
    void Accept();

    Handler handler_;
    int deliveryTimeoutMs_;
    platform::SocketHandle listening_;
    std::string socketPath_;
    std::unique_ptr<QSocketNotifier> incoming_;
};
