/*
 * Drives the main window against fakes that write each call into a shared log, so a test can
 * compare the exact order in which the window uses its surroundings. Creating the window sets up
 * bars, scanner and viewer at once but only posts the restoring of the desktop; until the event
 * loop runs, the window counts as busy and queues requests. Closing asks the viewer first, then
 * saves the state to the profile, from which a later window is rebuilt. The search tests build on
 * the same fixture and follow one search from opening the sheet to showing the folder again.
 */
#include "app/main_frame.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

#include "app/core/app_folders.h"
#include "app/core/command_ids.h"
#include "app/core/profile_store.h"
#include "app/core/work_folders.h"
#include "app/printable_image.h"
#include "app/web_pages.h"
#include "platform/private_messages.h"
#include "store/known_folders.h"
#include "tests/app/shell_fakes.h"
#include "tests/app/url_catcher.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::FakeShell;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// The window is not made in SetUp, because several tests must first prepare files, fakes or the
// profile that its constructor will meet.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::EnsureApplication();
        // The program's path fixes the installation root: with bin/mortenab under prefix, the help
        // pages are looked for in prefix/share/mortenab.
        ASSERT_TRUE(InitAppFolders(prefix / "bin/mortenab"));
    }

    CMainFrame& MakeFrame() {
        frame = std::make_unique<CMainFrame>(router, profile, shell.services);
        return *frame;
    }

    // Reads the raw file and not the store, so it shows what has really reached the disk.
    std::string Profile() { return ReadFile(profileFile); }

    TempDir prefix;
    TempDir dir;
    std::string profileFile = dir / "MortenaB.conf";
    ProfileStore profile{profileFile};
    FakeShell shell;
    testing_support::RecordingPrompterScope prompts;
    CommandRouter router;
    // Declared last and so destroyed first, while the router, profile and shell services handed to
    // its constructor still exist.
    std::unique_ptr<CMainFrame> frame;
};

// The command ids of a bar's buttons in order, 0 for a separator.
std::vector<int> ButtonIds(const QToolBar& bar) {
    std::vector<int> ids;
    for (const QAction* action : bar.actions()) {
        if (action->isSeparator()) {
            ids.push_back(0);
        } else if (action->data().isValid()) {
            // An action without data, such as one that only carries a widget, adds nothing. The
            // DesktopBar therefore yields its two commands although the desktop combo is its child
            // too.
            ids.push_back(action->data().toInt());
        }
    }
    return ids;
}

