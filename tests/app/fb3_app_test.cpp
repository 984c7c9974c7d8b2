// Start-up as the program runs it, in this process with fakes of the other
// parts of the program; a second instance is the real program, started as a
// process of its own.
#include "app/fb3_app.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "app/core/app_folders.h"
#include "app/core/profile_store.h"
#include "app/core/request_queues.h"
#include "app/core/work_folders.h"
#include "app/instance_lock.h"
#include "app/request_server.h"
#include "app/upgrade_guide_dlg.h"
#include "platform/private_profile.h"
#include "tests/app/shell_fakes.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Runs the application's start-up in the test process and checks what it leaves behind: windows,
// folders, settings, queued requests, messages and the exit code. Each test prepares files or
// settings in temporary folders and calls Start, which gives no value when the program goes on
// running and an exit code when it ends at once. The later tests play a second instance: they hold
// the instance lock themselves, alone or with a RunningInstance thread answering on its socket, or
// they start the real program against the one running here.
class AppStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::EnsureApplication();
        WriteFile(prefix / "share/mortenab/UpgradeGuide.txt", "新しいバージョンのご案内");
    }

    // The new application is built before the assignment destroys the former one, so a test that
    // starts twice and needs the old one gone first calls app.reset(). Relative arguments are
    // resolved against the work folder, and the program path places the installation under prefix.
    std::optional<int> Start(const std::vector<std::string>& arguments) {
        app = std::make_unique<CFB3App>(shell.services, profile);
        app->SetHandOverTiming({300ms, 300ms});
        return app->InitInstance(arguments, work.path(), prefix / "bin/mortenab");
    }

    // Reads the variable on each call, so the path follows a test that points XDG_DATA_HOME
    // elsewhere.
    std::string Data(const std::string& name) {
        return std::string(std::getenv("XDG_DATA_HOME")) + "/Corvanta/MortBerno/" + name;
    }

    TempDir prefix;
    TempDir work;
    TempDir dir;
    ProfileStore profile{dir / "MortenaB.conf"};
    testing_support::FakeShell shell;
    testing_support::RecordingPrompterScope prompts;
    // Declared last and so destroyed first, while the profile, the fake shell and the prompter it
    // was started with still exist.
    std::unique_ptr<CFB3App> app;
};

