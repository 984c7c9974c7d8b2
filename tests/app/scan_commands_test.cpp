// The main frame's scan commands over a fake front end that plays the
// scanner's part: pages arrive as the page message while the scan runs, the
// window is disabled meanwhile and enabled again however the scan ends, and
// the pages written are registered.
#include <gtest/gtest.h>

#include <QFrame>

#include "app/core/app_folders.h"
#include "app/core/command_ids.h"
#include "app/core/profile_store.h"
#include "app/core/work_folders.h"
#include "app/main_frame.h"
#include "platform/private_messages.h"
#include "platform/registered_messages.h"
#include "store/disk_checks.h"
#include "tests/app/packed_dib.h"
#include "tests/app/shell_fakes.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::CallLog;
using testing_support::DibShape;

// Sends one page to the owner as the front end does.
void SendPage(QWidget& owner, const DibShape& shape) {
    // The message id is looked up by name, and the 1 marks the block as a page. release() gives up
    // the block, so whoever handles the message owns it from here and has to free it.
    platform::SendPrivateMessage(
        &owner, platform::RegisterMessageName("SENDTWAINPORTDRVMESSAGE"), 1,
        reinterpret_cast<std::intptr_t>(testing_support::DibBlock(shape).release()));
}

// The frame is declared after the router, the profile and the shell it is built on, so it is
// destroyed before them. Keep that order when adding members.
class ScanCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::EnsureApplication();
        ASSERT_TRUE(InitAppFolders(prefix / "bin/mortenab"));
        frame = std::make_unique<CMainFrame>(router, profile, shell.services);
        // Events posted while the frame was built run here, before the busy flag and the call log
        // are reset, so a test sees only the calls it causes itself.
        QCoreApplication::processEvents();
        frame->Requests.RequestsBusy = false;
        shell.log.clear();
        // The folder is listed at the moment of registration, so each entry shows what the
        // document could find then, not what is left when the command returns.
        shell.document.onRegister = [this] {
            registered.push_back(testing_support::SortedNames(WorkFolder(kScanOutWorkFolder)));
        };
    }
    // The free space source is set through a free function and would outlive the test, so an empty
    // one is put back even when a test stops at a failed assertion.
    void TearDown() override { SetFreeSpaceSource({}); }

    testing_support::TempDir prefix;
    testing_support::TempDir dir;
    ProfileStore profile{dir / "MortenaB.conf"};
    testing_support::FakeShell shell;
    testing_support::RecordingPrompterScope prompts;
    CommandRouter router;
    std::unique_ptr<CMainFrame> frame;
    // The scan output folder each registration found.
    std::vector<std::vector<std::string>> registered;
};