TEST_F(MainFrameTest, BarsAndStatusPanesAreInTheWidgetTree) {
    CMainFrame& window = MakeFrame();
    window.show();
    // A child counts as visible only once its window is shown, and the pane widths below need a
    // finished layout, so the test waits for the window here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QString("モルテナベルノ"));
    EXPECT_EQ(window.minimumSize(), QSize(480, 380));

    // The bars are looked up by object name, since two of them share the title メインツールバー. The
    // viewer's and the image bar exist from the start but stay hidden.
    const struct {
        const char* name;
        const char* title;
        int controlId;
        Qt::ToolBarArea area;
        bool visible;
        std::vector<int> buttons;
    } bars[] = {
        {"MainToolBar",
         "メインツールバー",
         0xE800,
         Qt::TopToolBarArea,
         true,
         {kCmdScan, 0, kCmdSearch, 0, kCmdRotateRight, 0, kCmdMakeStack, kCmdUnstackAll,
          kCmdUnstackPage, 0, kCmdArrangeEqually}},
        {"AppBar", "アプリケーションバー", 0xE820, Qt::RightToolBarArea, true, {}},
        {"DesktopBar",
         "デスクトップ",
         0xE821,
         Qt::TopToolBarArea,
         true,
         {kCmdEditDesktops, kCmdExchangeMedia}},
        {"ViewerToolBar",
         "メインツールバー",
         0xE822,
         Qt::TopToolBarArea,
         false,
         {kCmdViewerBack, 0, kCmdViewerFrameImage, kCmdViewerFrameText, kCmdViewerFrameInfo,
          kCmdViewerFrameTile}},
        {"ImageToolBar",
         "画像ツールバー",
         0xE823,
         Qt::LeftToolBarArea,
         false,
         {kCmdToolDrag, kCmdToolZoom, kCmdToolRotate, kCmdToolFit, kCmdToolFitWidth,
          kCmdToolFitHeight, 0, kCmdToolOcr}},
    };
    for (const auto& expected : bars) {
        SCOPED_TRACE(expected.name);
        auto* bar = window.findChild<QToolBar*>(expected.name);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->windowTitle(), QString::fromUtf8(expected.title));
        EXPECT_EQ(bar->property("controlId").toInt(), expected.controlId);
        EXPECT_EQ(window.toolBarArea(bar), expected.area);
        EXPECT_EQ(bar->isVisible(), expected.visible);
        EXPECT_EQ(ButtonIds(*bar), expected.buttons);
    }
    EXPECT_EQ(window.GetMainToolBar()->iconSize(), QSize(32, 32));
    EXPECT_EQ(window.GetViewerToolBar()->iconSize(), QSize(34, 34));
    EXPECT_EQ(window.GetImageToolBar()->iconSize(), QSize(16, 16));
    EXPECT_EQ(window.GetDesktopCombo()->parentWidget(), window.GetDesktopBar());
    // The desktop bar may be docked only at the top or bottom, never at the sides.
    EXPECT_EQ(window.GetDesktopBar()->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);

    const int widths[] = {85, 115, 65, 95};
    for (int i = 0; i < 4; ++i) {
        const auto* pane =
            window.statusBar()->findChild<QLabel*>(QString("StatusPane%1").arg(2400 + i));
        ASSERT_NE(pane, nullptr) << 2400 + i;
        // The widths are lower limits, as style and font may make a pane wider.
        EXPECT_GE(pane->width(), widths[i]);
        EXPECT_TRUE(pane->text().isEmpty());
    }
    EXPECT_EQ(window.statusBar()->findChild<QLabel*>("StatusIdleText")->text(),
              QString("ヘルプを表示するには[F1]を押してください。"));
    QStringList menus;
    for (const QAction* menu : window.menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus,
              QStringList({"ファイル(&F)", "編集(&E)", "表示(&V)", "ツール(&T)", "ヘルプ(&H)"}));
}

// The scanner's work folder is left as it is: what a killed scan left there
// is the start's to rescue.
TEST_F(MainFrameTest, CreationSetsUpTheScannerAndViewerAndPostsTheRestoreOnce) {
    // Planted before the window is made, so that any clearing of the folder during creation would
    // remove it.
    WriteFile(WorkFolder(kScanTempWorkFolder) + "old.bmp", "left by the last scan");
    CMainFrame& window = MakeFrame();
    // The whole log is compared, so an extra, missing or reordered call fails as well. The restore
    // calls are absent here, because creation only posts them.
    EXPECT_EQ(shell.log, (testing_support::CallLog{
                             "CreateTitleBarControls",
                             "LockedSourceOfTwainPortDLL",
                             "SetTwainPortWorkTempDir " + DataFolder() + "work/scantmp/",
                             "SetScanTypeOption 2 64 1",
                             "CreateLaunchConfirm",
                         }));
    EXPECT_EQ(ReadFile(WorkFolder(kScanTempWorkFolder) + "old.bmp"), "left by the last scan");
    shell.log.clear();
    // The first pass runs the posted restore. The second would run another one posted meanwhile
    // and so reveal a repetition in the log.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The profile is still empty, so there is no earlier folder to return to and the samples
    // folder is used.
    const std::string samples = GetSamplesFolder();
    const testing_support::CallLog applied{"SetDesktop " + samples,
                                           "SelectFolderInTree " + samples};
    EXPECT_EQ(shell.log, applied) << "restored once";
    // The window has been busy since its creation; finishing the restore is what clears the flag.
    EXPECT_FALSE(window.Requests.RequestsBusy);

    shell.log.clear();
    // A posted message does nothing until the loop runs, so the log is still empty on the next
    // line.
    platform::PostPrivateMessage(&window, WM_APPLY_DESKTOP);
    EXPECT_TRUE(shell.log.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.log, applied);
    shell.log.clear();
    // A sent message is handled before the call returns, hence no event processing here. The
    // return value tells whether the window handles the message at all, and WM_THUMB_OPEN is one
    // that it does not.
    EXPECT_TRUE(platform::SendPrivateMessage(&window, WM_APPLY_DESKTOP));
    EXPECT_EQ(shell.log, applied);
    EXPECT_FALSE(platform::SendPrivateMessage(&window, WM_THUMB_OPEN));
}

