// Scanning into a folder with the program's own front end, document, import
// and windows (offscreen) over the scanner libraries and SANE's test
// backend: the scanner is chosen with the program's command in the front
// end's driver dialog; then a "/Scanning" request handed to the running
// program scans one feeder page into a new document of the current folder,
// and the scan command makes one stack of the pages scanned.
// Checked in the folder database, on disk and in the thumbnails.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "app/core/command_ids.h"
#include "app/core/profile_store.h"
#include "app/core/work_folders.h"
#include "app/document_template.h"
#include "app/fb3_app.h"
#include "app/frame_request_host.h"
#include "app/main_frame.h"
#include "app/new_scanner.h"
#include "import/files/file_import_service.h"
#include "import/outside/outside_request_runs.h"
#include "platform/private_profile.h"
#include "tests/app/shell_fakes.h"
#include "tests/import/outside_fixture.h"
#include "tests/scanfront/modal_dialog_hook.h"
#include "tests/store/folder_db_test_support.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"
#include "tests/twaindsm/sane_manager.h"
#include "twainport/scanner_settings_folder.h"

namespace {

using import_testing::Names;

const char kSource[] = "Noname frontend-tester";

class ScanEndToEndTest : public ::testing::Test {
protected:
    ScanEndToEndTest() {
        testing_support::EnsureApplication();
        std::filesystem::create_directories(folder);
        profile.WriteString("DesktopHistory0", desk + "/");
        profile.WriteString("CurrentFolderPath", folder);
    }
    ~ScanEndToEndTest() override { app.reset(); }

    // The conditions the front end's panel saved for an immediate scan:
    // the feeder on, 100 dpi, the whole area.
    static void SaveScanConditions() {
        const std::string ini =
            *twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainScannerIni);
        const auto put = [&](const char* section, const char* key, const char* value) {
            ASSERT_TRUE(platform::profile::WriteString(section, key, value, ini));
        };
        put("CTL PANEL", "ADF", "1");
        put("CTL PANEL", "SCAN DPI", "100");
        put("PREVIEW", "RECT", "0,250,0,250");
        put("PREVIEW", "FULLRECT", "0,1000,0,1000");
    }

    // The scanner-choice command: the driver dialog lists the backend's
    // sources, the test source is chosen with check 1001 as given, and OK
    // pressed. The sources listed.
    std::vector<std::string> ChooseScanner(bool ownDialog) {
        std::vector<std::string> listed;
        scanfront_testing::WhenModalDialogShows("ScannerDriverDlg", [&](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>("c1021");
            for (int i = 0; i < list->count(); ++i)
                listed.push_back(list->item(i)->text().toStdString());
            const QList<QListWidgetItem*> found = list->findItems(kSource, Qt::MatchExactly);
            if (found.isEmpty()) return dialog.reject();
            list->setCurrentItem(found.front());
            auto* check = dialog.findChild<QCheckBox*>("c1001");
            // On the box itself: the check's wide label does not take a click
            // beyond its text.
            const QPoint box(4, check->height() / 2);
            if (check->isChecked() != ownDialog)
                QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, box);
            EXPECT_EQ(check->isChecked(), ownDialog);
            QTest::mouseClick(dialog.findChild<QPushButton*>("c1"), Qt::LeftButton);
        });
        CommandRouter& router = app->MainFrame()->Router();
        router.UpdateActions();
        EXPECT_TRUE(router.Action(kCmdChooseScanner)->isEnabled());
        router.Action(kCmdChooseScanner)->trigger();
        return listed;
    }

    // Drives the front end's own dialog when it shows: a colour prescan
    // (which must fill the preview), the feeder checked, a scan, "終了".
    static void PrescanThenScanTheFeeder() {
        scanfront_testing::WhenModalDialogShows("ScannerDlg", [](QDialog& dialog) {
            const auto button = [&](const char* name) {
                return dialog.findChild<QAbstractButton*>(name);
            };
            QTest::mouseClick(button("c1022"), Qt::LeftButton);
            const QImage preview = dialog.findChild<QWidget*>("c1011")->grab().toImage();
            // The test device's page is black.
            EXPECT_EQ(preview.pixelColor(2, 2), QColor(Qt::black)) << "the preview is not shown";
            QAbstractButton* feeder = button("c1020");
            // On the box: a check's label takes no click beyond its text.
            if (!feeder->isChecked())
                QTest::mouseClick(feeder, Qt::LeftButton, Qt::NoModifier,
                                  QPoint(4, feeder->height() / 2));
            QTest::mouseClick(button("c1023"), Qt::LeftButton);
            QTest::mouseClick(button("c1025"), Qt::LeftButton);
        });
    }

    void Start() {
        app = std::make_unique<CFB3App>(shell, profile);
        ASSERT_EQ(app->InitInstance({}, dir.path(), dir / "bin/mortenab"), std::nullopt);
        testing_support::UseOwnProgramFolder();
        ASSERT_TRUE(WaitFor([&] { return !app->MainFrame()->Requests.RequestsBusy; }));
    }

    // Lets the program run until `done` holds (at most 60 s).
    static bool WaitFor(const std::function<bool()>& done) {
        return testing_support::RunEventsUntil(done, 60000);
    }

    // The page files of the folder: every name but its database's.
    std::vector<std::string> PageFiles() const {
        std::vector<std::string> pages;
        for (const std::string& name : Names(folder))
            if (!name.starts_with("info.")) pages.push_back(name);
        return pages;
    }

    std::vector<std::string> Rows(const std::string& sql) {
        documents.Document().CloseCurrentFolder();
        return store_testing::Rows(folder + "/info.mdb", sql);
    }

    testing_support::TempDir dir;
    const std::string desk = dir / "desk";
    const std::string folder = desk + "/docs";
    testing_support::RecordingPrompterScope prompts;
    twaindsm_test::SaneManager backend;
    ProfileStore profile{dir / "MortenaB.conf"};
    testing_support::FakeShell fakes;
    CNewScanner scanner{SCANFRONT_LIBRARY};
    FileImportService import{[](const CaptureJob&) { return 2; },
                             [](imaging::ImagingControl&, const std::string&) { return 2; }};
    DocumentTemplate documents{profile, fakes.viewer, import};
    FrameRequestHost host{documents, import.Captures()};
    OutsideRequestRuns requests{host};
    ShellServices shell{documents, fakes.viewer, scanner, fakes.search, requests, scanner};
    std::unique_ptr<CFB3App> app;
};

