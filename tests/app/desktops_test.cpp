// The main frame's desktops, start-up restore and request drain, offscreen
// with fakes of the document and the import: which desktop and folder the
// start shows, when queued requests run, and the desktop bar and dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/command_router.h"
#include "app/core/app_folders.h"
#include "app/core/command_ids.h"
#include "app/core/profile_store.h"
#include "app/core/request_runs.h"
#include "app/core/work_folders.h"
#include "app/main_frame.h"
#include "import/outside/outside_request_runs.h"
#include "import/outside/outside_requests.h"
#include "store/known_folders.h"
#include "tests/app/shell_fakes.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::CallLog;
using testing_support::TempDir;
using testing_support::WriteFile;

// Builds the frame over a profile file in a temporary folder. A frame can be thrown away and made
// again over the same file, which is how these tests play a restart. The start-up restore waits in
// the event loop, so a test decides by processEvents when it happens.
class DesktopsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::EnsureApplication();
        // A fatal failure here keeps the test body from running, so no frame is made over folders
        // that were not set up.
        ASSERT_TRUE(InitAppFolders(prefix / "bin/mortenab"));
        for (const char* folder : {"A/sub", "B/sub"})
            std::filesystem::create_directories(desks / folder);
        // The runs go into the same log as the document's calls, so that
        // their order against the restore shows.
        shell.requests.onRun = [this](const std::string& run) {
            shell.log.push_back("run " + run);
        };
    }

    // A frame over `lines` of the profile, its start-up restore not run yet.
    CMainFrame& MakeFrame(const std::string& lines) {
        // The file is written before the store is built over it. The form without arguments leaves
        // the file alone, so a frame made by it sees what the last one saved.
        WriteFile(profileFile, "[Browser]\n" + lines);
        return MakeFrame();
    }
    CMainFrame& MakeFrame() {
        // The old frame works on the old store by reference, so it must be destroyed before the
        // store is replaced.
        frame.reset();
        profile = std::make_unique<ProfileStore>(profileFile);
        const ShellServices services{shell.document, shell.viewer, shell.scanner,
                                     shell.search,   *requests,    shell.scanning};
        frame = std::make_unique<CMainFrame>(router, *profile, services);
        // Drops what the constructor logged. The restore has not run yet, so its calls will be the
        // first in the log.
        shell.log.clear();
        return *frame;
    }
    // Makes the frame with the two desktops A and B, B current, and runs the
    // start-up restore.
    CMainFrame& StartWithTwoDesktops(const std::string& more = "") {
        CMainFrame& window = MakeFrame("DesktopHistory0=" + A() + "\nDesktopHistory1=" + B() +
                                       "\nCurrentDesktopIndex=1\n" + more);
        // Runs the waiting restore; its calls are then cleared so that a test sees only what it
        // causes itself.
        QCoreApplication::processEvents();
        shell.log.clear();
        return window;
    }

    // Both paths end in a slash, the form in which desktops are stored, listed and logged; tests
    // that rename or extend a path build it from the folder without relying on this.
    std::string A() { return desks / "A/"; }
    std::string B() { return desks / "B/"; }

    std::vector<std::string> ComboLines() const {
        std::vector<std::string> lines;
        const QComboBox* combo = frame->GetDesktopCombo();
        for (int i = 0; i < combo->count(); ++i)
            lines.push_back(combo->itemText(i).toStdString());
        return lines;
    }

    // Runs `command` while `answer` works the modal dialog it opens.
    static void WithDialog(const std::function<void(QWidget& dialog)>& answer,
                           const std::function<void()>& command) {
        bool answered = false;
        // The command blocks in the dialog's own event loop, so the answer is set up first as a
        // timer that fires inside that loop. The answer has to close the dialog, or the command
        // does not return.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            // ASSERT leaves only this lambda, not the test; `answered` then stays false and the
            // check after the command fails as well.
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
            answered = true;
        });
        command();
        EXPECT_TRUE(answered);
    }

    TempDir prefix;
    TempDir desks;
    TempDir dir;
    std::string profileFile = dir / "MortenaB.conf";
    std::unique_ptr<ProfileStore> profile;
    testing_support::FakeShell shell;
    // A test may point this at other runs, but must do so before MakeFrame, which hands the object
    // to the frame.
    RequestRuns* requests = &shell.requests;
    testing_support::RecordingPrompterScope prompts;
    CommandRouter router;
    // Declared last and so destroyed first, while the router, the store and the fakes it refers to
    // still exist.
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(DesktopsTest, AFirstStartShowsTheSamplesDesktopAndStoresIt) {
    CMainFrame& window = MakeFrame("");
    QCoreApplication::processEvents();
    const std::string samples = GetSamplesFolder();
    EXPECT_TRUE(std::filesystem::is_directory(samples));
    EXPECT_EQ(ComboLines(), std::vector<std::string>{samples});
    EXPECT_EQ(shell.log, (CallLog{"SetDesktop " + samples, "SelectFolderInTree " + samples}));
    // The samples desktop is in the profile right after the start, without a call to
    // SaveFrameState.
    EXPECT_EQ(profile->GetString("DesktopHistory0", ""), samples);
    EXPECT_FALSE(window.Requests.RequestsBusy);
}