TEST_F(MainFrameTest, SettingsAndSearchLimitAreReadWhenTheWindowIsMade) {
    WriteFile(profileFile,
              "[Browser]\nKankyoAutoCmp4=7\nSearchHitMax=250\nKankyoColorItemColor=-1\n");
    // A second store is opened once the file has been written, because the fixture's own was made
    // before the file existed.
    ProfileStore stored(profileFile);
    CMainFrame window(router, stored, shell.services);
    // The stored 7 is out of range and becomes 2, while the limit 250 is taken as it stands.
    EXPECT_EQ(window.Settings.KankyoAutoCmp4, 2);
    EXPECT_EQ(window.SearchHitMax, 250);
    const QColor face = window.palette().color(QPalette::Button);
    // The stored -1 stands for the button colour of the window's palette. The number keeps red in
    // the lowest byte: red F0, green E0 and blue D0 give 0xD0E0F0.
    EXPECT_EQ(window.Settings.KankyoColorItemColor,
              face.red() | (face.green() << 8) | (face.blue() << 16));
}

TEST_F(MainFrameTest, StatusPanesShowTextsAndTheDocumentCount) {
    CMainFrame& window = MakeFrame();
    const auto pane = [&](int id) {
        return window.findChild<QLabel*>(QString("StatusPane%1").arg(id))->text();
    };
    EXPECT_EQ(window.SetStatusPaneText(2400, "A4 300dpi"), 1);
    window.SetStatusPaneText(2401, "TIFF");
    window.SetStatusPaneText(2402, "白黒");
    window.ShowDocumentCount(12);
    EXPECT_EQ(pane(2400), "A4 300dpi");
    EXPECT_EQ(pane(2403), QString("12 個の文書"));
    // The move is sent to the window itself, as when the mouse has left the image. It empties the
    // three panes about the image but leaves the document count alone.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 200), QPointF(5, 200), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    EXPECT_EQ(pane(2400), "");
    EXPECT_EQ(pane(2401), "");
    EXPECT_EQ(pane(2402), "");
    EXPECT_EQ(pane(2403), QString("12 個の文書"));
    // A negative count empties the pane instead of being printed as a number.
    window.ShowDocumentCount(-1);
    EXPECT_EQ(pane(2403), "");
}

TEST_F(MainFrameTest, BarTogglesShowAndHideTheirBarsWithACheckMark) {
    CMainFrame& window = MakeFrame();
    // Without this isVisible would be false for every bar, whatever its own state.
    window.show();
    const struct {
        int id;
        QWidget* bar;
    } toggles[] = {
        {kCmdToggleAppBar, window.GetAppBar()},
        {kCmdToggleDesktopBar, window.GetDesktopBar()},
        {kCmdViewToolBar, window.GetMainToolBar()},
        {kCmdViewStatusBar, window.statusBar()},
    };
    for (const auto& toggle : toggles) {
        SCOPED_TRACE(toggle.id);
        QAction* action = router.Action(toggle.id);
        // The check mark is read only after an update, here and after each trigger, so what is
        // compared is the refreshed state of the action.
        router.UpdateActions();
        EXPECT_TRUE(action->isCheckable());
        EXPECT_TRUE(action->isChecked());
        action->trigger();
        router.UpdateActions();
        EXPECT_FALSE(toggle.bar->isVisible());
        EXPECT_FALSE(action->isChecked());
        // A second trigger has to bring the bar back, so the same command works both ways and
        // leaves each bar as it was found.
        action->trigger();
        router.UpdateActions();
        EXPECT_TRUE(toggle.bar->isVisible());
        EXPECT_TRUE(action->isChecked());
    }
}

