// The main scanner dialog on the offscreen platform over the fake TWAIN
// manager: what End saves and Cancel does not, the stopped dialog ignoring
// Esc, the previews freed when it stops, the preview's shape and the
// tracker's first rectangle, a prescan shown in the preview, a source error
// that leaves the dialog open, and the keyboard between the tabs and their
// pages.
#include "scanfront/scanner_dlg.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "scanfront/dialog_commands.h"
#include "scanfront/message_popup_wnd.h"
#include "scanfront/scan_panel_dlg.h"
#include "scanfront/scan_preview.h"
#include "tests/scanfront/fake_source_fixture.h"
#include "twainport/twain_port.h"

namespace {

using scanfront::CScannerDlg;
using scanfront::PreviewImages;
using scanfront::PreviewRect;

// Opened() must come after a test has set up the state, the settings and the source's answers,
// because it runs the source test and then builds the dialog over the result. The constructor has
// by then chosen the scanner type with its own dialog and scripted three pages, which a test may
// replace by calling ScriptPages again.
class ScannerDlgTest : public scanfront_testing::FakeSourceTest {
protected:
    ScannerDlgTest() {
        UseNativeSource(&ownerWidget_);
        state().mode = -1;
        state().scannerType = scanfront::kScannerOwnDialog;
        ScriptPages(3);
    }

    // Returns a reference, so what a test writes here lands in the same object that Opened() and
    // CScannerDlg::Run are given.
    static scanfront::ScanState& state() { return scanfront::CurrentScanState(); }

    // The dialog opened (as the entry point leaves the state) and shown.
    std::unique_ptr<CScannerDlg> Opened() {
        // The source test fills testState before the dialog is constructed over that state. EXPECT
        // is used because gtest's ASSERT macros cannot stand in a function that returns a value.
        EXPECT_EQ(TestTwain(nullptr, scanfront_testing::kFakeSource, &state().testState, 2), 1);
        auto dialog = std::make_unique<CScannerDlg>(state(), &ownerWidget_, &ownerWidget_);
        EXPECT_TRUE(dialog->Open());
        dialog->show();
        return dialog;
    }

    // Finds a control by its object name, "c" followed by the command number. The result is null
    // when no push button has that name, so the id must be that of a real button.
    static QPushButton* Button(const CScannerDlg& dialog, int id) {
        return dialog.findChild<QPushButton*>(QStringLiteral("c%1").arg(id));
    }

    // The dialogs are locals of the test bodies and so are destroyed before this widget, whose
    // pointer they were given.
    QWidget ownerWidget_;
};

TEST_F(ScannerDlgTest, EndSavesEveryConditionAndCancelSavesNone) {
    {
        // The inner block destroys the cancelled dialog before the settings are checked, so a save
        // made while it was being torn down would be noticed too.
        std::unique_ptr<CScannerDlg> dialog = Opened();
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_EQ(dialog->result(), scanfront::kDialogCancelled);
    }
    for (const char* section : {"CTL PANEL", "PREVIEW", "Window Pos"})
        EXPECT_FALSE(Settings().IsPresent(section, "")) << section;
    EXPECT_EQ(Settings().Read("CTL PANEL", "SCAN DPI"), "");

    std::unique_ptr<CScannerDlg> dialog = Opened();
    dialog->move(30, 40);
    // The order is left, right, top, bottom, and the saved text keeps it: left 10, right 100, top
    // 20, bottom 200.
    dialog->SetTrackerRect({10, 100, 20, 200});
    QTest::mouseClick(Button(*dialog, scanfront::kEndCommand), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), scanfront::kDialogEnded);
    for (const char* key :
         {"SCAN OPTION", "SCAN DPI", "ADF", "PAGESUM", "TIMESUM", "STARTTIME", "NOUDO",
          "NOUDO COMBOX INDEX", "NOUDO COMBOX STRING", "SCANTYPE COMBOX INDEX", "RANGEAUTO"}) {
        EXPECT_TRUE(Settings().IsPresent("CTL PANEL", key)) << key;
    }
    EXPECT_EQ(Settings().Read("PREVIEW", "RECT"), "10,100,20,200");
    // The full rectangle is the preview's own size with zero origins, so a preview of 300 by 400
    // would be saved as "0,300,0,400".
    const QSize preview = dialog->preview()->size();
    EXPECT_EQ(Settings().Read("PREVIEW", "FULLRECT"),
              "0," + std::to_string(preview.width()) + ",0," + std::to_string(preview.height()));
    // Compared with the dialog's actual position, not with 30 and 40, so the check holds even if
    // the platform adjusts the move.
    EXPECT_EQ(Settings().Read("Window Pos", "START POSX"), std::to_string(dialog->x()));
    EXPECT_EQ(Settings().Read("Window Pos", "START POSY"), std::to_string(dialog->y()));