TEST_F(DesktopsTest, TheRestoreShowsTheLastFolderOnlyWhenTheSettingsAskForIt) {
    const struct {
        const char* name;
        const char* expand;
        std::string lastFolder;
        // The fake tree's answer to a selection. False plays a folder that is gone, which makes
        // the start try the desktop's own folder next.
        bool treeFindsIt;
        CallLog selected;
    } cases[] = {
        {"the last folder", "1", B() + "sub", true, {"SelectFolderInTree " + B() + "sub"}},
        {"the setting off: the desktop", "0", B() + "sub", true, {"SelectFolderInTree " + B()}},
        {"no last folder: the desktop", "1", "", true, {"SelectFolderInTree " + B()}},
        {"the last folder gone: the desktop",
         "1",
         B() + "gone",
         false,
         {"SelectFolderInTree " + B() + "gone", "SelectFolderInTree " + B()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell.log.clear();
        // Set before the frame is made, because the restore asks the tree as soon as events are
        // processed.
        shell.document.treeSelects = c.treeFindsIt;
        MakeFrame("DesktopHistory0=" + A() + "\nDesktopHistory1=" + B() +
                  "\nCurrentDesktopIndex=1\nKankyoShowExpand=" + c.expand +
                  "\nCurrentFolderPath=" + c.lastFolder + "\n");
        QCoreApplication::processEvents();
        // The desktop is set first in every case; only the folder selected afterwards differs. In
        // the last row that is two attempts, first the missing folder and then the desktop.
        CallLog expected{"SetDesktop " + B()};
        expected.insert(expected.end(), c.selected.begin(), c.selected.end());
        EXPECT_EQ(shell.log, expected);
        // The combo box shows B even when the folder selected lies below it.
        EXPECT_EQ(frame->GetDesktopCombo()->currentText().toStdString(), B());
    }
}

TEST_F(DesktopsTest, RequestsOfTheStartRunAfterTheRestoreInTheirOrder) {
    // No current index is stored here, so the restore takes the first line, A.
    CMainFrame& window = MakeFrame("DesktopHistory0=" + A() + "\n");
    // This program's own command line, queued while the window was made,
    // and a request another program forwards while the restore message
    // waits: both are only queued, and run once the desktop is shown.
    window.QueueRequest({RequestKind::CommandLineImport, "\"/a.tif\""});
    window.QueueRequest({RequestKind::CommandLineImport, "\"/b.tif\""});
    // Posted to the event loop behind the restore that already waits there, so these two requests
    // arrive in the middle of the start.
    QMetaObject::invokeMethod(
        &window,
        [&window] {
            window.QueueRequest({RequestKind::HotScan, ""});
            window.QueueRequest({RequestKind::CommandLineImport, "\"/c.tif\""});
        },
        Qt::QueuedConnection);
    EXPECT_TRUE(shell.log.empty());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The scan runs first although it was queued third, so the order is by kind and then by
    // arrival: a, b and c keep theirs.
    EXPECT_EQ(shell.log,
              (CallLog{"SetDesktop " + A(), "SelectFolderInTree " + A(), "run hot scan",
                       "run import \"/a.tif\"", "run import \"/b.tif\"", "run import \"/c.tif\""}));
    EXPECT_FALSE(window.Requests.RequestsBusy);
}

TEST_F(DesktopsTest, ARequestWaitsWhileTheProgramIsBusyAndRunsOnce) {
    CMainFrame& window = StartWithTwoDesktops();
    window.QueueRequest({RequestKind::Migration, "/FB2.Import \"/l.txt\""});
    EXPECT_TRUE(shell.log.empty()) << "the sender is answered before the request runs";
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.log, CallLog{"run migration /FB2.Import \"/l.txt\""});

    // A modal command has set the flag: the request waits for its drain.
    shell.log.clear();
    // While the flag is up, queueing does not start a drain, and processing events alone does not
    // run the request.
    window.Requests.RequestsBusy = true;
    window.QueueRequest({RequestKind::CommandLineImport, "\"/x.pdf\""});
    QCoreApplication::processEvents();
    EXPECT_TRUE(shell.log.empty());
    // Called with the flag still set: the drain runs what has gathered and takes the flag down
    // itself. Whoever raises the flag therefore ends with this call.
    window.DrainPendingRequests();
    QCoreApplication::processEvents();
    // Events were processed once more before this check, so a second run still waiting in the loop
    // would show up as another line.
    EXPECT_EQ(shell.log, CallLog{"run import \"/x.pdf\""});
    EXPECT_FALSE(window.Requests.RequestsBusy);
}

// A hot scan that cannot run now (the viewer is shown, or a modal piece of
// work has the window disabled) waits for the next drain while the other
// requests run; it is not tried again within the drain, and is never lost.
TEST_F(DesktopsTest, AHotScanThatCannotRunNowWaitsForTheNextDrainWhileTheOthersRun) {
    const struct {
        const char* name;
        bool inViewer;
        bool enabled;
    } cases[] = {{"viewer shown", true, true}, {"window disabled", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new frame for each case, so that no pending scan or busy flag is carried over from the
        // case before.
        CMainFrame& window = StartWithTwoDesktops();
        shell.document.inViewer = c.inViewer;
        window.setEnabled(c.enabled);
        // Raised by hand so that both requests gather and the explicit drain below is the first to
        // see them.
        window.Requests.RequestsBusy = true;
        window.QueueRequest({RequestKind::HotScan, ""});
        window.QueueRequest({RequestKind::CommandLineImport, "\"/x.pdf\""});
        window.DrainPendingRequests();
        // The log is read without processing events: the drain does its work before it returns.
        // The scan was queued first, and the import still does not wait for it.
        EXPECT_EQ(shell.log, CallLog{"run import \"/x.pdf\""});
        // The scan is remembered by this flag, which must survive the drain that could not serve
        // it.
        EXPECT_TRUE(window.Requests.HotScanPending);
        EXPECT_FALSE(window.Requests.RequestsBusy);

        shell.log.clear();
        window.setEnabled(true);
        if (c.inViewer) {
            // Leaving the viewer has to drain by itself, since no other call follows in this case.
            // With the window enabled again there is no such command, so the drain is called
            // directly.
            window.OnCommand(kCmdViewerBack);
        } else {
            window.DrainPendingRequests();
        }
        // The viewer is left before the scan runs; the other order would start the scan with the
        // viewer still shown.
        const CallLog leftViewer{"LeaveViewerMode ask", "run hot scan"};
        EXPECT_EQ(shell.log, c.inViewer ? leftViewer : CallLog{"run hot scan"});
        EXPECT_FALSE(window.Requests.HotScanPending);
    }
}

// The windows a run of a request works with, recorded; the migration folder
// dialog is cancelled, and no folder is selected to import into.
class RecordingRequestHost final : public OutsideRequestHost {
public:
    // Target folders are needed only once an import has a folder to go to. None is selected in
    // this test, so reaching this ends the program at once.
    TargetFolderHost& Targets() override { std::abort(); }
    std::optional<std::vector<std::string>> EditMigrationFolders(
        const std::vector<std::string>& folders) override {
        log.push_back("dialog " + std::to_string(folders.size()));
        // No value means that the dialog was cancelled, as opposed to an empty list of folders.
        return std::nullopt;
    }
    void BeginRun(int) override { log.push_back("begin"); }
    void EndRun(const std::string&) override { log.push_back("end"); }
    std::string ImportFolder() override { return WorkFolder(kImportWorkFolder); }
    std::string DesktopRoot() override { return {}; }
    std::string SelectedFolder() override {
        log.push_back("selected folder");
        return {};
    }

    std::vector<std::string> log;
};

TEST_F(DesktopsTest, RequestsThatFailLeaveTheOnesBehindThemToRun) {
    RecordingRequestHost host;
    // The real runs stand in for the fake ones here, so the requests fail in their own code and
    // not by a scripted answer.
    OutsideRequestRuns runs{host};
    requests = &runs;
    CMainFrame& window = MakeFrame("DesktopHistory0=" + A() + "\n");
    window.QueueRequest({RequestKind::CommandLineImport, "\"/a.tif\""});
    window.QueueRequest({RequestKind::ImportDescription, "/Import \"missing.ini\""});
    window.QueueRequest({RequestKind::Migration, "/FB2.Import \"/l.txt\""});
    window.QueueRequest({RequestKind::CommandLineImport, "\"/b.tif\""});
    QCoreApplication::processEvents();
    // The migration comes first although it was queued third. "dialog 0" means that its list gave
    // no folders, and the two imports each ask for the selected folder and get none. No "begin"
    // appears, so none of the four requests got as far as a run.
    EXPECT_EQ(host.log,
              (std::vector<std::string>{"dialog 0", "selected folder", "selected folder"}));
    // Four requests that lead to nothing show one message in total.
    EXPECT_EQ(prompts.prompter.texts(), (std::vector<std::string>{"インポート情報がありません。"}));
    // The queues must be empty afterwards: a request that fails is dropped and not kept for
    // another try.
    EXPECT_TRUE(window.Requests.MigrationQueue.empty());
    EXPECT_TRUE(window.Requests.ImportDescriptionQueue.empty());
    EXPECT_TRUE(window.Requests.CommandLineQueue.empty());
    EXPECT_FALSE(window.Requests.RequestsBusy);
}

TEST_F(DesktopsTest, ADesktopWhoseMediumIsMissingAtStartGivesWayToTheSamplesButIsKept) {
    const std::string unplugged = desks / "usb-stick/";
    // The stored index points at the folder that does not exist, while A, the first line, would be
    // usable. The start still goes to the samples and not to A.
    CMainFrame& window = MakeFrame("DesktopHistory0=" + A() + "\nDesktopHistory1=" + unplugged +
                                   "\nCurrentDesktopIndex=1\n");
    QCoreApplication::processEvents();
    const std::string samples = GetSamplesFolder();
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{
                  "パスを発見できませんでした。\nデスクトップをデフォルトに変更します。"});
    // The missing folder is not passed to the document at all; the samples desktop is set
    // directly.
    EXPECT_EQ(shell.log, (CallLog{"SetDesktop " + samples, "SelectFolderInTree " + samples}));
    // The samples line is added behind the stored ones, so the unplugged desktop keeps its place
    // and can be chosen once the medium is back.
    EXPECT_EQ(ComboLines(), (std::vector<std::string>{A(), unplugged, samples}));

    window.SaveFrameState();
    MakeFrame();
    QCoreApplication::processEvents();
    EXPECT_EQ(ComboLines(), (std::vector<std::string>{A(), unplugged, samples}))
        << "the unplugged desktop survives the restart";
    EXPECT_EQ(frame->GetDesktopCombo()->currentIndex(), 2);
}

TEST_F(DesktopsTest, AWindowClosedBeforeItsRestoreKeepsTheStoredDesktops) {
    CMainFrame& window = MakeFrame("DesktopHistory0=" + A() + "\nDesktopHistory1=" + B() + "\n");
    // No events have been processed, so the restore has not run when the state is saved. A save
    // that wrote a list not yet loaded would empty both keys.
    window.SaveFrameState();
    EXPECT_EQ(profile->GetString("DesktopHistory0", ""), A());
    EXPECT_EQ(profile->GetString("DesktopHistory1", ""), B());
}

TEST_F(DesktopsTest, DesktopsAreAddedChosenAndRemovedAndSurviveARestart) {
    CMainFrame& window = StartWithTwoDesktops();
    const std::string added = desks / "A/sub/";
    WithDialog(
        [&](QWidget& dialog) {
            // The dialog's widgets are found by name: c10022 takes the path, c10021 is the list,
            // c10023 adds, c10024 removes, c1 accepts and c2 cancels.
            dialog.findChild<QLineEdit*>("c10022")->setText(QString::fromStdString(added));
            dialog.findChild<QPushButton*>("c10023")->click();
            dialog.findChild<QPushButton*>("c1")->click();
        },
        [&] { window.OnCommand(kCmdEditDesktops); });
    EXPECT_EQ(ComboLines(), (std::vector<std::string>{A(), B(), added}));
    EXPECT_EQ(window.GetDesktopCombo()->currentText().toStdString(), B()) << "still current";
    EXPECT_TRUE(shell.log.empty()) << "the tree is not touched";

    // Changing the index from code counts as the user's choice: the combo box signals it at once,
    // so the log is complete without processing events.
    window.GetDesktopCombo()->setCurrentIndex(2);
    EXPECT_EQ(shell.log, (CallLog{"SetDesktop " + added, "SelectFolderInTree " + added}));

    // Removing the current desktop makes the first line current and shows it.
    shell.log.clear();
    WithDialog(
        [&](QWidget& dialog) {
            auto* list = dialog.findChild<QListWidget*>("c10021");
            // Row 2 is the desktop just chosen, so this removes the current one. Removing another
            // line would not show the fallback.
            list->setCurrentRow(2);
            dialog.findChild<QPushButton*>("c10024")->click();
            dialog.findChild<QPushButton*>("c1")->click();
        },
        [&] { window.OnCommand(kCmdEditDesktops); });
    EXPECT_EQ(ComboLines(), (std::vector<std::string>{A(), B()}));
    // The fallback is the first line, A, and not B, the nearest neighbour of the removed line.
    EXPECT_EQ(window.GetDesktopCombo()->currentIndex(), 0);
    // The log is read only after the event loop has run, so the new desktop may also be shown by a
    // posted call.
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.log, (CallLog{"SetDesktop " + A(), "SelectFolderInTree " + A()}));
    EXPECT_FALSE(window.Requests.RequestsBusy);

    window.SaveFrameState();
    // Made from the saved file alone; the removed line must not come back and A must still be
    // current.
    MakeFrame();
    QCoreApplication::processEvents();
    EXPECT_EQ(ComboLines(), (std::vector<std::string>{A(), B()}));
    EXPECT_EQ(frame->GetDesktopCombo()->currentIndex(), 0);
}

