// Exporting 100 pages as the panes export them: one export dialog for each
// file, shown and answered by a script that takes the proposed name, then
// the copy that never replaces a file and checks its length. The peer is
// `cp -n` copying the same files into a new folder in one process; the
// copies alone (each file and its folder flushed to the disk, which `cp`
// leaves to the kernel) are compared with it too. And the
// export dialog opened (shown and painted) against a plain save dialog of
// Qt's own, within 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/peer_comparison.h"
#include "bench/scratch_folder.h"
#include "import/dlg_export2.h"
#include "panes/export_files.h"
#include "platform/atomic_file.h"
#include "platform/modal_runner.h"
#include "platform/outside_process.h"
#include "platform/paths.h"
#include "platform/pending_file.h"

namespace {

constexpr int kPages = 100;
// About the size of a scanned A4 page stored as G4 TIFF.
constexpr std::size_t kPageBytes = 120 * 1024;

const bool comparedExport = ComparePeer({.ours = "BM_Export100Pages", .peer = "BM_CpNoClobber"});
const bool comparedCopies =
    ComparePeer({.ours = "BM_CopyWithoutDialogs", .peer = "BM_CpNoClobber"});
const bool comparedOpen = ComparePeer(
    {.ours = "BM_OpenExportDialog", .peer = "BM_OpenPlainSaveDialog", .goalSeconds = 0.1});

QApplication& Application() {
    static int argc = 1;
    static char name[] = "export_bench";
    static char* argv[] = {name, nullptr};
    static auto* application = new QApplication(argc, argv);
    return *application;
}

// The folder of the pages to export and the folders they are exported to.
class Pages {
public:
    Pages() {
        std::filesystem::create_directory(Source());
        for (int page = 1; page <= kPages; ++page) {
            const std::string path = platform::JoinPath(Source(), Name(page));
            if (!platform::WriteFileAtomically(path,
                                               std::string(kPageBytes, char('a' + page % 26))))
                std::abort();
            files_.push_back(path);
        }
    }
    static std::string Name(int page) { return "会議資料 " + std::to_string(page) + "頁.tif"; }
    std::string Source() const { return platform::JoinPath(scratch_.path(), "source"); }
    const std::vector<std::string>& Files() const { return files_; }
    // A new empty folder for the next export.
    std::string NewTarget() {
        const std::string target =
            platform::JoinPath(scratch_.path(), "out" + std::to_string(++targets_));
        std::filesystem::create_directory(target);
        return target;
    }

private:
    ScratchFolder scratch_;
    std::vector<std::string> files_;
    int targets_ = 0;
};

Pages& ThePages() {
    static Pages pages;
    return pages;
}

void ShowAndPaint(QDialog& dialog) {
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) std::abort();
    dialog.repaint();
}

// Shows each export dialog and saves under the name it proposes.
class TakeTheProposal final : public platform::ModalRunner {
public:
    int Run(QDialog& dialog) override {
        ShowAndPaint(dialog);
        dialog.accept();
        dialog.hide();
        return dialog.result();
    }
};

void BM_Export100Pages(benchmark::State& state) {
    Application();
    Pages& pages = ThePages();
    TakeTheProposal runner;
    const platform::ScopedModalRunner scripted(runner);
    for (auto _ : state) {
        std::string lastPath = platform::WithTrailingSeparator(pages.NewTarget());
        for (const std::string& file : pages.Files()) {
            if (ExportFile(nullptr, file, lastPath) != ExportAnswer::Exported) {
                state.SkipWithError("a page was not exported");
                return;
            }
        }
    }
}
BENCHMARK(BM_Export100Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyWithoutDialogs(benchmark::State& state) {
    Pages& pages = ThePages();
    for (auto _ : state) {
        const std::string target = pages.NewTarget();
        for (const std::string& file : pages.Files()) {
            if (platform::CopyToNewFile(
                    file, platform::JoinPath(target, platform::FileNameOf(file))) != 0) {
                state.SkipWithError("a page was not copied");
                return;
            }
        }
    }
}
BENCHMARK(BM_CopyWithoutDialogs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CpNoClobber(benchmark::State& state) {
    Pages& pages = ThePages();
    const std::string cp = platform::FindProgram("cp");
    if (cp.empty()) std::abort();
    for (auto _ : state) {
        std::vector<std::string> arguments = {"-n"};
        arguments.insert(arguments.end(), pages.Files().begin(), pages.Files().end());
        arguments.push_back(pages.NewTarget());
        platform::OutsideProcess copy;
        if (!copy.Start({.program = cp, .arguments = arguments}) ||
            (copy.Wait(), !copy.Succeeded())) {
            state.SkipWithError("cp failed");
            return;
        }
    }
}
BENCHMARK(BM_CpNoClobber)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenExportDialog(benchmark::State& state) {
    Application();
    const std::string first = ThePages().Files().front();
    for (auto _ : state) {
        CDlgExport2 dialog(nullptr, first, "tif");
        ShowAndPaint(dialog);
    }
}
BENCHMARK(BM_OpenExportDialog)->Unit(benchmark::kMillisecond);

void BM_OpenPlainSaveDialog(benchmark::State& state) {
    Application();
    const std::string first = ThePages().Files().front();
    for (auto _ : state) {
        QFileDialog dialog(nullptr, QString(), QString::fromStdString(ThePages().Source()));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(QString::fromStdString(std::string(platform::FileNameOf(first))));
        ShowAndPaint(dialog);
    }
}
BENCHMARK(BM_OpenPlainSaveDialog)->Unit(benchmark::kMillisecond);

}  // namespace
