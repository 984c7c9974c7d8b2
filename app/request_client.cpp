#include "app/request_client.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

namespace {

constexpr int kRetryPauseMs = 50;

int Remaining(const QElapsedTimer& clock, std::chrono::milliseconds limit) {
    return static_cast<int>(std::max<qint64>(0, limit.count() - clock.elapsed()));
}

bool ConnectWithin(QLocalSocket& socket, const QString& path, std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    while (true) {
        socket.connectToServer(path);
        if (socket.waitForConnected(Remaining(clock, limit))) return true;
        socket.abort();
        if (Remaining(clock, limit) == 0) return false;
        QThread::msleep(kRetryPauseMs);
    }
}

}  // namespace

HandOverResult SendHandOver(const std::string& socketPath, const HandOverRequest& request,
                            HandOverTiming timing) {
    QLocalSocket socket;
    if (!ConnectWithin(socket, QString::fromStdString(socketPath), timing.connectFor)) {
        return HandOverResult::NotDelivered;
    }
    const std::string bytes = EncodeHandOver(request);
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    QElapsedTimer clock;
    clock.start();
    while (socket.bytesToWrite() > 0 &&
           socket.waitForBytesWritten(Remaining(clock, timing.answerWithin))) {
    }
    if (socket.bytesToWrite() > 0) {
        // Part of the request never left: the running instance refuses the
        // part it has.
        socket.abort();
        return HandOverResult::NotDelivered;
    }
    std::string answer;
    while (answer.find('\n') == std::string::npos) {
        if (!socket.waitForReadyRead(Remaining(clock, timing.answerWithin))) break;
        answer += socket.readAll().toStdString();
    }
    if (answer == kAnswerQueued) return HandOverResult::Queued;
    return answer == kAnswerRefused ? HandOverResult::Refused : HandOverResult::NoAnswerYet;
}
