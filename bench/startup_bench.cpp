// Start-up of the program, offscreen: from process start to the main window
// shown and answering, the second instance's round trip, and the pieces the
// time goes to (a process that starts Qt and ends at once, the main window's
// construction, showing it, the whole start-up inside one process).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <string>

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
#include "bench/private_home.h"
#include "import/dlg_printer_capture.h"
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
    FileImportService import{RunPrinterCaptureDialog};
    AbsentScannerFrontEnd scanner;
    AbsentScanPipeline scanning;
    AbsentSearchService search;
    DocumentTemplate document{AppProfile(), viewer, import};
    FrameRequestHost host{document, import.Capture()};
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

}  // namespace