TEST_F(DesktopsTest, TheDesktopDialogRefusesBadInputAndAnEmptyList) {
    CMainFrame& window = StartWithTwoDesktops();
    WithDialog(
        [&](QWidget& dialog) {
            auto* add = dialog.findChild<QPushButton*>("c10023");
            auto* remove = dialog.findChild<QPushButton*>("c10024");
            // With no text entered and no row selected, neither button has anything to work on.
            EXPECT_FALSE(add->isEnabled());
            EXPECT_FALSE(remove->isEnabled());
            dialog.findChild<QLineEdit*>("c10022")->setText("relative/path");
            // A disabled button ignores click(), so the message expected below also proves that
            // typing a text has enabled this one.
            add->click();
            auto* list = dialog.findChild<QListWidget*>("c10021");
            for (int i = 0; i < 2; ++i) {
                // Row 0 is selected again in each pass because the remaining line moves up: the
                // first pass removes A and the second B.
                list->setCurrentRow(0);
                remove->click();
            }
            dialog.findChild<QPushButton*>("c1")->click();
            EXPECT_TRUE(dialog.isVisible()) << "an empty list is not taken";
            // Accepting was refused, so the dialog is still open and must be cancelled for the
            // command to return.
            dialog.findChild<QPushButton*>("c2")->click();
        },
        [&] { window.OnCommand(kCmdEditDesktops); });
    EXPECT_EQ(prompts.prompter.texts(),
              (std::vector<std::string>{"フルパスで入力してください。",
                                        "デスクトップが登録されていません。"}));
    EXPECT_EQ(prompts.prompter.shown.front().message.caption, "デスクトップの追加／削除");
    // The lines were removed in the dialog only; cancelling leaves the frame's list as it was.
    EXPECT_EQ(ComboLines(), (std::vector<std::string>{A(), B()})) << "cancelled";
}

