// Importing files into a real folder store through the document, as a drop
// does: 100 mixed A4 files at 300 dpi (1-bit G4 TIFF, grey PNG, JPEG and a
// one-page PDF, 25 of each) into an empty folder, with and without the PDF
// capture; and 100 scanned 1-bit A4 pages at 300 dpi registered as one stack
// (each page post-processed and stored anew). Pages per second are reported.
// Every iteration imports into a folder of its own, and a page that was not
// imported ends the benchmark with an error.
//
// Against peers, as a drop on the main window imports them (its import
// progress dialog, the capture dialog): 500 small text files against `cp -r`
// of them, and 10 one-page PDFs against pdftoppm rendering their first pages.
// And the peak memory of importing a 1 GiB file that is no image, against
// the same import process's memory at rest.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "app/core/app_folders.h"
#include "app/core/profile_store.h"
#include "app/core/work_folders.h"
#include "app/document/fb3_doc.h"
#include "bench/a4_pages.h"
#include "bench/imported_documents.h"
#include "bench/peer_comparison.h"
#include "bench/private_home.h"
#include "import/document_capture.h"
#include "import/files/file_import_service.h"
#include "import/html_capture.h"
#include "platform/atomic_file.h"
#include "platform/heap_tuning.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/outside_process.h"
#include "platform/paths.h"
#include "store/known_folders.h"
#include "tests/app/document_fakes.h"