TEST_F(ScanEndToEndTest, AScanningRequestScansOneFeederPageIntoANewDocument) {
    SaveScanConditions();
    Start();
    const std::vector<std::string> listed = ChooseScanner(true);
    EXPECT_NE(std::find(listed.begin(), listed.end(), kSource), listed.end());
    // The listing registered the test device, so the immediate scan takes the
    // saved conditions; were the device's own dialog shown, "Scan" would be
    // pressed once.
    const testing_support::ScopedEnvironment presses("MORTENAB_DSM_AUTOSCAN", "1");

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(MB_PROGRAM, {"/Scanning"});
    ASSERT_TRUE(second.waitForStarted(5000));
    ASSERT_TRUE(WaitFor([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(WaitFor([&] { return !PageFiles().empty(); }));
    ASSERT_TRUE(WaitFor([&] { return !app->MainFrame()->Requests.RequestsBusy; }));

    const std::vector<std::string> pages = PageFiles();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Rows("SELECT ItemTitle, ImageLevel, StackNo IS NULL FROM ItemMST"),
              std::vector<std::string>{pages[0] + "|1|1"});
    EXPECT_EQ(Rows("SELECT count(*) FROM ThumbMST WHERE length(ThumbData) > 0"),
              std::vector<std::string>{"1"});
    EXPECT_TRUE(testing_support::SortedNames(WorkFolder(kScanOutWorkFolder)).empty());
    EXPECT_TRUE(prompts.prompter.texts().empty()) << prompts.prompter.texts().front();
}

TEST_F(ScanEndToEndTest, TheScanCommandMakesOneStackOfThePagesScanned) {
    const struct {
        const char* name;
        bool ownDialog;  // check 1001
        const char* presses;
        int pages;
    } cases[] = {
        {"the source's dialog pressed three times", false, "3", 3},
        // The device starts ten times per opening; the prescan took one.
        {"the front end's own dialog: a prescan, then the feeder", true, "0", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Start();
        ChooseScanner(c.ownDialog);
        if (c.ownDialog) PrescanThenScanTheFeeder();
        const testing_support::ScopedEnvironment presses("MORTENAB_DSM_AUTOSCAN", c.presses);
        app->MainFrame()->OnCommand(kCmdScan);
        ASSERT_TRUE(WaitFor([&] { return !app->MainFrame()->Requests.RequestsBusy; }));
        EXPECT_EQ(PageFiles().size(), static_cast<std::size_t>(c.pages));
        EXPECT_EQ(Rows("SELECT count(*) FROM StackMST"), std::vector<std::string>{"1"});
        EXPECT_EQ(Rows("SELECT count(*) FROM ItemMST WHERE StackNo IS NOT NULL AND ImageLevel = 1"),
                  std::vector<std::string>{std::to_string(c.pages)});
        EXPECT_TRUE(app->MainFrame()->isEnabled());
        EXPECT_TRUE(prompts.prompter.texts().empty()) << prompts.prompter.texts().front();
    }
}

}  // namespace