// The capacity of 499 has to arrive unchanged as the front end's limit, and the two pages sent
// have to be registered together, in one call.
TEST_F(ScanCommandsTest, TheScanCommandScansUnderTheFolderLimitAndRegistersThePages) {
    shell.document.scanCapacity = 499;
    const QFrame* host = nullptr;
    int hostId = 0;
    // This runs while the scan is on, the only time the host window can be looked up. Its id is
    // read here because the window no longer exists when the command returns.
    shell.scanning.deliver = [&host, &hostId](QWidget& owner) {
        host = owner.findChild<QFrame*>("no name");
        ASSERT_TRUE(host != nullptr && !host->isHidden());
        hostId = host->property("controlId").toInt();
        SendPage(owner, {.bits = 1});
        SendPage(owner, {.bits = 24});
    };
    // A disabled action ignores trigger(), so the actions are updated and checked first; otherwise
    // a scan that never started would look like a failed one.
    router.UpdateActions();
    ASSERT_TRUE(router.Action(kCmdScan)->isEnabled());
    router.Action(kCmdScan)->trigger();
    EXPECT_EQ(shell.requests.runs, std::vector<std::string>{"scan"});
    EXPECT_EQ(shell.scanning.limits, std::vector<int>{499});
    // Only the address is compared: the host has been destroyed by now and must not be
    // dereferenced.
    EXPECT_EQ(shell.scanning.parent, host);
    EXPECT_EQ(hostId, 2005);
    EXPECT_FALSE(shell.scanning.ownerEnabled);
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_EQ(frame->findChild<QFrame*>("no name"), nullptr) << "the host window is gone";
    EXPECT_EQ(registered, (std::vector<std::vector<std::string>>{{"1.bmp", "2.bmp"}}));
    EXPECT_FALSE(frame->Requests.RequestsBusy);
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

TEST_F(ScanCommandsTest, AFolderThatRefusesTheScanScansNothing) {
    shell.document.scanCapacity = std::nullopt;
    frame->OnCommand(kCmdScan);
    // The hot scan goes through the request queue, so events have to run before its refusal can be
    // checked.
    frame->QueueRequest({RequestKind::HotScan, ""});
    QCoreApplication::processEvents();
    EXPECT_TRUE(shell.requests.runs.empty());
    EXPECT_TRUE(registered.empty());
    EXPECT_TRUE(frame->isEnabled());
}

// The hot scan makes the scan command's checks and runs under the current
// folder's capacity, whatever limit the scan before it left.
TEST_F(ScanCommandsTest, TheHotScanRunsUnderTheFoldersCapacityWhateverTheLastScanLeft) {
    // This first scan has no deliver function and so writes no page, yet it is registered: hence
    // the empty list before {"1.bmp"} below. Its limit of 1 must not carry over to the hot scan,
    // which gets 7.
    shell.document.scanCapacity = 1;
    frame->OnCommand(kCmdScan);
    shell.document.scanCapacity = 7;
    shell.scanning.deliver = [](QWidget& owner) { SendPage(owner, {}); };
    frame->QueueRequest({RequestKind::HotScan, ""});
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.requests.runs, (std::vector<std::string>{"scan", "hot scan"}));
    EXPECT_EQ(shell.scanning.limits, (std::vector<int>{1, 7}));
    EXPECT_EQ(shell.scanning.parent, nullptr);
    EXPECT_FALSE(shell.scanning.ownerEnabled);
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_EQ(registered, (std::vector<std::vector<std::string>>{{}, {"1.bmp"}}));
}

// However the scan ends, the window is enabled again afterwards and the
// pages written before the end are registered.
TEST_F(ScanCommandsTest, TheWindowIsEnabledAgainOnEveryWayOutOfAScan) {
    const testing_support::FilePermissionsApply asAUser;
    const struct {
        const char* name;
        std::function<void(QWidget&)> deliver;
        std::vector<std::string> registered;
        CallLog frontEnd;
    } cases[] = {
        {"pages and the end", [](QWidget& owner) { SendPage(owner, {}); }, {"1.bmp"}, {}},
        {"a full disk after the first page",
         [](QWidget& owner) {
             // The first page is written before the source is replaced. With 100 bytes free the
             // second cannot fit, as a page needs its own size plus 2 MiB, so the front end is
             // told to abort and close, and only 1.bmp is registered.
             SendPage(owner, {});
             SetFreeSpaceSource([](const std::string&) { return std::uint64_t{100}; });
             SendPage(owner, {});
         },
         {"1.bmp"},
         {"AbortTwain 1", "CloseTwain"}},
        {"no page", [](QWidget&) {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        registered.clear();
        shell.log.clear();
        // The full disk case leaves its own source behind, so each case starts by dropping it.
        SetFreeSpaceSource({});
        shell.scanning.deliver = c.deliver;
        frame->OnCommand(kCmdScan);
        EXPECT_FALSE(shell.scanning.ownerEnabled);
        EXPECT_TRUE(frame->isEnabled());
        // One registration is expected per scan, even with no page: the last case gives one empty
        // list, not an empty outer vector.
        EXPECT_EQ(registered, std::vector<std::vector<std::string>>{c.registered});
        EXPECT_EQ(shell.log, c.frontEnd);
    }
}

TEST_F(ScanCommandsTest, ChoosingTheScannerRunsTheFrontEndsDialogAndThenTheWaitingRequests) {
    router.UpdateActions();
    ASSERT_TRUE(router.Action(kCmdChooseScanner)->isEnabled());
    // The import is queued while the scanner dialog has the frame busy, so it has to wait. The
    // test processes no events after the trigger, so the import must have run by the time the
    // command returns.
    shell.requests.onRun = [this](const std::string& run) {
        if (run == "select scanner")
            frame->QueueRequest({RequestKind::CommandLineImport, "\"/a.tif\""});
    };
    router.Action(kCmdChooseScanner)->trigger();
    EXPECT_EQ(shell.requests.runs,
              (std::vector<std::string>{"select scanner", "import \"/a.tif\""}));
    EXPECT_FALSE(frame->Requests.RequestsBusy);
}

}  // namespace