    // The stopped dialog takes no Esc and no command.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    // Had the command still been carried out, the result would have changed from kDialogEnded to
    // kDialogCancelled.
    dialog->RunCommand(scanfront::kCancelCommand);
    EXPECT_EQ(dialog->result(), scanfront::kDialogEnded);
    EXPECT_TRUE(dialog->isStopped());
}

TEST_F(ScannerDlgTest, TheDialogOpensWhereItWasLeftUnlessThatIsOffEveryScreen) {
    struct Case {
        const char* name;
        const char* x;
        const char* y;
        bool saved;
    };
    // Only the first case yields a usable position. Empty text, text that is no number and a point
    // outside the screens all have to fall back to the centre.
    const Case cases[] = {
        {"where it was left", "30", "40", true},
        {"nothing saved", "", "", false},
        {"junk", "abc", "", false},
        {"off every screen", "99999", "-99999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys are written before Opened(), since the position is taken up while the dialog
        // opens, and rewriting both keeps one case from leaking into the next.
        Settings().Write("Window Pos", "START POSX", c.x);
        Settings().Write("Window Pos", "START POSY", c.y);
        std::unique_ptr<CScannerDlg> dialog = Opened();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Centred within the available geometry, which leaves out areas such as task bars and may
        // not start at 0,0; hence the screen's own x and y are added.
        const QPoint centred(screen.x() + (screen.width() - dialog->width()) / 2,
                             screen.y() + (screen.height() - dialog->height()) / 2);
        EXPECT_EQ(dialog->pos(), c.saved ? QPoint(30, 40) : centred);
        dialog->reject();
    }
}

TEST_F(ScannerDlgTest, ASourceThatCannotBeOpenedEndsTheRunAtOnce) {
    EXPECT_EQ(TestTwain(nullptr, scanfront_testing::kFakeSource, &state().testState, 2), 1);
    // Queued only after TestTwain has succeeded, so that the failure meets the open made by Run
    // and not one made by the source test.
    FakeDsmQueueReturn(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, TWRC_FAILURE);
    EXPECT_EQ(CScannerDlg::Run(state(), &ownerWidget_, nullptr), scanfront::kDialogSourceFailed);
    // A missing owner has its own result, distinct from a source that fails to open.
    EXPECT_EQ(CScannerDlg::Run(state(), nullptr, nullptr), scanfront::kDialogNoOwner);
    EXPECT_TRUE(owner_.codes().empty());
}

TEST_F(ScannerDlgTest, ThePreviewIsTallerThanWideAndTheTrackerStartsInsideIt) {
    state().scanArea = {0, 0, 3000, 2000};
    {
        std::unique_ptr<CScannerDlg> dialog = Opened();
        const QRect preview = dialog->preview()->rect();
        EXPECT_LT(preview.width(), preview.height());
        // With nothing saved the tracker is inset by 4 on each side: a preview of 300 by 400 would
        // give left 4, right 296, top 4, bottom 396.
        EXPECT_EQ(dialog->TrackerRect(),
                  (PreviewRect{4, preview.width() - 4, 4, preview.height() - 4}));
        dialog->reject();
    }
    // A saved rectangle replaces the inset default. It is written between the two dialogs because
    // it is read on opening.
    Settings().Write("PREVIEW", "RECT", "12,80,30,90");
    std::unique_ptr<CScannerDlg> dialog = Opened();
    EXPECT_EQ(dialog->TrackerRect(), (PreviewRect{12, 80, 30, 90}));
}

// A colour prescan fills the previews, whose blocks the grey one shares
// (the page is grey already); stopping frees each block once, which the
// sanitized build checks.
TEST_F(ScannerDlgTest, APrescanIsShownAndStoppingFreesEachPreviewOnce) {
    std::unique_ptr<CScannerDlg> dialog = Opened();
    QTest::mouseClick(Button(*dialog, scanfront::kPrescanCommand), Qt::LeftButton);
    // The reference stays valid after the cancel below, because stopping empties the previews
    // while the dialog object itself lives until the end of the test.
    const PreviewImages& previews = dialog->previews();
    EXPECT_NE(previews.Get(PreviewImages::Grey), nullptr);
    EXPECT_NE(previews.Get(PreviewImages::BlackAndWhite), nullptr);
    EXPECT_FALSE(dialog->preview()->ImageRect().isEmpty());
    // A prescan stays within the dialog: the owner is sent no page code for it.
    EXPECT_TRUE(owner_.codes().empty());
    dialog->RunCommand(scanfront::kCancelCommand);
    EXPECT_EQ(previews.Get(PreviewImages::Grey), nullptr);
    EXPECT_EQ(previews.Get(PreviewImages::BlackAndWhite), nullptr);
}

// A source that scans only black and white leaves no grey preview to
// binarise again: a density change asks for a new prescan instead.
TEST_F(ScannerDlgTest, ADensityChangeWithoutAGreyPreviewAsksForANewPrescan) {
    const TW_UINT32 blackAndWhite[] = {TWPT_BW};
    // Set before Opened(), so both the source test and the dialog meet a source whose only pixel
    // type is black and white.
    FakeDsmCapEnumeration(ICAP_PIXELTYPE, TWTY_UINT16, blackAndWhite, 1, 0);
    ScriptPages(1, 1);
    std::unique_ptr<CScannerDlg> dialog = Opened();
    dialog->RunCommand(scanfront::kPrescanCommand);
    // Asserted, because with a grey preview present the density command would have something to
    // work on and the popup check would prove nothing.
    ASSERT_EQ(dialog->previews().Get(PreviewImages::Grey), nullptr);
    ASSERT_NE(dialog->previews().Get(PreviewImages::BlackAndWhite), nullptr);
    dialog->RunCommand(scanfront::kReapplyDensityCommand);
    const scanfront::CMessagePopupWnd* popup = dialog->popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isShown());
    EXPECT_EQ(popup->lines(), (std::vector<std::string>{"ﾌﾟﾚｽｷｬﾝの画像が異なっています",
                                                        "もう一度ﾌﾟﾚｽｷｬﾝを行って下さい"}));
    // Asking for a new prescan does not throw away the picture already shown.
    EXPECT_NE(dialog->previews().Get(PreviewImages::BlackAndWhite), nullptr);
}

