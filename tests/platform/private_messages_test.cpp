#include "platform/private_messages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <vector>

#include "tests/support/app_object.h"

namespace {

QCoreApplication& Application() {
    return testing_support::EnsureAppObject<QCoreApplication>();
}

struct Received {
    int message;
    std::intptr_t wParam;
    std::intptr_t lParam;
    std::optional<ObjectKey> key;
};

// Takes the messages of the thumbnail pane's table and records them.
class Receiver : public QObject {
public:
    bool event(QEvent* event) override {
        const auto* message = platform::AsPrivateMessage(event);
        if (message == nullptr) return QObject::event(event);
        if (message->message() < WM_THUMB_DELETE) return false;
        received.push_back(
            {message->message(), message->wParam(), message->lParam(), message->key()});
        return true;
    }
    std::vector<Received> received;
};

TEST(PrivateMessagesTest, TheTableKeepsItsNumbers) {
    EXPECT_EQ(WM_APPLY_DESKTOP, 0x405);
    EXPECT_EQ(WM_STARTUP_RESTORE, 0x409);
    EXPECT_EQ(WM_PAGEBAR_STEP, 0x40E);
    EXPECT_EQ(WM_THUMB_DELETE, 0x41E);
    EXPECT_EQ(WM_THUMB_UNSTACK_PAGE, 0x420);
    EXPECT_EQ(WM_SEARCH_RUN, 0x42E);
}

TEST(PrivateMessagesTest, APostedMessageWaitsItsTurnASentOneRunsAtOnce) {
    Application();
    Receiver receiver;
    platform::PostPrivateMessage(&receiver, WM_THUMB_OPEN, 3);
    platform::PostPrivateMessage(&receiver, WM_THUMB_PROPERTIES, 4, 0,
                                 ObjectKey{ObjectKey::kStack, 12});
    EXPECT_TRUE(
        platform::SendPrivateMessage(&receiver, WM_THUMB_UNSTACK_PAGE, 5, 6, ObjectKey{0, 9}));
    EXPECT_FALSE(platform::SendPrivateMessage(&receiver, WM_THUMB_OPEN));
    ASSERT_EQ(receiver.received.size(), 1u);
    EXPECT_EQ(receiver.received[0].message, WM_THUMB_UNSTACK_PAGE);
    EXPECT_EQ(receiver.received[0].lParam, 6);
    EXPECT_EQ(receiver.received[0].key, (ObjectKey{0, 9}));

    QCoreApplication::processEvents();
    ASSERT_EQ(receiver.received.size(), 2u);
    EXPECT_EQ(receiver.received[1].message, WM_THUMB_PROPERTIES);
    EXPECT_EQ(receiver.received[1].wParam, 4);
    EXPECT_EQ(receiver.received[1].key, (ObjectKey{ObjectKey::kStack, 12}));
}

TEST(PrivateMessagesTest, AMessagePostedToAReceiverThatIsGoneIsDropped) {
    Application();
    auto receiver = std::make_unique<Receiver>();
    platform::PostPrivateMessage(receiver.get(), WM_THUMB_DELETE);
    receiver.reset();
    QCoreApplication::processEvents();
    SUCCEED();
}

}  // namespace
