// Test support: the TWAIN library (libTwainPort.so) over the fake manager,
// with a private settings folder, recorded messages and the source "Flatbed"
// whose saved test state the test chooses; the calls the manager saw as a
// short text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"
#include "tests/twainport/fake_dsm/fake_dsm.h"
#include "twainport/twain_test_state.h"

namespace scanfront_testing {

inline constexpr const char* kFakeSource = "Flatbed";

// A test state of the source with ranges 0..255 for brightness and
// threshold and -100..100 for contrast, all in steps of 1, over an area of
// 2000 x 3000.
twainport::TwainTestState PlainState(const std::string& source = kFakeSource,
                                     std::uint32_t flags4 = 0);

class FakeSourceTest : public ::testing::Test {
protected:
    FakeSourceTest();
    ~FakeSourceTest() override;

    // A source of the fake manager, with the state saved as its own so that
    // the library takes it (a name the library has not made current yet).
    static void AddSource(const twainport::TwainTestState& state);

    // The source's feeder: 1 on, 0 off, with paper loaded or not.
    static void ScriptFeeder(bool loaded);

    // Every page of `count` a grey page of 16 x 8 pixels as a native
    // transfer.
    static void ScriptGreyPages(int count);
    // As above with 1-bit pages.
    static void ScriptBlackAndWhitePages(int count);

    // The settings the source was given, in order: "dpi300", "area",
    // "adf1", "px0" (the protocol's pixel type), "B128", "T127", "C0";
    // repeated feeder settings count once.
    static std::string Settings();

    QApplication& application_ = testing_support::EnsureApplication();
    testing_support::TempDir config_;
    testing_support::ScopedEnvironment configHome_{"XDG_CONFIG_HOME", config_.path()};
    testing_support::ScopedEnvironment manager_{"MORTENAB_TWAIN_DSM", FAKE_DSM_PATH};
    testing_support::RecordingPrompterScope prompts_;
};

}  // namespace scanfront_testing
