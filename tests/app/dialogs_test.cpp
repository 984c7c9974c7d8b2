/*
 * Runs the upgrade guide and the about command through their real widgets, found by object name,
 * and checks window visibility, the stored setting and the address opened. Each test starts with a
 * new program folder, from which the guide takes its text, and a new profile, so
 * NeverShowUpgradeMessage is absent at first. Reading that key with a default of -1 therefore
 * tells a value never written from a stored 0 or 1.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "app/about_dlg.h"
#include "app/core/profile_store.h"
#include "app/fb3_app.h"
#include "app/upgrade_guide_dlg.h"
#include "app/web_pages.h"
#include "store/known_folders.h"
#include "tests/app/shell_fakes.h"
#include "tests/app/url_catcher.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;

class UpgradeGuideTest : public ::testing::Test {
protected:
    // Widgets need an application object, so it is made sure of before a test body constructs a
    // dialog.
    void SetUp() override {
        testing_support::EnsureApplication();
        SetProgramFolder(programFolder.path());
    }
    // The program folder setting outlives the fixture, so it is cleared before the temporary
    // folder it names is destroyed with the members.
    void TearDown() override { SetProgramFolder(""); }
    TempDir programFolder;
    TempDir dir;
    // Must stay below dir: members are initialized in order of declaration, and this path is built
    // from it.
    ProfileStore profile{dir / "MortenaB.conf"};
};

TEST_F(UpgradeGuideTest, TheGuideShowsItsTextAndStopsForGoodWhenTicked) {
    testing_support::WriteFile(programFolder / "UpgradeGuide.txt", "ご案内\n二行目");
    CUpgradeGuideDlg guide(profile);
    guide.show();
    EXPECT_EQ(guide.GuideText(), QString("ご案内\n二行目"));
    EXPECT_TRUE(guide.findChild<QPlainTextEdit*>()->isReadOnly());
    EXPECT_TRUE(guide.findChild<QPushButton*>("OpenProductPage")->isDefault());
    guide.findChild<QCheckBox*>("NeverShowAgain")->setChecked(true);
    guide.findChild<QPushButton*>("CloseGuide")->click();
    EXPECT_FALSE(guide.isVisible());
    EXPECT_EQ(profile.GetInt("NeverShowUpgradeMessage", -1), 1);
}

TEST_F(UpgradeGuideTest, WithoutItsFileTheGuideIsEmptyAndEscapeOrCloseDoNothing) {
    CUpgradeGuideDlg guide(profile);
    guide.show();
    // Escape is sent only once the window is exposed, so a key that arrived too early cannot pass
    // for one the guide ignored.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&guide));
    EXPECT_EQ(guide.GuideText(), QString());
    QTest::keyClick(&guide, Qt::Key_Escape);
    EXPECT_TRUE(guide.isVisible());
    EXPECT_FALSE(guide.close());
    EXPECT_TRUE(guide.isVisible());
    EXPECT_EQ(profile.GetInt("NeverShowUpgradeMessage", -1), -1);
}

TEST_F(UpgradeGuideTest, OkStoresTheBoxAndOpensTheProductPage) {
    testing_support::UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    CUpgradeGuideDlg guide(profile);
    guide.show();
    guide.findChild<QPushButton*>("OpenProductPage")->click();
    // The handler is a local object, so it is unregistered before the ASSERT below can leave the
    // test early.
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_FALSE(guide.isVisible());
    // An unticked box is written as 0, so OK stores the setting either way.
    EXPECT_EQ(profile.GetInt("NeverShowUpgradeMessage", -1), 0);
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].toString().toStdString(), kProductPageUrl);
}

TEST_F(UpgradeGuideTest, TheAboutCommandShowsTheGuideWhileCtrlIsHeld) {
    testing_support::FakeShell shell;
    testing_support::RecordingPrompterScope prompts;
    CFB3App app(shell.services, profile);
    const struct {
        Qt::KeyboardModifiers modifiers;
        const char* dialog;
    } cases[] = {{Qt::NoModifier, "AboutDialog"}, {Qt::ControlModifier, "UpgradeGuideDialog"}};
    for (const auto& c : cases) {
        QString shown;
        QString text;
        // OnAppAbout blocks while its dialog is open. The timer is queued beforehand and fires
        // inside the dialog's event loop, where it must close the dialog or the call below would
        // not return.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            shown = dialog->objectName();
            if (shown == "AboutDialog") {
                for (const QLabel* label : dialog->findChildren<QLabel*>())
                    text += label->text();
                static_cast<QDialog*>(dialog)->accept();
            } else {
                dialog->findChild<QPushButton*>("CloseGuide")->click();
            }
        });
        app.OnAppAbout(c.modifiers);
        EXPECT_EQ(shown, QString(c.dialog));
        if (shown == "AboutDialog") {
            EXPECT_TRUE(text.contains("モルテナベルノ(R2b)"));
        }
    }
}

}  // namespace
