/*
 * Waits for the source by asking it once directly, then on a 10 ms timer inside a local event
 * loop, until it reports a ready transfer or a close request, or the application quits.
 */
#include "twainport/source_event_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <optional>

namespace twainport {
namespace {

// How often the manager is asked while no event of the application comes.
constexpr int kAskIntervalMs = 10;

std::optional<SourceEvent> AskSource(TwainConnection& connection) {
    TW_EVENT event{nullptr, 0};
    // Other return codes, failures included, count as no event yet, so the wait goes on.
    if (connection.CallSource(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event) != TWRC_DSEVENT) {
        return std::nullopt;
    }
    if (event.TWMessage == MSG_XFERREADY) return SourceEvent::TransferReady;
    if (event.TWMessage == MSG_CLOSEDSREQ) return SourceEvent::CloseRequested;
    return std::nullopt;
}

}  // namespace

SourceEvent WaitForSourceEvent(TwainConnection& connection) {
    if (const auto event = AskSource(connection)) return *event;
    if (QCoreApplication::instance() == nullptr) return SourceEvent::Quit;
    std::optional<SourceEvent> answer;
    QEventLoop loop;
    QTimer turn;
    turn.setInterval(kAskIntervalMs);
    QObject::connect(&turn, &QTimer::timeout, &loop, [&] {
        answer = AskSource(connection);
        if (answer) loop.quit();
    });
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop,
                     &QEventLoop::quit);
    turn.start();
    loop.exec();
    // Still empty when the loop was ended by something other than an answer, such as aboutToQuit.
    return answer.value_or(SourceEvent::Quit);
}

}  // namespace twainport