TEST_F(AppStartTest, APlainStartShowsTheMainWindowAndPreparesItsFolders) {
    // A leftover from an earlier run, which the start has to clear away.
    WriteFile(Data("TmpDir/left.tmp"), "x");

    EXPECT_EQ(Start({}), std::nullopt);
    CMainFrame* frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(CMainFrame::Instance(), frame);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    for (const char* bar : {"MainToolBar", "AppBar", "DesktopBar"})
        EXPECT_TRUE(frame->findChild<QToolBar*>(bar)->isVisible()) << bar;
    for (int pane = 2400; pane <= 2403; ++pane) {
        EXPECT_NE(frame->statusBar()->findChild<QLabel*>(QString("StatusPane%1").arg(pane)),
                  nullptr);
    }

    // ReadFile gives "<missing>" for a file that does not exist, so this shows that the leftover
    // was deleted.
    EXPECT_EQ(ReadFile(Data("TmpDir/left.tmp")), "<missing>");
    const std::string ini = std::string(std::getenv("XDG_CONFIG_HOME")) + "/Corvanta/MortenaB.ini";
    EXPECT_EQ(platform::profile::GetString("モルテナベルノ", "VERSION", "", ini), "1.0");
    // The stored path is compared in canonical form, since a temporary folder may be reached
    // through a symbolic link.
    EXPECT_EQ(platform::profile::GetString("モルテナベルノ", "INSTPATH", "", ini),
              std::filesystem::weakly_canonical(prefix / "share").string());
    // The default of -1 tells a count never written from a real one; the first plain start writes
    // 1.
    EXPECT_EQ(profile.GetInt("StartCount", -1), 1);

    // The epoch is midnight UTC, so hour 9 shows that local time is nine hours ahead, as in Japan,
    // once start-up has run.
    const std::time_t epoch = 0;
    EXPECT_EQ(std::localtime(&epoch)->tm_hour, 9);
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

// Qt's own dialogs (the folder browser, the print set-up, the standard
// buttons of a question) speak Japanese from the application's making on,
// whatever the locale; with the application gone, Qt's texts are its own.
TEST_F(AppStartTest, QtsOwnDialogsSpeakJapanese) {
    // Makes a new box on each call, so the button takes its text from the translations installed
    // at that moment.
    const auto cancelText = [] {
        const QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        return buttons.button(QDialogButtonBox::Cancel)->text();
    };
    ASSERT_EQ(cancelText(), "Cancel");
    // Only the constructor runs here, without InitInstance, which shows that the translation comes
    // with the object itself.
    app = std::make_unique<CFB3App>(shell.services, profile);
    EXPECT_EQ(cancelText(), "キャンセル");
    QFileDialog browser;
    // A native dialog would have no Qt child widgets, and the label looked up below would not be
    // found.
    browser.setOption(QFileDialog::DontUseNativeDialog);
    browser.setFileMode(QFileDialog::Directory);
    EXPECT_EQ(browser.findChild<QLabel*>("lookInLabel")->text(), "アドレス:");
    app.reset();
    EXPECT_EQ(cancelText(), "Cancel");
}

TEST_F(AppStartTest, TheOwnCommandLineIsQueuedUntilTheStartUpRestoreHasRun) {
    EXPECT_EQ(Start({"scans/a b.tif", "/tmp/c.pdf"}), std::nullopt);
    const RequestQueues& queues = app->MainFrame()->Requests;
    // Still busy after Start, which is what keeps the request in its queue instead of running it.
    EXPECT_TRUE(queues.RequestsBusy);
    // Both files form one entry, each in quotes and parted by a space. The relative path gets the
    // work folder in front; the absolute one stays as given.
    EXPECT_EQ(queues.CommandLineQueue,
              std::vector<std::string>{"\"" + work.path() + "/scans/a b.tif\" \"/tmp/c.pdf\""});
    // A start with files to import is not counted, so the profile still has no value and the
    // default comes back.
    EXPECT_EQ(profile.GetInt("StartCount", -1), -1);
}

TEST_F(AppStartTest, AnImportDescriptionKeepsTheImportFolder) {
    WriteFile(Data("work/import/desc.ini"), "description");
    EXPECT_EQ(Start({"/Import", "desc.ini"}), std::nullopt);
    // The description is queued by its bare file name, not as a full path, unlike the files of a
    // plain command line.
    EXPECT_EQ(app->MainFrame()->Requests.ImportDescriptionQueue,
              std::vector<std::string>{"/Import \"desc.ini\""});
    EXPECT_EQ(ReadFile(Data("work/import/desc.ini")), "description");
}

// A killed run leaves files in the work folders: the pages of an import
// description not yet taken in, a scan's pages, the images handed to OCR.
// Whatever the start, none of them is deleted: they move into one rescue
// folder under the data folder, and the user is told where, once. An import
// description's start keeps its import folder as it is, for the run it
// starts.
TEST_F(AppStartTest, AStartAfterACrashMovesTheWorkFoldersFilesToARescueFolder) {
    WriteFile(work / "list.txt", "list");
    // One file lies a level deeper, so the move has to take whole folder trees and not just the
    // files at the top.
    const std::vector<std::string> left{"import/desc.ini",     "import/0001.tif",
                                        "import/sub/0002.tif", "scantmp/twain.tmp",
                                        "scanout/1.bmp",       "ocrin/page.bmp"};
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> rescued;  // the work folders moved, in the message's order
    } cases[] = {
        {"plain", {}, {"import", "scantmp", "scanout", "ocrin"}},
        {"command line", {"a.tif"}, {"import", "scantmp", "scanout", "ocrin"}},
        {"hot scan", {"/Scanning"}, {"import", "scantmp", "scanout", "ocrin"}},
        {"import description", {"/Import", "desc.ini"}, {"scantmp", "scanout", "ocrin"}},
        {"migration", {"/FB2.Import", "list.txt"}, {"import", "scantmp", "scanout", "ocrin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the former application before its folders are removed and before Start builds the
        // next one.
        app.reset();
        // Takes the former case's rescue folder along, so that exactly one is expected below.
        std::filesystem::remove_all(Data("work"));
        prompts.prompter.shown.clear();
        // The case name is part of each content, as in "plainimport/desc.ini", so a file left from
        // another case cannot pass for this one.
        for (const std::string& file : left)
            WriteFile(Data("work/" + file), c.name + file);

        ASSERT_EQ(Start(c.arguments), std::nullopt);
        std::vector<std::string> rescues;
        for (const auto& entry : std::filesystem::directory_iterator(Data("work/rescue")))
            rescues.push_back(entry.path());
        ASSERT_EQ(rescues.size(), 1u);
        // The expected message is this heading and then one line for each moved folder: four for a
        // plain start, three when the import folder stays.
        std::string message = "作業フォルダに残っていたファイルを次のフォルダに移しました。";
        for (const std::string& folder : c.rescued) {
            message += "\n" + rescues[0] + "/" + folder;
            // The work folders must still exist, only emptied: is_empty throws for a path that is
            // missing.
            EXPECT_TRUE(std::filesystem::is_empty(Data("work/" + folder))) << folder;
        }
        EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{message});
        for (const std::string& file : left) {
            const std::string folder = file.substr(0, file.find('/'));
            // The first part of the path decides where a file is expected. "import/sub/0002.tif"
            // gives "import", which the import description case does not list, so there the file
            // is looked for in its old place.
            const bool moved = std::ranges::count(c.rescued, folder) != 0;
            EXPECT_EQ(ReadFile(moved ? rescues[0] + "/" + file : Data("work/" + file)),
                      c.name + file);
        }
    }
    // Told once: the next start finds the work folders empty and says nothing.
    app.reset();
    prompts.prompter.shown.clear();
    ASSERT_EQ(Start({}), std::nullopt);
    EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{});
}

