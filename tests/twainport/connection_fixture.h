// A fresh connection over the fake manager for each test, with a private
// settings folder, recorded messages and windows that only the test knows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"
#include "tests/twainport/fake_dsm/fake_dsm.h"
#include "twainport/capability_containers.h"
#include "twainport/parent_window.h"
#include "twainport/twain_connection.h"
#include "twainport/twain_session.h"
#include "twainport/twain_test_state.h"

namespace twainport_testing {

// Windows as handles the test declares; records what is done to them.
class TestWindows final : public twainport::ParentWindow {
public:
    bool IsWindow(void* handle) const override { return windows.contains(handle); }
    bool IsEnabled(void* handle) const override { return !disabled.contains(handle); }
    void SetEnabled(void* handle, bool enabled) override {
        if (enabled) {
            disabled.erase(handle);
        } else {
            disabled.insert(handle);
        }
    }
    bool IsActive(void* handle) const override { return active == handle; }
    void Activate(void* handle) override { active = handle; }

    std::set<void*> windows;
    std::set<void*> disabled;
    void* active = nullptr;
};

class ConnectionTest : public ::testing::Test {
protected:
    ConnectionTest() {
        FakeDsmReset();
        twainport::CurrentTestState() = {};
        windows_.windows.insert(parent());
        twainport::InstallParentWindow(&windows_);
    }
    ~ConnectionTest() override { twainport::InstallParentWindow(nullptr); }

    void* parent() { return &parentWindow_; }

    // The calls the manager saw since the reset.
    static std::vector<FakeDsmCall> Calls() {
        std::vector<FakeDsmCall> calls(FakeDsmCallCount());
        for (size_t i = 0; i < calls.size(); ++i)
            FakeDsmCallAt(i, &calls[i]);
        return calls;
    }

    // The calls of one triplet.
    static std::vector<FakeDsmCall> CallsOf(TW_UINT16 dat, TW_UINT16 msg) {
        std::vector<FakeDsmCall> found;
        for (const FakeDsmCall& call : Calls()) {
            if (call.dat == dat && call.msg == msg) found.push_back(call);
        }
        return found;
    }

    // Whether the connection's flags say what the manager's state says.
    void ExpectFlagsInStepWithTheManager() const {
        const int state = FakeDsmState();
        EXPECT_EQ(connection_->managerOpen(), state >= 3) << "state " << state;
        EXPECT_EQ(connection_->sourceOpen(), state >= 4) << "state " << state;
        EXPECT_EQ(connection_->sourceEnabled(), state >= 5) << "state " << state;
        EXPECT_EQ(connection_->transferPending(), state >= 6) << "state " << state;
    }

    testing_support::TempDir config_;
    testing_support::ScopedEnvironment configHome_{"XDG_CONFIG_HOME", config_.path()};
    testing_support::ScopedEnvironment manager_{"MORTENAB_TWAIN_DSM", FAKE_DSM_PATH};
    testing_support::RecordingPrompterScope prompts_;
    TestWindows windows_;
    int parentWindow_ = 0;
    std::unique_ptr<twainport::TwainConnection> connection_ =
        std::make_unique<twainport::TwainConnection>();
};

// A number as a fixed-point item of a container.
inline TW_UINT32 FixItem(double value) {
    return twainport::ToItem(TWTY_FIX32, value);
}

// The source "Flatbed" open, the current test state its own; `Reopen`
// starts again after the test scripted the fake anew.
class OpenSourceTest : public ConnectionTest {
protected:
    OpenSourceTest() { Reopen(); }
    ~OpenSourceTest() override { twainport::CloseTwain(*connection_); }

    void Reopen() {
        twainport::CloseTwain(*connection_);
        FakeDsmReset();
        FakeDsmAddSource("Flatbed", "Maker", "Family");
        twainport::CurrentTestState() = {};
        twainport::SetSourceName(twainport::CurrentTestState(), "Flatbed");
        connection_ = std::make_unique<twainport::TwainConnection>();
        ASSERT_EQ(twainport::OpenTwain(*connection_, parent(), "Flatbed"), 1);
    }

    // The capability sets the source saw.
    static std::vector<FakeDsmCall> Sets() { return CallsOf(DAT_CAPABILITY, MSG_SET); }
    // The sets of one capability.
    static std::vector<FakeDsmCall> SetsOf(TW_UINT16 cap) {
        std::vector<FakeDsmCall> found;
        for (const FakeDsmCall& call : Sets()) {
            if (call.cap == cap) found.push_back(call);
        }
        return found;
    }
};

}  // namespace twainport_testing