TEST_F(DesktopsTest, TheMediaExchangeClosesTheFolderAndShowsTheDesktopAgain) {
    CMainFrame& window = StartWithTwoDesktops();
    window.OnCommand(kCmdExchangeMedia);
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{
                  "メディアの交換ができます。\n交換後、「ＯＫ」をクリックして下さい。"});
    // The folder is closed first and the same desktop is shown again afterwards: B, the current
    // one, and not the first line.
    EXPECT_EQ(shell.log,
              (CallLog{"CloseCurrentFolder", "SetDesktop " + B(), "SelectFolderInTree " + B()}));
    EXPECT_FALSE(window.Requests.RequestsBusy);

    CommandState state;
    window.RemovableMedia = false;
    window.OnUpdateCommand(kCmdExchangeMedia, state);
    EXPECT_FALSE(state.enabled);
    window.RemovableMedia = true;
    // The same state object is passed on while still disabled from the call above, so the frame
    // has to switch it on and not merely leave it alone.
    window.OnUpdateCommand(kCmdExchangeMediaMenu, state);
    EXPECT_TRUE(state.enabled);
}

TEST_F(DesktopsTest, DesktopLinesFollowARenamedFolder) {
    CMainFrame& window = StartWithTwoDesktops();
    // The paths are given without a trailing slash, and C is not made on the disk: the lines are
    // rewritten as text, B becoming C in its old place.
    window.OnFolderRenamedOrMoved(QString::fromStdString(desks / "B"),
                                  QString::fromStdString(desks / "C"));
    EXPECT_EQ(ComboLines(), (std::vector<std::string>{A(), desks / "C/"}));
    EXPECT_EQ(window.GetDesktopCombo()->currentIndex(), 1);
    // Replacing the text of the current line must not act like a new selection, or the desktop
    // would be set and the tree moved a second time.
    EXPECT_TRUE(shell.log.empty()) << "renaming is no choice of a desktop";
}

}  // namespace