TEST_F(AppStartTest, BadInputIsReportedAndNothingIsQueued) {
    // An unknown option does not end the program: the main window opens and only the request is
    // dropped.
    EXPECT_EQ(Start({"--frobnicate"}), std::nullopt);
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"「--frobnicate」は不明なオプションです。"});
    const RequestQueues& queues = app->MainFrame()->Requests;
    EXPECT_TRUE(queues.CommandLineQueue.empty());
    EXPECT_FALSE(queues.HotScanPending);
    // Arguments were given, even if bad ones, so this does not count as a plain start.
    EXPECT_EQ(profile.GetInt("StartCount", -1), -1);
}

TEST_F(AppStartTest, EmbeddingEndsTheStartAtOnceTouchingNothing) {
    TempDir home;
    // Copied into strings because setenv may invalidate the pointers that getenv returned.
    const std::string data = std::getenv("XDG_DATA_HOME");
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    // The option wins over the file named beside it, and the exit code is 0 because nothing
    // failed.
    EXPECT_EQ(Start({"a.tif", "-Embedding"}), 0);
    EXPECT_EQ(app->MainFrame(), nullptr);
    // Both variables point at this empty folder, so a single file or folder made by the start
    // would show here.
    EXPECT_TRUE(std::filesystem::is_empty(home.path()));
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

TEST_F(AppStartTest, WithoutADataFolderTheProgramDoesNotStart) {
    TempDir home;
    const std::string data = std::getenv("XDG_DATA_HOME");
    // A plain file with the name of a needed parent folder makes creating the data folder fail,
    // whatever the user's rights.
    WriteFile(home / "Corvanta", "a file where the maker's folder belongs");
    ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    EXPECT_EQ(Start({"a.tif"}), 1);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    EXPECT_EQ(app->MainFrame(), nullptr);
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{
                  "データフォルダを作成できませんでした。\nプログラムを終了します。"});
}

TEST_F(AppStartTest, TheTenthPlainStartShowsTheUpgradeGuide) {
    // With 9 stored, this start is the tenth; it shows the guide and sets the count back to 0
    // instead of 10.
    profile.WriteInt("StartCount", 9);
    QString shownText;
    // The guide is modal and holds Start until it is closed. The timer, set beforehand, fires in
    // the dialog's own event loop, reads the text and presses the button.
    QTimer::singleShot(0, [&] {
        auto* guide = qobject_cast<CUpgradeGuideDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(guide, nullptr);
        shownText = guide->GuideText();
        guide->findChild<QPushButton*>("CloseGuide")->click();
    });
    EXPECT_EQ(Start({}), std::nullopt);
    EXPECT_EQ(shownText, QString("新しいバージョンのご案内"));
    EXPECT_EQ(profile.GetInt("StartCount", -1), 0);
    // Closing the guide without choosing anything writes 0, which differs from the default of -1
    // for a missing value.
    EXPECT_EQ(profile.GetInt("NeverShowUpgradeMessage", -1), 0);
}

