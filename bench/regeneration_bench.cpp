// Regenerating the thumbnails of 20 PDF documents as the thumbnail command
// does (each first page captured at 100 dpi by the program's capture,
// loaded, made into a thumbnail and stored), the capture dialog left out,
// against `pdftoppm -r 100 -f 1 -l 1` run on the same files.
#include <benchmark/benchmark.h>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/core/app_folders.h"
#include "app/core/profile_store.h"
#include "app/document/fb3_doc.h"
#include "app/document/regeneration_progress.h"
#include "app/document/thumbnail_regeneration.h"
#include "bench/gui_application.h"
#include "bench/peer_comparison.h"
#include "bench/peer_program.h"
#include "bench/scratch_folder.h"
#include "import/files/file_import_service.h"
#include "platform/paths.h"
#include "store/folder_db_key.h"
#include "store/sql_connection.h"
#include "store/sql_transaction.h"
#include "tests/app/document_fakes.h"
#include "tests/support/recording_prompter.h"

namespace {

// Both benchmarks handle this many documents in each iteration, so their times compare directly.
constexpr int kDocuments = 20;

// Takes the place of the capture dialog. CheckCancel answers false every time, so no run is cut
// short and each iteration covers the full set of keys.
class SilentProgress final : public RegenerationProgress {
public:
    bool CheckCancel() override { return false; }
    void SetText(const std::string&) override {}
    void SetPos(int) override {}
};

// A folder of `kDocuments` PDF items, each one A4 page of text and a frame.
struct PdfFolder {
    // The GUI application has to exist before the loop, because QPainter needs it for the fonts of
    // drawText. The template is copied before the database in it is opened.
    PdfFolder() {
        EnsureGuiApplication();
        CopyTemplate(folder.path());
        SqlConnection db;
        db.Open(DatabaseOf(folder.path()), FolderDbKey(), SqlOpenMode::ReadWrite);
        SqlTransaction transaction(db);
        // One transaction holds the inserts of all the documents, which saves a commit for each
        // row.
        transaction.Begin();
        for (int d = 1; d <= kDocuments; ++d) {
            const std::string title = "見積書" + std::to_string(d);
            db.Execute(
                "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel) VALUES(?, ?, 'pdf', "
                "2)",
                {d, title + ".pdf"});
            const std::string file = platform::JoinPath(folder.path(), title + ".pdf");
            QPdfWriter writer(QString::fromStdString(file));
            writer.setPageSize(QPageSize(QPageSize::A4));
            // Declared after the writer and so destroyed before it: the painter ends the PDF when
            // the loop body is left, and each file is complete before the next one starts.
            QPainter painter(&writer);
            painter.drawRect(200, 200, 9000, 13000);
            for (int line = 0; line < 40; ++line)
                painter.drawText(
                    400, 600 + 300 * line,
                    QStringLiteral("見積書 %1 の %2 行目 Quotation line").arg(d).arg(line));
            files.push_back(file);
            // The number is the row's ItemNo, so keys and files name the same documents in the
            // same order.
            keys.push_back({ObjectKey::kItem, d});
        }
        transaction.Commit();
    }
    ScratchFolder folder;
    std::vector<std::string> files;
    std::vector<ObjectKey> keys;
};

// Built on the first call and then shared, so both benchmarks work on the same files. Each of them
// calls it before its timed loop, which keeps the making of the PDFs out of the times.
const PdfFolder& Folder() {
    static const PdfFolder folder;
    return folder;
}

void BM_RegenerateThumbnails(benchmark::State& state) {
    // The variable is set before InitAppFolders, so that the folders are set up with the scratch
    // folder already in the environment.
    ScratchFolder data;
    ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    if (!InitAppFolders(platform::JoinPath(data.path(), "bin/mortenab"))) std::abort();
    SetProgramFolder(MB_BENCH_PROGRAM_FOLDER);
    testing_support::RecordingPrompterScope prompts;
    ProfileStore profile{data.path() + "/MortenaB.conf"};
    testing_support::FakeWindows windows;
    FileImportService import{PrinterCapture{}, HtmlCapture{}};
    CFB3Doc document{profile, import};
    document.SetWindows(&windows);
    if (!document.SelectFolder(Folder().folder.path(), false)) std::abort();
    SilentProgress progress;
    // The tools are looked up for each job from its own document, inside the timed part.
    const auto capture = [](const CaptureJob& job) {
        return RunCapture(job, CaptureTools::InstalledFor(job.document));
    };
    for (auto _ : state) {
        int made = 0;
        // A new object for every iteration, so its construction is timed too. The callback counts
        // the thumbnails reported as made; a count other than 20 stops the benchmark with an
        // error, so a partial run can't pass as a fast one.
        ThumbnailRegeneration regeneration(document, Folder().folder.path(), progress, capture);
        regeneration.Run(Folder().keys, [&](const ObjectKey&) { ++made; });
        if (made != kDocuments) return state.SkipWithError("a thumbnail was not made");
    }
    // Prompts are recorded during the loop and looked at only afterwards; the first text becomes
    // the error message.
    if (!prompts.prompter.texts().empty())
        state.SkipWithError(prompts.prompter.texts().front().c_str());
}

void BM_Pdftoppm(benchmark::State& state) {
    // This is a prefix, to which pdftoppm adds the page number and extension. Each document has
    // one page, so each run overwrites the same image.
    const std::string out = platform::JoinPath(Folder().folder.path(), "page");
    for (auto _ : state) {
        for (const std::string& file : Folder().files) {
            if (!RunPeerProgram({"pdftoppm", "-r", "100", "-f", "1", "-l", "1", file, out})) {
                return state.SkipWithError("pdftoppm failed");
            }
        }
    }
}

// Wall time is needed because the work of a child process such as pdftoppm is not in this
// process's CPU time.
BENCHMARK(BM_RegenerateThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Pdftoppm)->Unit(benchmark::kMillisecond)->UseRealTime();

// The names must match the registered benchmarks exactly.
const bool compared =
    ComparePeer({.ours = "BM_RegenerateThumbnails", .peer = "BM_Pdftoppm", .goal = 1.3});

}  // namespace
