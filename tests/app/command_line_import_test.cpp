// Files named on the program's command line, as a user starts it, with the
// program's own document, import and windows (offscreen): the first instance
// imports its files into the selected folder of the current desktop once
// its start-up restore has run; a second start hands its files to the
// running one over the request socket and exits; files that all lie in one
// folder inside the desktop are registered where they lie, nothing copied.
// Checked on disk and in the folder database.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/core/profile_store.h"
#include "app/document_template.h"
#include "app/fb3_app.h"
#include "app/frame_request_host.h"
#include "import/files/file_import_service.h"
#include "import/html_capture.h"
#include "import/outside/outside_request_runs.h"
#include "platform/paths.h"
#include "tests/app/shell_fakes.h"
#include "tests/import/outside_fixture.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using import_testing::InodeOf;
using import_testing::Names;
using import_testing::Png;

class CommandLineImportTest : public ::testing::Test {
protected:
    CommandLineImportTest() {
        testing_support::EnsureApplication();
        std::filesystem::create_directories(desk + "/docs");
        std::filesystem::create_directories(desk + "/inplace");
        Png(outside + "/first.png");
        Png(outside + "/second.png");
        Png(outside + "/third.png");
        Png(desk + "/inplace/here.png");
        profile.WriteString("DesktopHistory0", desk + "/");
        profile.WriteString("CurrentFolderPath", desk + "/docs");
    }
    ~CommandLineImportTest() override { app.reset(); }

    void Start(const std::vector<std::string>& arguments) {
        app = std::make_unique<CFB3App>(shell, profile);
        ASSERT_EQ(app->InitInstance(arguments, dir.path(), dir / "bin/mortenab"), std::nullopt);
        // The folder template of this test program.
        testing_support::UseOwnProgramFolder();
    }

    // Starts the program itself with the arguments; its exit code.
    static int StartSecond(const QStringList& arguments) {
        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(MB_PROGRAM, arguments);
        if (!second.waitForStarted(5000)) return -1;
        WaitFor([&] { return second.state() == QProcess::NotRunning; });
        return second.state() == QProcess::NotRunning ? second.exitCode() : -1;
    }

    // Lets the program run until `done` holds (at most 20 s).
    static bool WaitFor(const std::function<bool()>& done) {
        return testing_support::RunEventsUntil(done, 20000);
    }

    // True once the folder holds a file whose name begins with `title` and
    // a dot.
    static bool Holds(const std::string& folder, const std::string& title) {
        const std::vector<std::string> names = Names(folder);
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& name) { return name.starts_with(title + "."); });
    }

    std::vector<std::string> Rows(const std::string& folder) {
        return import_testing::Rows(documents.Document(), folder);
    }

    testing_support::TempDir dir;
    const std::string desk = dir / "desk";
    const std::string outside = dir / "outside";
    testing_support::RecordingPrompterScope prompts;
    ProfileStore profile{dir / "MortenaB.conf"};
    testing_support::FakeShell fakes;
    FileImportService import{[](const CaptureJob&) { return 2; },
                             [](imaging::ImagingControl&, const std::string&) { return 2; }};
    DocumentTemplate documents{profile, fakes.viewer, import};
    FrameRequestHost host{documents, import.Captures()};
    OutsideRequestRuns requests{host};
    ShellServices shell{documents,    fakes.viewer, fakes.scanner,
                        fakes.search, requests,     fakes.scanning};
    std::unique_ptr<CFB3App> app;
};

TEST_F(CommandLineImportTest, FilesOfTheFirstAndOfASecondStartArriveInTheSelectedFolder) {
    Start({outside + "/first.png"});
    ASSERT_TRUE(WaitFor([&] { return Holds(desk + "/docs", "first"); }));

    EXPECT_EQ(StartSecond({QString::fromStdString(outside + "/second.png"),
                           QString::fromStdString(outside + "/third.png")}),
              0);
    ASSERT_TRUE(WaitFor([&] { return Holds(desk + "/docs", "third"); }));
    QCoreApplication::processEvents();

    const std::vector<std::string> rows = Rows(desk + "/docs");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].starts_with("first.") && rows[0].ends_with(" image")) << rows[0];
    EXPECT_TRUE(rows[1].starts_with("second.")) << rows[1];
    EXPECT_TRUE(rows[2].starts_with("third.")) << rows[2];
    EXPECT_EQ(Names(outside), (std::vector<std::string>{"first.png", "second.png", "third.png"}));
    EXPECT_TRUE(prompts.prompter.texts().empty()) << prompts.prompter.texts().front();
}

TEST_F(CommandLineImportTest, AFileInsideTheDesktopIsRegisteredWhereItLies) {
    const unsigned long inode = InodeOf(desk + "/inplace/here.png");
    Start({});
    ASSERT_TRUE(WaitFor([&] { return !app->MainFrame()->Requests.RequestsBusy; }));

    EXPECT_EQ(StartSecond({QString::fromStdString(desk + "/inplace/here.png")}), 0);
    ASSERT_TRUE(WaitFor([&] {
        return platform::KindOf(desk + "/inplace/info.mdb") == platform::EntryKind::File &&
               !app->MainFrame()->Requests.RequestsBusy;
    }));
    QCoreApplication::processEvents();

    EXPECT_EQ(Rows(desk + "/inplace"), (std::vector<std::string>{"here.png image"}));
    EXPECT_EQ(InodeOf(desk + "/inplace/here.png"), inode);
    EXPECT_EQ(Names(desk + "/inplace"), (std::vector<std::string>{"here.png"}));
    EXPECT_EQ(Names(desk + "/docs"), std::vector<std::string>{});
    EXPECT_TRUE(prompts.prompter.texts().empty()) << prompts.prompter.texts().front();
}

}  // namespace