TEST_F(AppStartTest, ASecondInstanceWhoseFirstDoesNotAnswerTellsTheUser) {
    const auto folder = InstanceFolder();
    ASSERT_TRUE(folder);
    InstanceLock running(*folder);
    // The test holds the lock but opens no socket, so Start finds a first instance that never
    // answers.
    ASSERT_EQ(running.TryAcquire(), InstanceLock::State::First);
    WriteFile(work / "list.txt", "list");
    // Each kind of request fails with its own message and exit code 1. The description is refused
    // for its path, and a start without arguments has nothing to lose, so it ends quietly with 0.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::vector<std::string> messages;
    } cases[] = {
        {{"a.tif"}, 1, {"インポートに失敗しました。"}},
        {{"/FB2.Import", "list.txt"}, 1, {"コンバートに失敗しました。"}},
        {{"/Import", "../x.ini"},
         1,
         {"インポート記述ファイルはファイル名だけで指定して下さい。\n../x.ini"}},
        {{}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exitCode);
        prompts.prompter.shown.clear();
        EXPECT_EQ(Start(c.arguments), c.exitCode);
        EXPECT_EQ(app->MainFrame(), nullptr);
        EXPECT_EQ(prompts.prompter.texts(), c.messages);
    }
}

// How a running instance is busy while another hands it a request.
enum class Busy { Never, BeforeReading, RunningTheRequest };

// A running instance in a thread of its own, as another process would be:
// its request server queues what it is handed as the main frame does, and a
// drain posted on its event loop runs the queue. Busy before reading, its
// loop is held before it first runs; busy running the request, the run holds
// the loop. Either way it is held for longer than the sender waits.
class RunningInstance {
public:
    // Returns only once the server listens, so a sender started afterwards finds the socket open
    // even when the loop behind it is being held.
    RunningInstance(const std::string& socket, Busy busy) {
        thread_.reset(QThread::create([this, socket, busy] { Serve(socket, busy); }));
        thread_->start();
        while (!listening_)
            QThread::msleep(1);
    }
    // Zero runs to wait for means stop at once and join; after an earlier StopAfterRuns the thread
    // has already ended and the wait returns immediately.
    ~RunningInstance() { StopAfterRuns(0); }
    RunningInstance(const RunningInstance&) = delete;
    RunningInstance& operator=(const RunningInstance&) = delete;

    // Waits, bounded, until `count` requests have run, then stops; the runs.
    std::vector<std::string> StopAfterRuns(std::size_t count) {
        QElapsedTimer clock;
        clock.start();
        // Ten seconds bound the wait, so a request that never runs gives a short list and a failed
        // comparison, not a hanging test.
        while (Runs().size() < count && clock.elapsed() < 10000)
            QThread::msleep(5);
        stop_ = true;
        // The list is read again after the thread has ended, so a second run of the same request
        // made meanwhile is seen too.
        thread_->wait();
        return Runs();
    }

private:
    // Must stay above the two limits of 300 ms that Start sets; together they make 600 ms, so a
    // hold of 1000 ms outlasts them.
    static constexpr int kBusyMs = 1000;

    class Runner final : public RequestRunner {
    public:
        Runner(RunningInstance& instance, Busy busy) : instance_(instance), busy_(busy) {}
        void HotScan() override { Ran("scan"); }
        void RunFb2Migration(const std::string& request) override { Ran("migration " + request); }
        void RunQlpImport(const std::string& request) override { Ran("description " + request); }
        void RunCommandLineImport(const std::string& request) override { Ran("import " + request); }

    private:
        // Records the run first and sleeps after the lock is released, so that StopAfterRuns can
        // read the list while the loop is held.
        void Ran(const std::string& run) {
            {
                const std::lock_guard lock(instance_.mutex_);
                instance_.runs_.push_back(run);
            }
            if (busy_ == Busy::RunningTheRequest) QThread::msleep(kBusyMs);
        }
        RunningInstance& instance_;
        Busy busy_;
    };

    // Returns a copy made under the lock, because the serving thread may append at the same time.
    std::vector<std::string> Runs() {
        const std::lock_guard lock(mutex_);
        return runs_;
    }