TEST_F(ScannerDlgTest, ASourceErrorEndsTheScanWithTheDialogOpen) {
    std::unique_ptr<CScannerDlg> dialog = Opened();
    // One failure is queued, so it spoils the first scan only; the second click below gets the
    // scripted page.
    FakeDsmQueueReturn(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, TWRC_FAILURE);
    QTest::mouseClick(Button(*dialog, scanfront::kScanCommand), Qt::LeftButton);
    EXPECT_TRUE(owner_.codes().empty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isStopped());
    EXPECT_TRUE(Button(*dialog, scanfront::kScanCommand)->isEnabled());
    QTest::mouseClick(Button(*dialog, scanfront::kScanCommand), Qt::LeftButton);
    // The single code comes from the second scan, as the failed one told the owner nothing.
    EXPECT_EQ(owner_.codes(), (std::vector<std::intptr_t>{scanfront::ScanMsgPage}));
    // Return on the tab bar ends the dialog just as the End button does.
    QTest::keyClick(dialog->findChild<QTabWidget*>("c1012")->tabBar(), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), scanfront::kDialogEnded);
}

// Counts the interval countdowns shown.
class CountdownsShown final : public QObject {
public:
    // Installed on the application, the filter sees the events of every widget, which is needed
    // because the countdown is created inside the scan. Qt removes the filter when this object is
    // destroyed.
    CountdownsShown() { QApplication::instance()->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == "IntervalScanDlg") ++shown;
        // False lets the event go on to its receiver, so counting does not disturb the countdown.
        return false;
    }

    int shown = 0;
};

