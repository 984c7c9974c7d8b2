/*
 * Packs a message number, two integers and an optional key into one custom Qt event type and
 * delivers it queued or at once. A receiver passes its events to AsPrivateMessage, which compares
 * the type before it casts.
 */
#include "platform/private_messages.h"

#include <QCoreApplication>

namespace platform {

PrivateMessageEvent::PrivateMessageEvent(int message, std::intptr_t wParam, std::intptr_t lParam,
                                         std::optional<MessageKey> key)
    : QEvent(EventType()), message_(message), wParam_(wParam), lParam_(lParam), key_(key) {}

QEvent::Type PrivateMessageEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostPrivateMessage(QObject* receiver, int message, std::intptr_t wParam, std::intptr_t lParam,
                        std::optional<MessageKey> key) {
    // The event must be on the heap, because the Qt queue owns it from here and deletes it after
    // delivery.
    QCoreApplication::postEvent(receiver, new PrivateMessageEvent(message, wParam, lParam, key));
}

bool SendPrivateMessage(QObject* receiver, int message, std::intptr_t wParam, std::intptr_t lParam,
                        std::optional<MessageKey> key) {
    // Sending takes no ownership; the event ends with this call, so a handler must not keep a
    // pointer to it.
    PrivateMessageEvent event(message, wParam, lParam, key);
    return QCoreApplication::sendEvent(receiver, &event);
}

const PrivateMessageEvent* AsPrivateMessage(const QEvent* event) {
    return event->type() == PrivateMessageEvent::EventType()
               ? static_cast<const PrivateMessageEvent*>(event)
               : nullptr;
}

}  // namespace platform
