/*
 * Records the prompt a message code leads to and compares its text, icon and caption.
 */
#include "twainport/twain_messages.h"

#include <gtest/gtest.h>

#include "tests/support/recording_prompter.h"

namespace {

using twainport::TwainMessage;

TEST(TwainMessagesTest, AMessageWithoutTextFallsBackToTheUnknownErrorWithTheCriticalIcon) {
    struct Case {
        TwainMessage message;
        platform::PromptIcon icon;
    };
    // The value 2, cast into the enum, shows the same text as UnknownError, but with the critical
    // icon instead of the warning.
    const std::vector<Case> cases = {
        {TwainMessage::UnknownError, platform::PromptIcon::Warning},
        {static_cast<TwainMessage>(2), platform::PromptIcon::Critical},
    };
    for (const Case& c : cases) {
        testing_support::RecordingPrompterScope prompts;
        twainport::ShowTwainMessage(c.message);
        // Stops the test if nothing was recorded, since shown[0] is read below.
        ASSERT_EQ(prompts.prompter.texts(),
                  std::vector<std::string>{"ｽｷｬﾝ中に原因不明のｴﾗｰが発生しました"});
        EXPECT_EQ(prompts.prompter.shown[0].message.icon, c.icon);
        EXPECT_EQ(prompts.prompter.shown[0].message.caption, "ｽｷｬﾝ");
    }
}

}  // namespace
