#include <gtest/gtest.h>

#include "platform/private_messages.h"
#include "platform/registered_messages.h"
#include "tests/platform/process_wide/probe_library.h"
#include "tests/support/recording_prompter.h"

namespace {

// A library holding a copy of its own would print the message to standard
// error instead of showing it through the prompter the program installed.
TEST(ProcessWideStateTest, AnotherLibraryShowsItsMessagesThroughTheInstalledPrompter) {
    testing_support::RecordingPrompterScope scope;
    ProbeWarn("from the library");
    ASSERT_EQ(scope.prompter.texts(), std::vector<std::string>{"from the library"});
    EXPECT_EQ(scope.prompter.shown[0].message.caption, "probe");
}

TEST(ProcessWideStateTest, AnotherLibrarySeesTheSamePrivateMessageType) {
    EXPECT_EQ(ProbePrivateMessageType(), platform::PrivateMessageEvent::EventType());
}

// Whichever module registers a name first, the other gets the same number.
TEST(ProcessWideStateTest, AnotherLibraryGetsTheSameRegisteredMessageNumbers) {
    const int fromProgram = platform::RegisterMessageName("ProcessWideStateTest.ProgramFirst");
    EXPECT_EQ(ProbeRegisteredMessage("ProcessWideStateTest.ProgramFirst"), fromProgram);
    const int fromLibrary = ProbeRegisteredMessage("ProcessWideStateTest.LibraryFirst");
    EXPECT_EQ(platform::RegisterMessageName("ProcessWideStateTest.LibraryFirst"), fromLibrary);
    EXPECT_NE(fromProgram, fromLibrary);
}

}  // namespace
