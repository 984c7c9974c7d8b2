// Test support for the hot-button message within one process: windows that
// record the private messages they get, and a post that waits for the
// endpoint's answer on another thread while this one runs the event loop,
// as the endpoint's own process would.
#pragma once

#include <QCoreApplication>
#include <chrono>
#include <cstdint>
#include <future>
#include <vector>

#include "platform/private_messages.h"

namespace twainport_testing {

struct ReceivedMessage {
    int number;
    std::intptr_t wParam;
    std::intptr_t lParam;
    friend bool operator==(const ReceivedMessage&, const ReceivedMessage&) = default;
};

// A window (QObject or QWidget) that records its private messages.
template <typename Window>
class RecordingWindow final : public Window {
public:
    bool event(QEvent* event) override {
        if (const auto* message = platform::AsPrivateMessage(event)) {
            messages.push_back({message->message(), message->wParam(), message->lParam()});
            return true;
        }
        return Window::event(event);
    }
    std::vector<ReceivedMessage> messages;
};

template <typename Post>
auto PostWhilePumping(Post post) {
    auto answer = std::async(std::launch::async, post);
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents();
    return answer.get();
}

}  // namespace twainport_testing