namespace {

constexpr int kDpi = 300;
constexpr int kFiles = 100;
constexpr int kTextFiles = 500;
constexpr int kPdfFiles = 10;
constexpr std::size_t kOtherFileBlock = std::size_t{1} << 20;
constexpr double kGoalAboveRestingMegabytes = 100;

// A new empty folder inside `parent`.
std::string FreshFolder(const std::string& parent) {
    std::string pattern = platform::JoinPath(parent, "fXXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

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
// service with the capture given (its files hold no HTML page).
class ImportBench {
public:
    explicit ImportBench(PrinterCapture capture)
        : import_(std::move(capture),
                  [](imaging::ImagingControl&, const std::string&) { return 2; }) {
        document_.SetWindows(&windows_);
        document_.SetPaneMode(PaneMode::Thumbnails);
        for (int cell = 0; cell <= kFiles; ++cell)
            windows_.thumbnails.anchors[cell] = QPoint(0, 0);
    }

    CFB3Doc& document() { return document_; }
    testing_support::FakeWindows& windows() { return windows_; }

    // An empty folder of its own, never one an earlier run (a repetition)
    // filled.
    std::string NewFolder() { return FreshFolder(scratch_); }

private:
    ProgramStart start_;  // first: the members below name the data folder
    std::string scratch_ = [] {
        const std::string folder = platform::JoinPath(DataFolder(), "bench");
        ::mkdir(folder.c_str(), 0700);
        return folder;
    }();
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
                ImportResult::Done) {
                state.SkipWithError("a file was not imported");
                return;
            }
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
        // Pages that were not imported are rescued, not counted.
        if (ImportedDocuments(bench.document().FolderDb(), false) != kFiles) {
            state.SkipWithError("a page was not imported");
            return;
        }
    }
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(kFiles),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(RegisterScannedPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The peers are outside programs, so both sides are timed as processes,
// from the start of a process until it has been reaped: `cp -r` and
// pdftoppm against file_import_child, which starts, imports the files as a
// drop on the main window does (the import progress dialog over its window,
// the capture dialog for the thumbnails of PDFs) and exits. Each side pays
// its own start-up, ours the larger (a Qt application and its first
// painting; ImportProcessStartUp shows how much). Timing the import inside
// this process against whole peer processes would charge the peers their
// start-up alone; running it in a child forked from here is no way out,
// since Qt's painting threads do not survive a fork.

// Waits for the child, putting its resource use in `usage` when given; true
// when it exited with 0.
bool Reaped(pid_t pid, struct rusage* usage) {
    int status = 0;
    while (::wait4(pid, &status, 0, usage) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs a program to its end; true when it succeeded.
bool RunProgram(std::vector<std::string> arguments, struct rusage* usage = nullptr) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    return ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 &&
           Reaped(pid, usage);
}

std::string Program(const char* name) {
    const std::string program = platform::FindProgram(name);
    if (program.empty()) std::abort();
    return program;
}

// The scratch folder of the comparisons: the sources and the targets, in
// the private HOME the import processes share with this one.
const std::string& Scratch() {
    static const std::string scratch = [] {
        Application();
        InitAppFolders(std::string(MB_PROGRAM));
        const std::string folder = platform::JoinPath(DataFolder(), "peers");
        ::mkdir(folder.c_str(), 0700);
        return folder;
    }();
    return scratch;
}

// 500 small text files, a few lines each, in a folder of their own.
const std::string& TextFolder() {
    static const std::string folder = [] {
        const std::string texts = platform::JoinPath(Scratch(), "texts");
        ::mkdir(texts.c_str(), 0700);
        for (int n = 0; n < kTextFiles; ++n) {
            std::string text;
            for (int line = 0; line < 6; ++line)
                text += "メモ " + std::to_string(n) + " の" + std::to_string(line) +
                        "行目: a short note of the day\n";
            platform::WriteFileAtomically(
                platform::JoinPath(texts, "note" + std::to_string(n) + ".txt"), text);
        }
        return texts;
    }();
    return folder;
}

// The 10 one-page PDFs, each under its own name.
std::vector<std::string> PdfFiles() {
    static const std::vector<std::string> files = [] {
        const std::string folder = platform::JoinPath(Scratch(), "pdfs");
        ::mkdir(folder.c_str(), 0700);
        std::vector<std::string> paths;
        for (int n = 0; n < kPdfFiles; ++n) {
            paths.push_back(platform::JoinPath(folder, "paper" + std::to_string(n) + ".pdf"));
            std::filesystem::copy_file(Pdf(), paths.back(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return paths;
    }();
    return files;
}

// Imports `files` into `folder` in a process of its own; true when every
// file became a document (with a thumbnail when asked). The process's
// resource use goes to `usage` when given.
bool ImportInProcess(const std::vector<std::string>& files, bool withThumbnails,
                     const std::string& folder = FreshFolder(Scratch()),
                     struct rusage* usage = nullptr) {
    std::vector<std::string> arguments{MB_IMPORT_CHILD,
                                       withThumbnails ? "--thumbnails" : "--documents",
                                       platform::WithTrailingSeparator(folder)};
    arguments.insert(arguments.end(), files.begin(), files.end());
    return RunProgram(std::move(arguments), usage);
}

std::vector<std::string> TextFiles() {
    std::vector<std::string> files;
    for (int n = 0; n < kTextFiles; ++n)
        files.push_back(platform::JoinPath(TextFolder(), "note" + std::to_string(n) + ".txt"));
    return files;
}

// Times the import process over `files` (their thumbnails captured when
// `withThumbnails`); stops with `failure` at the first run that fails.
void TimeImportProcess(benchmark::State& state, const std::vector<std::string>& files,
                       bool withThumbnails, const char* failure) {
    for (auto _ : state) {
        if (!ImportInProcess(files, withThumbnails)) {
            state.SkipWithError(failure);
            return;
        }
    }
}

void ImportTextFiles(benchmark::State& state) {
    TimeImportProcess(state, TextFiles(), false, "a file was not imported");
}
BENCHMARK(ImportTextFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void CopyTextFiles(benchmark::State& state) {
    const std::string cp = Program("cp");
    const std::string& source = TextFolder();
    int copies = 0;
    for (auto _ : state) {
        const std::string target = platform::JoinPath(Scratch(), "copy" + std::to_string(++copies));
        if (!RunProgram({cp, "-r", source, target})) {
            state.SkipWithError("cp failed");
            return;
        }
    }
}
BENCHMARK(CopyTextFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool textCompared =
    ComparePeer({.ours = "ImportTextFiles", .peer = "CopyTextFiles", .goalSeconds = 1.5});

// The import process with nothing to import: its start-up and exit.
void ImportProcessStartUp(benchmark::State& state) {
    TimeImportProcess(state, {}, false, "the import process failed");
}
BENCHMARK(ImportProcessStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

void ImportPdfFiles(benchmark::State& state) {
    TimeImportProcess(state, PdfFiles(), true, "a PDF was not imported with its thumbnail");
}
BENCHMARK(ImportPdfFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// pdftoppm as the capture runs it: the first page at 100 dpi as a TIFF.
void RenderPdfFirstPages(benchmark::State& state) {
    const std::string pdftoppm = Program("pdftoppm");
    const std::vector<std::string> files = PdfFiles();
    const std::string output = platform::JoinPath(FreshFolder(Scratch()), "image");
    for (auto _ : state) {
        for (const std::string& file : files) {
            if (!RunProgram({pdftoppm, "-f", "1", "-l", "1", "-r", "100", "-singlefile", "-tiff",
                             file, output})) {
                state.SkipWithError("pdftoppm failed");
                return;
            }
        }
    }
}
BENCHMARK(RenderPdfFirstPages)->Unit(benchmark::kMillisecond)->UseRealTime();

// A file of `bytes` bytes of text that is no image (so it is classified and
// copied byte for byte), made once.
std::string OtherFile(const std::string& name, std::uint64_t bytes) {
    const std::string path = platform::JoinPath(Scratch(), name);
    if (platform::KindOf(path) == platform::EntryKind::File) return path;
    std::string block;
    for (int line = 0; block.size() < kOtherFileBlock; ++line)
        block += "記録 " + std::to_string(line) + ": a line of a long log\n";
    block.resize(std::min<std::uint64_t>(kOtherFileBlock, bytes));
    platform::AtomicFileWriter writer(path);
    if (!writer.WriteRepeated(block, bytes / block.size()) || !writer.Commit()) std::abort();
    return path;
}

// The peak memory (maximum resident set, in megabytes) of the import
// process importing `file`; negative when the import failed. The folder it
// filled is removed again.
double PeakImportMegabytes(const std::string& file) {
    const std::string folder = FreshFolder(Scratch());
    struct rusage usage {};
    const bool imported = ImportInProcess({file}, false, folder, &usage);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return imported ? static_cast<double>(usage.ru_maxrss) / 1024.0 : -1.0;
}

// Importing a 1 GiB file of no known kind: the import process's peak memory
// against the same process importing a 1 KiB one, its resting memory. The
// goal: under 100 MB more. The time is that of the whole 1 GiB import
// process (classification, the copy, the registration).
void ImportGigabyteOtherFile(benchmark::State& state) {
    const std::string large = OtherFile("archive.log", std::uint64_t{1} << 30);
    const std::string small = OtherFile("note.log", 1024);
    double resting = 0;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resting = std::max(resting, PeakImportMegabytes(small));
        state.ResumeTiming();
        peak = std::max(peak, PeakImportMegabytes(large));
        if (resting < 0 || peak < 0) {
            state.SkipWithError("a file was not imported");
            return;
        }
    }
    const double above = peak - resting;
    state.counters["peak_MB"] = peak;
    state.counters["resting_MB"] = resting;
    state.counters["above_resting_MB"] = above;
    state.SetLabel(above < kGoalAboveRestingMegabytes
                       ? "goal met: under 100 MB above resting"
                       : "GOAL MISSED: 100 MB or more above resting");
}
BENCHMARK(ImportGigabyteOtherFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

const bool pdfCompared =
    ComparePeer({.ours = "ImportPdfFiles", .peer = "RenderPdfFirstPages", .goal = 1.3});

}  // namespace
