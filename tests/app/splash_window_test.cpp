/*
 * Runs the splash window against a real, exposed frame: what it shows, what closes it and when it
 * stays away. The fixture points the program folder at a fresh temporary directory, so a test
 * decides whether there can be a splash by writing Splash.bmp there. The live splash is then
 * reached through SplashWindow::Current(), where null means that none is up. SetUp also turns the
 * splash on again, because the last test turns it off.
 */
#include "app/splash_window.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include "store/known_folders.h"
#include "tests/support/qt_application.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;

class SplashWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramFolder(programFolder.path());
        SplashWindow::EnableSplash(true);
        // The layout makes the edit a child of the frame, so the frame deletes it and the fixture
        // must not.
        auto* layout = new QVBoxLayout(&frame);
        layout->addWidget(edit);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    void TearDown() override {
        // Current() may be null here, which delete accepts. A splash left up by a failed assertion
        // is removed with it.
        delete SplashWindow::Current();
        SetProgramFolder("");
    }
    void WriteSplash(QSize size) {
        QImage bitmap(size, QImage::Format_RGB32);
        bitmap.fill(QColor(20, 40, 200));
        ASSERT_TRUE(bitmap.save(QString::fromStdString(programFolder / "Splash.bmp"), "BMP"));
    }

    QApplication& application = testing_support::EnsureApplication();
    TempDir programFolder;
    QWidget frame;
    QLineEdit* edit = new QLineEdit;
};

TEST_F(SplashWindowTest, TheSplashShowsTheBitmapCentredAndClosesAfterItsTime) {
    WriteSplash({120, 80});
    SplashWindow::ShowSplash(frame);
    SplashWindow* splash = SplashWindow::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(120, 80));
    EXPECT_EQ(splash->geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    EXPECT_EQ(splash->grab().toImage().pixelColor(60, 40), QColor(20, 40, 200));
    // A second call while a splash is up keeps the same window and opens no other.
    SplashWindow::ShowSplash(frame);
    EXPECT_EQ(SplashWindow::Current(), splash);
    QTest::qWait(SplashWindow::kShowMs / 2);
    EXPECT_EQ(SplashWindow::Current(), splash);
    QTRY_COMPARE_WITH_TIMEOUT(SplashWindow::Current(), nullptr, 3000);
}

TEST_F(SplashWindowTest, AKeyPressClosesTheSplashAndStillReachesItsWindow) {
    WriteSplash({60, 40});
    edit->setFocus();
    SplashWindow::ShowSplash(frame);
    ASSERT_NE(SplashWindow::Current(), nullptr);
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(edit->text(), QString("x"));
    QTRY_COMPARE_WITH_TIMEOUT(SplashWindow::Current(), nullptr, 200);
}

TEST_F(SplashWindowTest, AClickAnywhereClosesTheSplash) {
    WriteSplash({60, 40});
    // The first pass clicks the edit inside the frame, the second the splash itself. Each needs a
    // new splash, as the click before closed the last one.
    for (const bool onTheSplash : {false, true}) {
        SCOPED_TRACE(onTheSplash);
        SplashWindow::ShowSplash(frame);
        ASSERT_NE(SplashWindow::Current(), nullptr);
        QWidget* target = onTheSplash ? static_cast<QWidget*>(SplashWindow::Current()) : edit;
        QTest::mouseClick(target, Qt::RightButton);
        QTRY_COMPARE_WITH_TIMEOUT(SplashWindow::Current(), nullptr, 200);
    }
}

TEST_F(SplashWindowTest, WithoutTheBitmapOrWhenDisabledThereIsNoSplash) {
    SplashWindow::ShowSplash(frame);
    EXPECT_EQ(SplashWindow::Current(), nullptr);
    // A file that exists but does not decode counts as no bitmap.
    testing_support::WriteFile(programFolder / "Splash.bmp", "BM not really a bitmap");
    SplashWindow::ShowSplash(frame);
    EXPECT_EQ(SplashWindow::Current(), nullptr);
    WriteSplash({60, 40});
    SplashWindow::EnableSplash(false);
    SplashWindow::ShowSplash(frame);
    EXPECT_EQ(SplashWindow::Current(), nullptr);
}

}  // namespace