TEST_F(MainFrameTest, ClosingSavesTheFrameStateAndTheNextWindowOpensAsItWasLeft) {
    shell.document.folderPath = "/desk/請求書";
    {
        // The block ends only the reference; the window itself lives on, closed, until
        // frame.reset() below.
        CMainFrame& window = MakeFrame();
        window.show();
        window.setGeometry(100, 120, 700, 500);
        window.GetDesktopBar()->hide();
        // 9 is beyond the range and is expected in the file as 2, just as an out-of-range value is
        // corrected when it is read.
        window.Settings.KankyoAutoCmp2 = 9;
        window.SearchHitMax = 300;
        EXPECT_TRUE(window.close());
    }
    // The viewer's control is released as the last step of closing.
    EXPECT_EQ(shell.log.back(), "DestroyLeadControl");
    const std::string saved = Profile();
    // The file is searched as text. ToolBarState is checked only by the @ByteArray( prefix with
    // which Qt writes binary values, as its content depends on the layout. KankyoBmpRes was never
    // set here, so settings left at their defaults are written too.
    for (const char* line :
         {"MainFrameWidth=700", "MainFrameHeight=500", "MainFrameLeft=100", "MainFrameTop=120",
          "KankyoAutoCmp2=2", "SearchHitMax=300", "ToolBarState=@ByteArray(", "KankyoBmpRes=400"}) {
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    }

    frame.reset();
    // The old window is gone and a new store reads the file, so whatever the next window shows can
    // only have come from the disk.
    ProfileStore reread(profileFile);
    EXPECT_EQ(reread.GetString("CurrentFolderPath", ""), "/desk/請求書");
    CMainFrame next(router, reread, shell.services);
    next.show();
    EXPECT_EQ(next.geometry(), QRect(100, 120, 700, 500));
    // The bar hidden before closing stays hidden, and the others keep their usual state: the main
    // bar shown, the viewer's bar not.
    EXPECT_FALSE(next.GetDesktopBar()->isVisible());
    EXPECT_TRUE(next.GetMainToolBar()->isVisible());
    EXPECT_FALSE(next.GetViewerToolBar()->isVisible());
}

TEST_F(MainFrameTest, AViewerThatKeepsItsChangesKeepsTheWindowOpenAndSavesNothing) {
    CMainFrame& window = MakeFrame();
    window.show();
    shell.document.inViewer = true;
    // The fake viewer now answers that it will not be left, as when unsaved changes are kept.
    shell.document.leavesViewer = false;
    shell.log.clear();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.OnQueryEndSession());
    // One line comes from close() and one from OnQueryEndSession(). Nothing else may appear, so a
    // refused close must not release the viewer's control either.
    EXPECT_EQ(shell.log, (testing_support::CallLog{"LeaveViewerMode ask", "LeaveViewerMode ask"}));
    // This key is written whenever the window saves its state, so its absence shows that nothing
    // was saved.
    EXPECT_EQ(Profile().find("MainFrameWidth"), std::string::npos);

    shell.document.leavesViewer = true;
    // Once the viewer agrees, the end of the session alone saves the state and releases the
    // control, without a call to close().
    EXPECT_TRUE(window.OnQueryEndSession());
    EXPECT_NE(Profile().find("MainFrameWidth"), std::string::npos);
    EXPECT_EQ(shell.log.back(), "DestroyLeadControl");
}

