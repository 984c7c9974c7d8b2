// The source's own dialog, shown when the application enables the source
// with its user interface: its buttons through the manager's triplets, and
// the automatic presses through the TWAIN library's page reads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>

#include "tests/twaindsm/library_fixture.h"

namespace {

using twaindsm_test::kTestSource;
using twaindsm_test::SaneManager;

// Looks the dialog up afresh among the top-level windows and counts it only while visible, so a
// hidden dialog gives null just as a destroyed one does. The check after disabling relies on that.
// The pointer stays owned by the source.
QDialog* SourceDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "twainSourceDialog" && widget->isVisible()) {
            return qobject_cast<QDialog*>(widget);
        }
    }
    return nullptr;
}

// The match is on the exact label, and null means no button carries it.
QPushButton* Button(QDialog* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

// Offers the source an empty event, as an application's message loop would. A result other than
// TWRC_DSEVENT becomes 0, so "no message" and a failed call look alike to the caller.
TW_UINT16 NextEvent(SaneManager& manager) {
    TW_EVENT event{};
    if (manager.Source(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event) != TWRC_DSEVENT) return 0;
    return event.TWMessage;
}

TEST(SourceDialogTest, ScanStartsAPageAndCloseAsksForTheSourceToBeClosed) {
    testing_support::EnsureApplication();
    // Declared before the manager, so the setting is in place when the source opens and is
    // restored after the manager is gone. Without automatic presses, the clicks below are what
    // drives the dialog.
    testing_support::ScopedEnvironment manual("MORTENAB_DSM_AUTOSCAN", std::nullopt);
    SaneManager manager;
    manager.OpenManagerAndSource(kTestSource);
    TW_USERINTERFACE ui{1, 1, nullptr};
    ASSERT_EQ(manager.Source(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui), TWRC_SUCCESS);
    QDialog* dialog = SourceDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QString::fromStdString(kTestSource));
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_EQ(texts, (QStringList{QString::fromStdString(kTestSource),
                                  "300 dpi グレー 200.0 × 200.0 mm"}));
    QPushButton* scan = Button(dialog, "Scan");
    QPushButton* close = Button(dialog, "Close");
    ASSERT_NE(scan, nullptr);
    ASSERT_NE(close, nullptr);
    // MB_SCREENSHOT_DIR=docs/screenshots keeps the picture of the dialog.
    if (const char* folder = std::getenv("MB_SCREENSHOT_DIR")) {
        dialog->grab().save(QString::fromUtf8(folder) + "/twain-source-dialog.png");
    }
    EXPECT_EQ(NextEvent(manager), 0) << "nothing happens before the user asks";

    // The click is delivered synchronously, so its effect on the buttons can be checked on the
    // next line without running an event loop.
    QTest::mouseClick(scan, Qt::LeftButton);
    EXPECT_FALSE(scan->isEnabled()) << "no second page while one is under way";
    EXPECT_FALSE(close->isEnabled());
    ASSERT_EQ(NextEvent(manager), MSG_XFERREADY);
    TW_IMAGEINFO info{};
    EXPECT_EQ(manager.Source(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_SUCCESS);
    TW_PENDINGXFERS pending{};
    // The reset drops the page that was announced but never transferred. That ends the pending
    // state and gives the buttons back.
    ASSERT_EQ(manager.Source(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending), TWRC_SUCCESS);
    EXPECT_TRUE(scan->isEnabled()) << "ready again once no page is pending";

    // Close yields a request to the application. The dialog is expected to be gone after the
    // application has answered with MSG_DISABLEDS.
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(NextEvent(manager), MSG_CLOSEDSREQ);
    EXPECT_EQ(manager.Source(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui), TWRC_SUCCESS);
    EXPECT_EQ(SourceDialog(), nullptr) << "the dialog goes with the disabling";
}

class AutomaticScanTest : public twaindsm_test::LibraryTest {
protected:
    AutomaticScanTest() {
        // Should the automatic presses stop, the wait for a page ends
        // through the dialog's Close instead of going on for ever.
        watchdog_.setInterval(30000);
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            if (QDialog* dialog = SourceDialog()) Button(dialog, "Close")->click();
        });
        watchdog_.start();
    }

    // Two presses, matching the two pages the test reads before it expects the source to ask for
    // closing. As a member it is set before the constructor's body runs and lasts for the whole
    // test.
    testing_support::ScopedEnvironment scans_{"MORTENAB_DSM_AUTOSCAN", "2"};
    QTimer watchdog_;
};

TEST_F(AutomaticScanTest, TwoPressesOfScanGiveTwoPagesThenTheSourceAsksToClose) {
    Open();
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        // The first read enables the source and the second finds it still enabled, yet both must
        // answer 1 for their page.
        ASSERT_EQ(Read(twainport::kReadShowUi), 1);
        const auto layout = Page();
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->width, 200);
        EXPECT_EQ(layout->height, 100);
        EXPECT_TRUE(connection_.sourceEnabled()) << "the dialog stays for the next page";
    }
    // Both presses are used up, so the third read meets the close request instead of a page: it
    // answers -2 and leaves the source disabled, while the manager stays open until CloseTwain.
    EXPECT_EQ(Read(twainport::kReadShowUi), -2);
    EXPECT_FALSE(connection_.sourceEnabled());
    EXPECT_EQ(twainport::CloseTwain(connection_), 1);
    EXPECT_FALSE(connection_.managerOpen());
    EXPECT_TRUE(prompts_.prompter.texts().empty());
}

}  // namespace