    void Serve(const std::string& socket, Busy busy) {
        RequestQueues queues;
        // Stands for a program whose start-up is over, so a request is drained as soon as it
        // arrives.
        queues.RequestsBusy = false;
        Runner runner(*this, busy);
        // Created in the serving thread, which makes calls queued on it run in that thread's event
        // loop.
        QObject loop;
        RequestServer server([&](const HandOverRequest& request) {
            queues.Add(request);
            if (!queues.RequestsBusy) {
                // Queued, not called directly: the handler returns first, so a long run does not
                // hold back the answer to the sender.
                QMetaObject::invokeMethod(
                    &loop, [&] { DrainRequests(queues, runner); }, Qt::QueuedConnection);
            }
            return true;
        });
        listening_ = server.Listen(socket);
        // The socket is already open here, so a request can arrive but stays unread and unanswered
        // until the sleep ends.
        if (busy == Busy::BeforeReading) QThread::msleep(kBusyMs);
        while (!stop_) {
            // Events are handled by hand in short passes, so that the stop flag is looked at
            // between them.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(2);
        }
    }

    std::mutex mutex_;
    std::vector<std::string> runs_;
    // Atomic because one thread sets each flag while the other polls it.
    std::atomic<bool> listening_ = false;
    std::atomic<bool> stop_ = false;
    std::unique_ptr<QThread> thread_;
};

TEST_F(AppStartTest, AHandedOverRequestIsNeverReportedFailedAndRunsOnce) {
    const auto folder = InstanceFolder();
    ASSERT_TRUE(folder);
    InstanceLock running(*folder);
    // Held for the whole test, so each Start below acts as a second instance, also in the case
    // where nobody listens.
    ASSERT_EQ(running.TryAcquire(), InstanceLock::State::First);
    const std::string noAnswerYet =
        "起動中のプログラムからまだ応答がありません。\n"
        "インポートの要求は届いているため、プログラムが応答すると実行されることがあります。\n"
        "やり直す前に、インポートが行われたかどうかを確かめて下さい。";
    const std::string run = "import \"" + work.path() + "/a.tif\"";
    // Failure with exit code 1 is reported only when the request reached nobody. Once delivered,
    // it counts as handed over and gives 0, at most with a warning that no answer has come yet,
    // since a user told of failure would repeat it and import twice.
    const struct {
        const char* name;
        std::optional<Busy> busy;  // nothing: no instance listens
        int exitCode;
        std::vector<std::string> messages;
        std::vector<std::string> runs;
    } cases[] = {
        {"answered at once", Busy::Never, 0, {}, {run}},
        {"busy past the sender's limit before reading",
         Busy::BeforeReading,
         0,
         {noAnswerYet},
         {run}},
        {"busy running the request it has just queued", Busy::RunningTheRequest, 0, {}, {run}},
        {"no instance listening", std::nullopt, 1, {"インポートに失敗しました。"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.prompter.shown.clear();
        std::optional<RunningInstance> first;
        // The lock supplies the socket path, so that the instance listens where the sender will
        // look.
        if (c.busy) first.emplace(running.SocketPath(), *c.busy);
        EXPECT_EQ(Start({"a.tif"}), c.exitCode);
        EXPECT_EQ(prompts.prompter.texts(), c.messages);
        if (first) {
            // Waits for as many runs as are expected and then compares the whole list, so a lost,
            // altered or repeated request fails.
            EXPECT_EQ(first->StopAfterRuns(c.runs.size()), c.runs);
        }
    }
}

TEST_F(AppStartTest, ASecondProgramHandsAnAbsolutePathToTheFirstAndExits) {
    // The first program runs in this process, and its server needs this thread's event loop to
    // answer.
    ASSERT_EQ(Start({}), std::nullopt);
    std::filesystem::create_directories(work / "docs");
    QProcess second;
    // Differs from this process's own folder, so the path expected below shows that the sender
    // resolved it before handing it over.
    second.setWorkingDirectory(QString::fromStdString(work.path()));
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(MB_PROGRAM, {"docs/見積 1.pdf"});
    ASSERT_TRUE(second.waitForStarted(5000));
    QElapsedTimer clock;
    clock.start();
    // Handles events while waiting; blocking in waitForFinished would keep the server here from
    // answering the second program.
    while (second.state() != QProcess::NotRunning && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(second.state(), QProcess::NotRunning);
    // Checked before the exit code, which has a meaning only if the process did not crash.
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The first program is idle: the request runs once the sender is answered.
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.requests.runs,
              std::vector<std::string>{"import \"" + work.path() + "/docs/見積 1.pdf\""});
    EXPECT_TRUE(app->MainFrame()->Requests.CommandLineQueue.empty());
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

}  // namespace
