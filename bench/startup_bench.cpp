// Start-up of the program, offscreen and on an X server: a first-ever start
// from process start to the main window shown and answering; a warm start
// from process start to the first screen of a 500-document folder painted,
// against a plain Qt program opening one empty main window; the second
// instance's round trip; the folder tree filled with 10, 100 and 1,000
// folders; and the pieces the time goes to (a process that starts Qt and
// ends at once, the main window's construction, showing it, the whole
// start-up inside one process).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/absent_scan_pipeline.h"
#include "app/absent_scanner_front_end.h"
#include "app/absent_search_service.h"
#include "app/absent_viewer_service.h"
#include "app/core/app_folders.h"
#include "app/core/hand_over.h"
#include "app/core/profile_store.h"
#include "app/document_template.h"
#include "app/fb3_app.h"
#include "app/frame_request_host.h"
#include "app/main_frame.h"
#include "app/request_client.h"
#include "bench/browser_window.h"
#include "bench/document_folder.h"
#include "bench/peer_comparison.h"
#include "bench/private_home.h"
#include "import/capture_dialog_run.h"
#include "import/dlg_html_capture.h"
#include "import/files/file_import_service.h"
#include "import/outside/outside_request_runs.h"

namespace {

using namespace std::chrono_literals;

// Starts the program and waits until it answers a hand-over: its window is
// shown and its event loop runs. The seconds that took.
double StartUntilAnswering(QProcess& program, const PrivateHome& home) {
    QElapsedTimer clock;
    clock.start();
    program.start(MB_PROGRAM, {});
    struct stat status {};
    while (::stat(home.SocketPath().c_str(), &status) != 0)
        QThread::usleep(200);
    const HandOverResult answer =
        SendHandOver(home.SocketPath(), {RequestKind::None, ""}, {5s, 5s});
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (answer != HandOverResult::Queued) std::abort();
    return seconds;
}

void Stop(QProcess& program) {
    program.terminate();
    program.waitForFinished(5000);
}

// Starts a program with the start-up log on and waits for the line it writes
// once its first screen is painted. The seconds that took.
double StartUntilFirstScreen(QProcess& program, const QString& path) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_LOGGING_RULES", "mortenab.startup.info=true");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    program.start(path, {});
    QByteArray output;
    while (!output.contains("first screen painted")) {
        if (!program.waitForReadyRead(10000)) std::abort();
        output += program.readAll();
    }
    return clock.nsecsElapsed() / 1e9;
}

// A profile that has been used: its desktop holds a folder of 500 documents
// with their thumbnails, shown last, and the program has started once.
class UsedProfile {
public:
    UsedProfile() {
        const std::string desk = platform::JoinPath(home_.root(), "desk");
        const std::string big = platform::JoinPath(desk, "big");
        ::mkdir(desk.c_str(), 0700);
        ::mkdir(big.c_str(), 0700);
        FillFolder(big);
        ProfileStore profile(DefaultProfileFile());
        profile.WriteString("DesktopHistory0", desk + "/");
        profile.WriteString("CurrentFolderPath", big + "/");
        profile.WriteInt("NeverShowUpgradeMessage", 1);
        profile.Sync();
        QProcess first;
        StartUntilFirstScreen(first, MB_PROGRAM);
        Stop(first);
    }

private:
    const PrivateHome home_;
};

// Starts a program and stops it once its first screen is painted; the
// seconds that took.
double TimeOneStart(const QString& path) {
    QProcess program;
    const double seconds = StartUntilFirstScreen(program, path);
    Stop(program);
    return seconds;
}

// The plain window's starts, made one before each of the program's warm
// starts so that both meet the same load on the machine (run one after the
// other, a change of load between them would show as a change of ratio);
// BM_PlainQtWindowPainted reports them.
std::vector<double>& PlainWindowStarts() {
    static std::vector<double> starts;
    return starts;
}