TEST_F(MainFrameTest, RequestsAreQueuedByKindWhileBusy) {
    CMainFrame& window = MakeFrame();
    // The kinds are mixed and two are repeated, to show how each is kept: texts go into a queue of
    // their own kind in order of arrival, two hot scans become one pending flag, and None leaves
    // no trace.
    const HandOverRequest requests[] = {
        {RequestKind::CommandLineImport, "\"/a.tif\""},        {RequestKind::HotScan, ""},
        {RequestKind::Migration, "/FB2.Import \"/l.txt\""},    {RequestKind::HotScan, ""},
        {RequestKind::ImportDescription, "/Import \"d.ini\""}, {RequestKind::None, ""},
        {RequestKind::CommandLineImport, "\"/b.tif\""},
    };
    for (const HandOverRequest& request : requests)
        window.QueueRequest(request);
    // No events are processed in this test, so the restore posted by creation is still waiting and
    // the window stays busy. That is why nothing has run yet.
    EXPECT_TRUE(window.Requests.RequestsBusy);
    EXPECT_TRUE(shell.requests.runs.empty());
    EXPECT_TRUE(window.Requests.HotScanPending);
    EXPECT_EQ(window.Requests.MigrationQueue, std::vector<std::string>{"/FB2.Import \"/l.txt\""});
    EXPECT_EQ(window.Requests.ImportDescriptionQueue,
              std::vector<std::string>{"/Import \"d.ini\""});
    EXPECT_EQ(window.Requests.CommandLineQueue,
              (std::vector<std::string>{"\"/a.tif\"", "\"/b.tif\""}));
}

// Stands in for a picture: it remembers the rectangle it was asked to fill and reports success or
// failure as told at construction.
class FakeImage final : public PrintableImage {
public:
    FakeImage(QSize size, bool draws) : size_(size), draws_(draws) {}
    QSize PixelSize() const override { return size_; }
    bool DrawInto(QPainter& painter, const QRect& target) const override {
        drawnAt = target;
        if (draws_) painter.fillRect(target, Qt::black);
        return draws_;
    }
    // Mutable because DrawInto is const in the interface but has to record its target here.
    mutable QRect drawnAt;

private:
    QSize size_;
    bool draws_;
};

TEST_F(MainFrameTest, PrintImageDrawsAtTheFittedSizeAndReportsAFailure) {
    CMainFrame& window = MakeFrame();
    QPrinter printer(QPrinter::HighResolution);
    // Printing into a PDF in the temporary folder needs no printer on the machine.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir / "print.pdf"));
    QPainter painter(&printer);
    // In the first case the requested 2500 x 3500 is within one percent of the image's 2480 x
    // 3508, so the image is drawn at its own size and needs no scaling. The second asks for
    // exactly half and gets it. In the third the width is off by 125 of 2500, five percent, which
    // is too much, so the requested size is used. The top left corner never moves.
    const struct {
        QSize image;
        QRect requested;
        QRect drawn;
    } cases[] = {
        {{2480, 3508}, {100, 200, 2500, 3500}, {100, 200, 2480, 3508}},
        {{2480, 3508}, {100, 200, 1240, 1754}, {100, 200, 1240, 1754}},
        {{2375, 3500}, {0, 0, 2500, 3500}, {0, 0, 2500, 3500}},
    };
    for (const auto& c : cases) {
        FakeImage image(c.image, true);
        EXPECT_EQ(window.PrintImage(painter, image, c.requested.x(), c.requested.y(),
                                    c.requested.width(), c.requested.height()),
                  1);
        EXPECT_EQ(image.drawnAt, c.drawn);
    }
    // Printing that succeeds tells nothing; only the failure below brings a message, and exactly
    // one.
    EXPECT_TRUE(prompts.prompter.shown.empty());
    FakeImage broken({100, 100}, false);
    EXPECT_EQ(window.PrintImage(painter, broken, 0, 0, 100, 100), 0);
    EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{"印刷に失敗しました。"});
    // Ending the painter completes the PDF, so this must come before its size is read.
    painter.end();
    EXPECT_GT(std::filesystem::file_size(dir / "print.pdf"), 0u);
}

// Adds a desk with two folders, current as the open one and hits as the sheet's target, and a fake
// search sheet whose behaviour each test sets before it searches.
class SearchTest : public MainFrameTest {
protected:
    void SetUp() override {
        // Comes first, since it starts the Qt application and sets the program folders that
        // MakeFrame needs.
        MainFrameTest::SetUp();
        std::filesystem::create_directories(desk / "hits");
        shell.document.folderPath = desk / "current";
        std::filesystem::create_directories(shell.document.folderPath);
        MakeFrame();
        // The combo holds the desk with a trailing slash, while the log expects the work database
        // to be opened with the path without it.
        frame->GetDesktopCombo()->addItem(QString::fromStdString(desk.path() + "/"));
        shell.search.targetFolder = desk / "hits";
        // Runs inside the sheet's modal loop, the only moment at which the window's disabled and
        // busy state can be observed.
        shell.search.run = [this](QWidget& over) {
            enabledDuringSearch = over.isEnabled();
            busyDuringSearch = frame->Requests.RequestsBusy;
        };
        // The restore posted by creation has not run and has left the flag set. It is cleared so
        // that a busy state seen during the search comes from the search itself.
        frame->Requests.RequestsBusy = false;
    }

