// The private messages among the panes, their cells, the main view and the
// main frame: one table of numbers (WM_USER + n) for the whole program, and
// the one event type that carries them. "Post" queues the message behind the
// events already waiting; "send" runs the receiver's handler before it
// returns. Receivers take the event in their event() handler and switch on
// its message number.
#pragma once

#include <QEvent>
#include <QObject>
#include <cstdint>
#include <optional>

inline constexpr int WM_USER = 0x400;
// A command by id (wParam), posted as a menu or a bar would give it.
inline constexpr int WM_COMMAND = 0x0111;

inline constexpr int WM_APPLY_DESKTOP = WM_USER + 5;
inline constexpr int WM_TITLEEDIT_END = WM_USER + 6;
inline constexpr int WM_LIST_REEDIT_LABEL = WM_USER + 7;
inline constexpr int WM_LAUNCH_APPLICATION = WM_USER + 8;
inline constexpr int WM_STARTUP_RESTORE = WM_USER + 9;
inline constexpr int WM_THUMB_OPEN = WM_USER + 10;
inline constexpr int WM_THUMB_HOVER = WM_USER + 11;
inline constexpr int WM_CAPTION_CLICK = WM_USER + 12;
inline constexpr int WM_PAGEBAR_PRESS = WM_USER + 13;
inline constexpr int WM_PAGEBAR_STEP = WM_USER + 14;
inline constexpr int WM_THUMB_DELETE = WM_USER + 30;
inline constexpr int WM_THUMB_SELECT_ALL = WM_USER + 31;
inline constexpr int WM_THUMB_UNSTACK_PAGE = WM_USER + 32;
inline constexpr int WM_THUMB_UNSTACK_ALL = WM_USER + 33;
inline constexpr int WM_THUMB_OCR = WM_USER + 34;
inline constexpr int WM_THUMB_EXPORT = WM_USER + 35;
inline constexpr int WM_THUMB_PROPERTIES = WM_USER + 36;
inline constexpr int WM_THUMB_DUPLICATE_ALL = WM_USER + 37;
inline constexpr int WM_THUMB_DUPLICATE_PAGE = WM_USER + 38;
inline constexpr int WM_THUMB_DUPLICATE = WM_USER + 39;
inline constexpr int WM_THUMB_PAGE_ORDER = WM_USER + 40;
inline constexpr int WM_THUMB_RENAME = WM_USER + 41;
inline constexpr int WM_THUMB_ROTATE = WM_USER + 42;
inline constexpr int WM_THUMB_MAKE_STACK = WM_USER + 43;
inline constexpr int WM_THUMB_SHOW_IN_VIEWER = WM_USER + 44;
inline constexpr int WM_THUMB_SHOW_FOLDER = WM_USER + 45;
inline constexpr int WM_SEARCH_RUN = WM_USER + 46;

namespace platform {

// The document a message is about, as the kind and the number of its key in
// the folder's database; the panes convert it to and from their key.
struct MessageKey {
    std::int32_t kind = 0;
    std::int32_t number = 0;

    friend bool operator==(const MessageKey&, const MessageKey&) = default;
};

// One private message. `key` names the document the message is about, when
// the sender knows it, so that a receiver can drop a message whose list index
// went stale before it was handled.
class PrivateMessageEvent final : public QEvent {
public:
    PrivateMessageEvent(int message, std::intptr_t wParam, std::intptr_t lParam,
                        std::optional<MessageKey> key);

    // The event type, registered with Qt once per process.
    static QEvent::Type EventType();

    int message() const { return message_; }
    std::intptr_t wParam() const { return wParam_; }
    std::intptr_t lParam() const { return lParam_; }
    const std::optional<MessageKey>& key() const { return key_; }

private:
    int message_;
    std::intptr_t wParam_;
    std::intptr_t lParam_;
    std::optional<MessageKey> key_;
};

// Queues the message for `receiver`; it is handled once the event loop gets
// to it.
void PostPrivateMessage(QObject* receiver, int message, std::intptr_t wParam = 0,
                        std::intptr_t lParam = 0, std::optional<MessageKey> key = std::nullopt);

// Hands the message to `receiver` at once; true when its event() handler
// took it.
bool SendPrivateMessage(QObject* receiver, int message, std::intptr_t wParam = 0,
                        std::intptr_t lParam = 0, std::optional<MessageKey> key = std::nullopt);

// The private message carried by `event`, or null for any other event.
const PrivateMessageEvent* AsPrivateMessage(const QEvent* event);

}  // namespace platform
