// Test support: the TWAIN library's own connection over the SANE manager and
// its test backend, with a private settings folder, recorded messages and a
// live application window as the parent.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

#include "platform/global_block.h"
#include "platform/imaging/packed_dib.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"
#include "tests/twaindsm/sane_manager.h"
#include "twainport/capability_setters.h"
#include "twainport/image_layout.h"
#include "twainport/qt_parent_window.h"
#include "twainport/read_result.h"
#include "twainport/source_test.h"
#include "twainport/transfer_progress.h"
#include "twainport/twain_connection.h"
#include "twainport/twain_read.h"
#include "twainport/twain_session.h"
#include "twainport/twain_test_state.h"

namespace twaindsm_test {

inline const std::string kTestSource = "Noname frontend-tester";

class LibraryTest : public ::testing::Test {
protected:
    LibraryTest() {
        twainport::InstallQtParentWindow();
        twainport::CurrentTestState() = {};
    }
    ~LibraryTest() override {
        twainport::CloseTwain(connection_);
        GlobalBlockFree(dib_);
    }

    // The test backend's settings for the next opening of the manager.
    void UseBackend(const std::string& testConf) {
        backend_.reset();
        backend_ = std::make_unique<SaneManager>(testConf);
    }

    // Opens the test source for pages of 20 x 10 mm at 254 dpi (200 x 100
    // pixels) of the colour type (1 black and white, 2 grey, 8 colour).
    void Open(int colorType = 2) {
        ASSERT_EQ(twainport::OpenTwain(connection_, &window_, kTestSource.c_str()), 1);
        twainport::SetSourceName(twainport::CurrentTestState(), kTestSource);
        ASSERT_EQ(twainport::SetTwainColorType(connection_, colorType), 1);
        ASSERT_EQ(twainport::SetTwainDPI(connection_, 254), 1);
        ASSERT_EQ(twainport::SetTwainLayout(connection_, {0, 0, 200, 100}), 1);
    }

    int Read(unsigned flags) {
        twainport::NoTransferProgress progress;
        return static_cast<int>(twainport::ReadTwain(connection_, nullptr, &dib_, flags, progress));
    }

    QApplication& application_ = testing_support::EnsureApplication();  // before the window
    // The layout of the page read last.
    std::optional<imaging::DibLayout> Page() const {
        if (dib_ == nullptr) return std::nullopt;
        return imaging::ParseDibLayout(
            {static_cast<const unsigned char*>(GlobalBlockData(dib_)), GlobalBlockSize(dib_)});
    }

    testing_support::TempDir config_;
    testing_support::ScopedEnvironment configHome_{"XDG_CONFIG_HOME", config_.path()};
    testing_support::ScopedEnvironment manager_{"MORTENAB_TWAIN_DSM", TWAINDSM_LIBRARY};
    testing_support::RecordingPrompterScope prompts_;
    std::unique_ptr<SaneManager> backend_ = std::make_unique<SaneManager>();
    QWidget window_;
    twainport::TwainConnection connection_;
    void* dib_ = nullptr;
};

}  // namespace twaindsm_test