    // Every search goes through here, so whatever its outcome, the window must be enabled and no
    // longer busy at the end. The returned log holds the calls of this one search.
    testing_support::CallLog RunSearch() {
        shell.log.clear();
        frame->OnSearch();
        EXPECT_FALSE(frame->Requests.RequestsBusy) << "the queued requests were drained";
        EXPECT_TRUE(frame->isEnabled());
        return shell.log;
    }

    TempDir desk;
    // Both start with the opposite of what a running sheet should show, so a modal loop that never
    // ran is noticed as well.
    bool enabledDuringSearch = true;
    bool busyDuringSearch = false;
};

TEST_F(SearchTest, WithoutAHitTheCurrentFolderIsShownAgain) {
    const testing_support::CallLog log = RunSearch();
    const std::string current = desk / "current";
    // The order matters: the current folder is closed before the work database opens, and the
    // sheet is destroyed before the folder is opened again. The list is then made without a reset,
    // since the same folder returns.
    EXPECT_EQ(log, (testing_support::CallLog{
                       "CreateSheet", "CloseCurrentFolder", "OpenWorkDatabase " + desk.path(),
                       "SetSearchFolder " + desk.path(), "ResetCriteria", "RunModalLoop", "Hide",
                       "~Sheet", "OpenFolderIfClosed " + current,
                       "MakeListForThumbView " + current + "/"}));
    EXPECT_FALSE(enabledDuringSearch);
    EXPECT_TRUE(busyDuringSearch);
    // The folder searched is remembered even without a hit, and the next search starts there
    // instead of at the desk, as entry 3 of its log shows.
    EXPECT_EQ(frame->LastSearchFolder, desk / "hits");
    RunSearch();
    EXPECT_EQ(shell.log[3], "SetSearchFolder " + (desk / "hits"));
}

// A search database that cannot be opened was told by the sheet, which is
// then not run; the current folder is shown again and the requests drained.
TEST_F(SearchTest, ASheetWhoseDatabaseDoesNotOpenIsNotRun) {
    // The database fails to open, so the expected log goes from OpenWorkDatabase straight to the
    // destruction of the sheet.
    shell.search.opens = false;
    const testing_support::CallLog log = RunSearch();
    const std::string current = desk / "current";
    EXPECT_EQ(log,
              (testing_support::CallLog{
                  "CreateSheet", "CloseCurrentFolder", "OpenWorkDatabase " + desk.path(), "~Sheet",
                  "OpenFolderIfClosed " + current, "MakeListForThumbView " + current + "/"}));
    EXPECT_TRUE(enabledDuringSearch) << "never disabled";
    // The sheet never ran, so it has no search folder to hand back.
    EXPECT_TRUE(frame->LastSearchFolder.empty());
}

