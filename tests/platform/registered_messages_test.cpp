/*
 * Checks that a name gets a number on first registration and the same one whenever it is asked for
 * again, whatever the case of its ASCII letters.
 */
#include "platform/registered_messages.h"

#include <gtest/gtest.h>

namespace {

TEST(RegisteredMessagesTest, EachNameGetsOneNumberInTheRegisteredRange) {
    const int first = platform::RegisterMessageName("RegisteredMessagesTest.First");
    const int second = platform::RegisterMessageName("RegisteredMessagesTest.Second");
    EXPECT_GE(first, platform::kFirstRegisteredMessage);
    EXPECT_LE(second, platform::kLastRegisteredMessage);
    EXPECT_NE(first, second);
    EXPECT_EQ(platform::RegisterMessageName("RegisteredMessagesTest.First"), first);
    EXPECT_EQ(platform::RegisterMessageName("registeredmessagestest.FIRST"), first)
        << "names are compared ignoring case";
}

TEST(RegisteredMessagesTest, AnEmptyNameGetsNoNumber) {
    // Zero means that no number was given, so callers can test for it.
    EXPECT_EQ(platform::RegisterMessageName(""), 0);
}

}  // namespace