// The countdown shows between the pages of an interval scan, not after the
// last; with pages to scan 2 the dialog ends after two pages as End
// does.
TEST_F(ScannerDlgTest, IntervalScansCountDownBetweenPagesAndEndWhenThePagesAreUsedUp) {
    Settings().WriteInt("CTL PANEL", "SCAN OPTION", 1);
    Settings().WriteInt("CTL PANEL", "PAGESUM", 3);
    Settings().WriteInt("CTL PANEL", "TIMESUM", 1);
    Settings().WriteInt("CTL PANEL", "STARTTIME", 0);
    CountdownsShown countdowns;
    std::unique_ptr<CScannerDlg> dialog = Opened();
    QTest::mouseClick(Button(*dialog, scanfront::kIntervalScanCommand), Qt::LeftButton);
    // Three pages have two gaps between them, hence two countdowns.
    EXPECT_EQ(countdowns.shown, 2);
    EXPECT_EQ(owner_.codes().size(), 3u);
    EXPECT_TRUE(dialog->isVisible());
    // Using up PAGESUM leaves the dialog open, so nothing has been saved yet.
    EXPECT_FALSE(Settings().IsPresent("PREVIEW", "RECT"));

    owner_.messages.clear();
    countdowns.shown = 0;
    // PAGESUM is still 3, so it is this limit that stops the second run after two pages and one
    // countdown, and that also ends the dialog.
    state().pagesToScan = 2;
    dialog->RunCommand(scanfront::kIntervalScanCommand);
    EXPECT_EQ(owner_.codes().size(), 2u);
    EXPECT_EQ(countdowns.shown, 1);
    EXPECT_EQ(dialog->result(), scanfront::kDialogEnded);
    EXPECT_TRUE(Settings().IsPresent("PREVIEW", "RECT")) << "saved as End saves";
}

TEST_F(ScannerDlgTest, TabMovesBetweenTheTabsAndThePageShown) {
    std::unique_ptr<CScannerDlg> dialog = Opened();
    dialog->activateWindow();
    // Qt reports a focus widget only for the active window, so the focus checks below depend on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    auto* tabs = dialog->findChild<QTabWidget*>("c1012");
    // Alt+N typed on the panel moves to the next tab and leaves the focus on the tab bar, not
    // inside the page.
    QTest::keyClick(dialog->panel(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), tabs->tabBar());
    QTest::keyClick(tabs->tabBar(), Qt::Key_Tab);
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), "c1028");
    QTest::keyClick(first, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), tabs->tabBar());
    // Back on the first page the same Tab key must reach that page's first control, which shows
    // that the target follows the page shown.
    dialog->SelectTab(0);
    QTest::keyClick(tabs->tabBar(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Button(*dialog, scanfront::kPrescanCommand));
}

}  // namespace