TEST_F(SearchTest, WithoutACurrentFolderOrHitAnEmptyListIsShown) {
    shell.document.folderPath.clear();
    // With an empty folder path nothing stands between the two spaces of this log line. The list
    // is emptied by a reset, and finding nothing is not reported as an error.
    EXPECT_EQ(RunSearch().back(), "MakeListForThumbView  reset");
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

TEST_F(SearchTest, AChosenHitIsShownAndOpenedAsTheActionAndSettingSay) {
    // The setting matters only for action 1, the double click. Action 2 opens the document even
    // with the setting at 1, and action 3 does not open it even with 0.
    const struct {
        const char* name;
        int action;
        int goFromSearch;
        bool opened;
    } cases[] = {
        {"double click opens", 1, 0, true},
        {"double click only shows when set so", 1, 1, false},
        {"show in the viewer", 2, 1, true},
        {"show the folder", 3, 0, false},
    };
    const std::string hits = desk / "hits";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame->Settings.KankyoViewerGoFromSearch = c.goFromSearch;
        // The hit is stack 7. The log writes an object as kind and number, which makes it 1:7
        // below.
        shell.search.hit = {c.action, hits, {ObjectKey::kStack, 7}};
        testing_support::CallLog expected = {"SetFolderPath " + hits,
                                             "~Sheet",
                                             "OpenFolderIfClosed " + hits,
                                             "SelectFolderInTree " + hits,
                                             "MakeListForThumbView " + hits + "/ reset",
                                             "SelectEntry 1:7"};
        // Opening comes last, as it acts on the selected document and so needs SelectEntry to have
        // run.
        if (c.opened) expected.push_back("OpenSelectedDocument");
        const testing_support::CallLog log = RunSearch();
        // The first seven calls, from CreateSheet to Hide, are the same as in a search without a
        // hit and are checked there, so the comparison starts behind them.
        EXPECT_EQ(testing_support::CallLog(log.begin() + 7, log.end()), expected);
    }
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

TEST_F(SearchTest, AHitThatCannotBeReachedShowsAnEmptyList) {
    const std::string gone = desk / "gone";
    const std::string hits = desk / "hits";
    // The first folder was never created; the second exists but the tree refuses to select it.
    // Both must end alike, with an empty list and one message.
    const struct {
        const char* name;
        std::string folder;
        bool treeSelects;
        std::string lastCall;
    } cases[] = {
        {"folder removed meanwhile", gone, true, "MakeListForThumbView  reset"},
        {"tree cannot select it", hits, false, "MakeListForThumbView  reset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompter collects over the whole test, so it is emptied to count only this case's
        // messages.
        prompts.prompter.shown.clear();
        shell.document.treeSelects = c.treeSelects;
        shell.search.hit = {1, c.folder, {ObjectKey::kItem, 3}};
        const testing_support::CallLog log = RunSearch();
        EXPECT_EQ(log.back(), c.lastCall);
        // Fatal, because the lines below read element 0 and must not run on an empty list.
        ASSERT_EQ(prompts.prompter.shown.size(), 1u);
        EXPECT_EQ(prompts.prompter.shown[0].message.text, "選択された文書を発見できませんでした。");
        EXPECT_EQ(prompts.prompter.shown[0].message.caption, "検索");
    }
}

TEST_F(SearchTest, TheSearchCommandIsDisabledWhileThereIsNoSearch) {
    QAction* search = router.Action(kCmdSearch);
    router.UpdateActions();
    EXPECT_TRUE(search->isEnabled());
    // The command asks for the search anew at each update, so the action changes only after the
    // UpdateActions that follows.
    shell.search.available = false;
    router.UpdateActions();
    EXPECT_FALSE(search->isEnabled());
}

TEST_F(MainFrameTest, HelpAndHomePageOpenInTheBrowser) {
    MakeFrame();
    testing_support::UrlCatcher catcher;
    // These handlers take over both kinds of address, so no real browser is started.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    router.Execute(kCmdHelp);
    // The help page does not exist yet, so the first attempt ends in a message. The page is
    // written next, and the same command then finds it without a new window.
    EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{"ﾍﾙﾌﾟの起動に失敗しました。"});
    WriteFile(prefix / "share/mortenab/help/index.html", "<html></html>");
    router.Execute(kCmdHelp);
    router.Execute(kCmdHomePage);
    // Removed before the catcher goes out of scope, since Qt keeps a pointer to it, and ahead of
    // the fatal assertion, whose early return would otherwise leave them set.
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(
        catcher.opened[0].toLocalFile().toStdString(),
        std::filesystem::weakly_canonical(prefix / "share/mortenab/help/index.html").string());
    EXPECT_EQ(catcher.opened[1].toString().toStdString(), kHomePageUrl);
    // Still only the message of the first attempt: neither of the later calls failed.
    EXPECT_EQ(prompts.prompter.shown.size(), 1u);
}

}  // namespace
