/*
 * Checks that private messages have distinct numbers and travel as Qt events in two ways. A sent
 * message is handled before the call returns and reports whether the receiver took it, while a
 * posted one waits for the event loop. The receiver below records what it takes, so the order of
 * its records shows the order of delivery.
 */
#include "platform/private_messages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <set>
#include <vector>

#include "tests/support/app_object.h"

namespace {

// Posted events are delivered through the application object, so it must exist before a test calls
// processEvents().
QCoreApplication& Application() {
    return testing_support::EnsureAppObject<QCoreApplication>();
}

// A copy of the message's fields, because Qt deletes a posted event once it has been delivered.
struct Received {
    int message;
    std::intptr_t wParam;
    std::intptr_t lParam;
    std::optional<platform::MessageKey> key;
};

// Takes the messages of the thumbnail pane's table and records them.
class Receiver : public QObject {
public:
    bool event(QEvent* event) override {
        const auto* message = platform::AsPrivateMessage(event);
        if (message == nullptr) return QObject::event(event);
        // Returning false is how a message is refused: the sender gets false and nothing is
        // recorded. WM_THUMB_OPEN falls below this limit.
        if (message->message() < WM_THUMB_DELETE) return false;
        received.push_back(
            {message->message(), message->wParam(), message->lParam(), message->key()});
        return true;
    }
    std::vector<Received> received;
};

// Two messages on one number would reach each other's handlers.
TEST(PrivateMessagesTest, EveryMessageHasItsOwnNumber) {
    // The list is kept by hand, so a new message is checked only once it is added here.
    const std::vector<int> table = {
        WM_APPLY_DESKTOP,        WM_TITLEEDIT_END,     WM_LIST_REEDIT_LABEL,
        WM_LAUNCH_APPLICATION,   WM_STARTUP_RESTORE,   WM_THUMB_OPEN,
        WM_THUMB_HOVER,          WM_CAPTION_CLICK,     WM_PAGEBAR_PRESS,
        WM_PAGEBAR_STEP,         WM_THUMB_DELETE,      WM_THUMB_SELECT_ALL,
        WM_THUMB_UNSTACK_PAGE,   WM_THUMB_UNSTACK_ALL, WM_THUMB_OCR,
        WM_THUMB_EXPORT,         WM_THUMB_PROPERTIES,  WM_THUMB_DUPLICATE_ALL,
        WM_THUMB_DUPLICATE_PAGE, WM_THUMB_DUPLICATE,   WM_THUMB_PAGE_ORDER,
        WM_THUMB_RENAME,         WM_THUMB_ROTATE,      WM_THUMB_MAKE_STACK,
        WM_THUMB_SHOW_IN_VIEWER, WM_THUMB_SHOW_FOLDER, WM_SEARCH_RUN};
    const std::set<int> distinct(table.begin(), table.end());
    // The set drops duplicates, so a shared number makes it smaller than the table. It is also
    // sorted, so comparing its first element with WM_USER covers the whole table.
    EXPECT_EQ(distinct.size(), table.size());
    EXPECT_GT(*distinct.begin(), WM_USER);
}

TEST(PrivateMessagesTest, APostedMessageWaitsItsTurnASentOneRunsAtOnce) {
    Application();
    Receiver receiver;
    platform::PostPrivateMessage(&receiver, WM_THUMB_OPEN, 3);
    platform::PostPrivateMessage(&receiver, WM_THUMB_PROPERTIES, 4, 0, platform::MessageKey{1, 12});
    EXPECT_TRUE(platform::SendPrivateMessage(&receiver, WM_THUMB_UNSTACK_PAGE, 5, 6,
                                             platform::MessageKey{0, 9}));
    EXPECT_FALSE(platform::SendPrivateMessage(&receiver, WM_THUMB_OPEN));
    // Both posted messages are still queued here, so the one record comes from the sent message
    // although it was issued last.
    ASSERT_EQ(receiver.received.size(), 1u);
    EXPECT_EQ(receiver.received[0].message, WM_THUMB_UNSTACK_PAGE);
    EXPECT_EQ(receiver.received[0].lParam, 6);
    EXPECT_EQ(receiver.received[0].key, (platform::MessageKey{0, 9}));

    // The queue now delivers WM_THUMB_OPEN, which is refused, and then WM_THUMB_PROPERTIES, so two
    // posted messages add just one record.
    QCoreApplication::processEvents();
    ASSERT_EQ(receiver.received.size(), 2u);
    EXPECT_EQ(receiver.received[1].message, WM_THUMB_PROPERTIES);
    EXPECT_EQ(receiver.received[1].wParam, 4);
    EXPECT_EQ(receiver.received[1].key, (platform::MessageKey{1, 12}));
}

}  // namespace
