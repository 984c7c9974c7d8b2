// Keeps the private messages that reach an object, by an event filter; with
// `swallow` they go no further.
#pragma once

#include <QEvent>
#include <QObject>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/private_messages.h"

namespace pane_testing {

// Hooks itself into one object's event stream for its own lifetime and copies the number, both
// parameters and the optional key of a private message into a public list the test reads. Other
// events pass on untouched and unrecorded. The target is held by reference and must outlive the
// recorder, whose destructor takes the filter off again.
class MessageRecorder final : public QObject {
public:
    struct Message {
        int message;
        std::intptr_t wParam;
        std::intptr_t lParam;
        std::optional<platform::MessageKey> key;
    };

    MessageRecorder(QObject& target, bool swallow) : target_(target), swallow_(swallow) {
        target_.installEventFilter(this);
    }
    ~MessageRecorder() override { target_.removeEventFilter(this); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    bool eventFilter(QObject*, QEvent* event) override {
        const platform::PrivateMessageEvent* message = platform::AsPrivateMessage(event);
        if (message == nullptr) return false;
        messages.push_back(
            {message->message(), message->wParam(), message->lParam(), message->key()});
        // Reached only after the message is recorded, so swallowing loses nothing from the list.
        return swallow_;
    }

    std::vector<Message> messages;

private:
    QObject& target_;
    bool swallow_;
};

}  // namespace pane_testing