void BM_WarmStartToFolderPainted(benchmark::State& state) {
    Application();
    const UsedProfile profile;
    for (auto _ : state) {
        PlainWindowStarts().push_back(TimeOneStart(MB_PLAIN_QT_WINDOW));
        state.SetIterationTime(TimeOneStart(MB_PROGRAM));
    }
}
BENCHMARK(BM_WarmStartToFolderPainted)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The starts made alternately with the program's, or its own when that
// benchmark did not run.
void BM_PlainQtWindowPainted(benchmark::State& state) {
    Application();
    const PrivateHome home;
    const std::vector<double> made = std::exchange(PlainWindowStarts(), {});
    std::size_t next = 0;
    for (auto _ : state)
        state.SetIterationTime(next < made.size() ? made[next++]
                                                  : TimeOneStart(MB_PLAIN_QT_WINDOW));
}
BENCHMARK(BM_PlainQtWindowPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

const bool comparedStart = ComparePeer(
    {.ours = "BM_WarmStartToFolderPainted", .peer = "BM_PlainQtWindowPainted", .goal = 2.0});

void BM_ProcessStartToMainWindowShown(benchmark::State& state) {
    Application();
    for (auto _ : state) {
        const PrivateHome home;
        QProcess first;
        state.SetIterationTime(StartUntilAnswering(first, home));
        Stop(first);
    }
}
BENCHMARK(BM_ProcessStartToMainWindowShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_SecondInstanceRoundTrip(benchmark::State& state) {
    Application();
    const PrivateHome home;
    QProcess first;
    StartUntilAnswering(first, home);
    for (auto _ : state) {
        QProcess second;
        second.setWorkingDirectory(QString::fromStdString(home.root()));
        second.start(MB_PROGRAM, {"scan 1.tif"});
        second.waitForFinished(10000);
        if (second.exitCode() != 0) std::abort();
    }
    Stop(first);
}
BENCHMARK(BM_SecondInstanceRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ProcessWithQtThatEndsAtOnce(benchmark::State& state) {
    Application();
    for (auto _ : state) {
        QProcess program;
        program.start(MB_PROGRAM, {"-Embedding"});
        program.waitForFinished(10000);
    }
}
BENCHMARK(BM_ProcessWithQtThatEndsAtOnce)->Unit(benchmark::kMillisecond)->Iterations(20);

struct AbsentServices {
    AbsentViewerService viewer;
    FileImportService import{NewCaptureDialogRun, NewHtmlCaptureDialog()};
    AbsentScannerFrontEnd scanner;
    AbsentScanPipeline scanning;
    AbsentSearchService search;
    DocumentTemplate document{AppProfile(), viewer, import};
    FrameRequestHost host{document, import.Captures()};
    OutsideRequestRuns requests{host};
    ShellServices services{document, viewer, scanner, search, requests, scanning};
};

// What a main window is made from, as the program binds it today.
struct FrameParts {
    // First: the members below read the private HOME and the folders.
    bool started = [] {
        Application();
        return InitAppFolders(std::string(MB_PROGRAM));
    }();
    AbsentServices absent;
    ProfileStore profile{DefaultProfileFile()};
    CommandRouter router;
};

void BM_MainFrameConstruction(benchmark::State& state) {
    FrameParts parts;
    for (auto _ : state) {
        CMainFrame frame(parts.router, parts.profile, parts.absent.services);
        benchmark::DoNotOptimize(frame.GetMainToolBar());
    }
}
BENCHMARK(BM_MainFrameConstruction)->Unit(benchmark::kMillisecond);

void BM_MainFrameShownAndExposed(benchmark::State& state) {
    FrameParts parts;
    for (auto _ : state) {
        state.PauseTiming();
        auto frame =
            std::make_unique<CMainFrame>(parts.router, parts.profile, parts.absent.services);
        state.ResumeTiming();
        frame->show();
        if (!QTest::qWaitForWindowExposed(frame.get())) std::abort();
        QApplication::processEvents();
        state.PauseTiming();
        frame.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainFrameShownAndExposed)->Unit(benchmark::kMillisecond);

void BM_WholeStartUpInOneProcess(benchmark::State& state) {
    Application();
    AbsentServices absent;
    ProfileStore profile(DefaultProfileFile());
    profile.WriteInt("NeverShowUpgradeMessage", 1);
    for (auto _ : state) {
        CFB3App app(absent.services, profile);
        if (app.InitInstance({}, "/", MB_PROGRAM)) std::abort();
        QApplication::processEvents();
        state.PauseTiming();
        app.MainFrame()->close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WholeStartUpInOneProcess)->Unit(benchmark::kMillisecond)->Iterations(20);

// Desktops of 10, 100 and 1,000 folders, named as users name them.
const std::string& DesktopOf(int folders) {
    static const ScratchFolder scratch;
    static std::map<int, std::string> made;
    std::string& desk = made[folders];
    if (!desk.empty()) return desk;
    desk = platform::JoinPath(scratch.path(), std::to_string(folders));
    ::mkdir(desk.c_str(), 0700);
    for (int i = 0; i < folders; ++i)
        ::mkdir(platform::JoinPath(desk, TitleOf(folders - i)).c_str(), 0700);
    return desk;
}

// The folder tree of the shown main window showing a desktop: its folders
// listed under the root, and the tree painted.
void BM_FolderTreeFill(benchmark::State& state) {
    static const PrivateHome home;
    static Browser browser(CopyTemplate);
    const int folders = static_cast<int>(state.range(0));
    const std::string& desk = DesktopOf(folders);
    for (auto _ : state) {
        browser.Tree().SetDesktop(desk);
        QCoreApplication::processEvents();
        if (browser.Tree().RootItem()->childCount() != folders)
            state.SkipWithError("folders missing");
    }
    state.SetComplexityN(folders);
}
BENCHMARK(BM_FolderTreeFill)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Linear: a folder of the 1,000 costs what one of the 100 does.
const bool comparedTree = ComparePeer({.ours = "BM_FolderTreeFill/1000",
                                       .peer = "BM_FolderTreeFill/100",
                                       .goal = 1.2,
                                       .oursPerPeer = 10});

}  // namespace
