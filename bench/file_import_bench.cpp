// Importing files into a real folder store through the document, as a drop
// does: 100 mixed A4 files at 300 dpi (1-bit G4 TIFF, grey PNG, JPEG and a
// one-page PDF, 25 of each) into an empty folder, with and without the PDF
// capture; and 100 scanned 1-bit A4 pages at 300 dpi registered as one stack
// (each page post-processed and stored anew). Pages per second are reported.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <filesystem>

#include "app/core/app_folders.h"
#include "app/core/profile_store.h"
#include "app/core/work_folders.h"
#include "app/document/fb3_doc.h"
#include "bench/a4_pages.h"
#include "bench/private_home.h"
#include "import/document_capture.h"
#include "import/files/file_import_service.h"
#include "platform/heap_tuning.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "store/known_folders.h"
#include "tests/app/document_fakes.h"

namespace {

constexpr int kDpi = 300;
constexpr int kFiles = 100;

// The program's start as far as the benchmarks need it: the heap settings,
// the application over a private HOME and the folders.
struct ProgramStart {
    ProgramStart() {
        platform::KeepPageBuffersInTheHeap();  // as the program does at start
        Application();
        InitAppFolders(std::string(MB_PROGRAM));
        SetProgramFolder(MB_BENCH_PROGRAM_FOLDER);
    }
};

// The document over a private data folder, bound to the program's import
// service with the capture given.
class ImportBench {
public:
    explicit ImportBench(PrinterCapture capture) : import_(std::move(capture)) {
        document_.SetWindows(&windows_);
        document_.SetPaneMode(PaneMode::Thumbnails);
        for (int cell = 0; cell <= kFiles; ++cell)
            windows_.thumbnails.anchors[cell] = QPoint(0, 0);
    }

    CFB3Doc& document() { return document_; }
    testing_support::FakeWindows& windows() { return windows_; }

    // An empty folder of its own.
    std::string NewFolder() {
        const std::string folder = platform::JoinPath(scratch_, "f" + std::to_string(++folders_));
        ::mkdir(folder.c_str(), 0700);
        return folder;
    }

private:
    ProgramStart start_;  // first: the members below name the data folder
    std::string scratch_ = [] {
        const std::string folder = platform::JoinPath(DataFolder(), "bench");
        ::mkdir(folder.c_str(), 0700);
        return folder;
    }();
    int folders_ = 0;
    ProfileStore profile_{platform::JoinPath(DataFolder(), "MortenaB.conf")};
    testing_support::FakeWindows windows_;
    FileImportService import_;
    CFB3Doc document_{profile_, import_};
};

std::string Pdf() {
    static const std::string path = [] {
        const std::string pdf = A4Pages::Get().Path("g4", kDpi) + ".pdf";
        QPdfWriter writer(QString::fromStdString(pdf));
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        for (int line = 0; line < 40; ++line)
            painter.drawText(200, 300 + line * 220,
                             QStringLiteral("文書の行 %1 of a page").arg(line));
        return pdf;
    }();
    return path;
}

// The 100 mixed files, each under its own name.
std::vector<std::string> MixedFiles() {
    static const std::vector<std::string> files = [] {
        const std::vector<std::pair<std::string, std::string>> kinds{
            {A4Pages::Get().Path("g4", kDpi), "tif"},
            {A4Pages::Get().Path("greypng", kDpi), "png"},
            {A4Pages::Get().Path("jpeg", kDpi), "jpg"},
            {Pdf(), "pdf"}};
        const std::string folder = platform::JoinPath(DataFolder(), "mixed");
        ::mkdir(folder.c_str(), 0700);
        std::vector<std::string> paths;
        for (int n = 0; n < kFiles; ++n) {
            const auto& [source, ext] = kinds[static_cast<std::size_t>(n) % kinds.size()];
            const std::string path =
                platform::JoinPath(folder, "file" + std::to_string(n) + "." + ext);
            std::filesystem::copy_file(source, path,
                                       std::filesystem::copy_options::overwrite_existing);
            paths.push_back(path);
        }
        return paths;
    }();
    return files;
}

void ImportMixed(benchmark::State& state, bool capture) {
    ImportBench bench(capture ? PrinterCapture([](const CaptureJob& job) {
        return RunCapture(job, CaptureTools::Installed());
    })
                              : PrinterCapture([](const CaptureJob&) { return 2; }));
    const std::vector<std::string> files = MixedFiles();
    for (auto _ : state) {
        const std::string folder = platform::WithTrailingSeparator(bench.NewFolder());
        for (const std::string& file : files) {
            if (bench.document().ImportFile({.source = file, .folder = folder}, nullptr) !=
                ImportResult::Done)
                state.SkipWithError("a file was not imported");
        }
    }
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(kFiles),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(ImportMixed, with_pdf_capture, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(ImportMixed, without_capture, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 100 scanned pages as the scan pipeline leaves them: 1-bit A4 BMPs at 300
// dpi in the scan output folder.
void RegisterScannedPages(benchmark::State& state) {
    ImportBench bench([](const CaptureJob&) { return 2; });
    bench.windows().settings.KankyoScanDeskew = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string folder = bench.NewFolder();
        const std::string scanOut = WorkFolder(kScanOutWorkFolder);
        imaging::ImagingControl control;
        control.Load(A4Pages::Get().Path("g4", kDpi), 0, 1, 1);
        control.Save(platform::JoinPath(scanOut, "1.bmp"), imaging::kFormatBmp, 1, 0, 0);
        for (int page = 2; page <= kFiles; ++page)
            std::filesystem::copy_file(platform::JoinPath(scanOut, "1.bmp"),
                                       platform::JoinPath(scanOut, std::to_string(page) + ".bmp"));
        bench.document().MakeListForThumbView(folder, true);
        state.ResumeTiming();
        bench.document().RegisterScannedImages();
    }
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(kFiles),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(RegisterScannedPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
