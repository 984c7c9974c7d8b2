// The title change dialog of the main window (offscreen or on the X server
// QT_QPA_PLATFORM names) over a document of 200 pages, each with its page
// file: opening the dialog (the document and its pages read, the list
// filled, shown and painted), against a plain Qt dialog with a list of 200
// rows, within 100 ms; and storing a batch rename of all pages (every page
// file renamed and its record written), against `mv -n` moving the same 200
// files in one run, within a second.
#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <fstream>

#include "app/folder_thumbnail_records.h"
#include "bench/browser_window.h"
#include "bench/peer_comparison.h"
#include "panes/dlg_batch_title.h"
#include "panes/dlg_title_change.h"
#include "platform/modal_runner.h"
#include "platform/outside_process.h"
#include "store/sql_transaction.h"

namespace {

constexpr int kPages = 200;

const bool comparedOpen = ComparePeer(
    {.ours = "BM_OpenTitleChange", .peer = "BM_OpenPlainListDialog", .goalSeconds = 0.1});
const bool comparedStore =
    ComparePeer({.ours = "BM_StoreBatchRename", .peer = "BM_MoveFilesWithMv", .goalSeconds = 1});

std::string PageTitle(int page) {
    return "会議資料 " + std::to_string(page) + "頁";
}

// One stack of `kPages` pages with their files.
void FillPagedFolder(const std::string& folder) {
    CopyTemplate(folder);
    SqlConnection db;
    db.Open(DatabaseOf(folder), FolderDbKey(), SqlOpenMode::ReadWrite);
    SqlTransaction transaction(db);
    transaction.Begin();
    db.Execute("INSERT INTO StackMST(StackNo, StackTitle, CurPageNo) VALUES(1, ?, 1)",
               {std::string("会議資料")});
    for (int page = 1; page <= kPages; ++page) {
        db.Execute(
            "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, StackNo, PageNo) "
            "VALUES(?, ?, 'jpg', 1, 1, ?)",
            {page, PageTitle(page) + ".jpg", page});
        std::ofstream(platform::JoinPath(folder, PageTitle(page) + ".jpg")) << page;
    }
    transaction.Commit();
}

Browser& PagedBrowser() {
    static Browser* browser = [] {
        auto* made = new Browser(FillPagedFolder);
        made->Document().SelectFolder(made->Big(), false);
        made->Document().MakeListForThumbView(made->Big() + "/", true);
        return made;
    }();
    return *browser;
}

void ShowAndPaint(QDialog& dialog) {
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) std::abort();
    dialog.repaint();
}

// Answers the batch dialog with a base.
class BatchAnswer final : public platform::ModalRunner {
public:
    std::string base;
    int Run(QDialog& dialog) override {
        auto& batch = dynamic_cast<CDlgBatchTitle&>(dialog);
        batch.Edit().setText(QString::fromStdString(base));
        batch.accept();
        return batch.result();
    }
};

void BM_OpenTitleChange(benchmark::State& state) {
    Browser& browser = PagedBrowser();
    FolderThumbnailRecords records(browser.Document());
    for (auto _ : state) {
        CDlgTitleChange dialog(records, browser.Document().Holder().GetAt(0));
        if (!dialog.InitDialog()) state.SkipWithError("records unread");
        ShowAndPaint(dialog);
        if (dialog.PageList().topLevelItemCount() != kPages) state.SkipWithError("pages missing");
    }
}
BENCHMARK(BM_OpenTitleChange)->Unit(benchmark::kMillisecond);

// Each iteration names all pages after another base and stores them; the
// dialog is opened and the batch named outside the timing.
void BM_StoreBatchRename(benchmark::State& state) {
    Browser& browser = PagedBrowser();
    FolderThumbnailRecords records(browser.Document());
    BatchAnswer answer;
    const platform::ScopedModalRunner scripted(answer);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CDlgTitleChange dialog(records, browser.Document().Holder().GetAt(0));
        if (!dialog.InitDialog()) state.SkipWithError("records unread");
        answer.base = "改名" + std::to_string(++round);
        dialog.BatchButton().click();
        state.ResumeTiming();
        dialog.accept();
        if (dialog.result() != QDialog::Accepted) state.SkipWithError("not stored");
    }
}
BENCHMARK(BM_StoreBatchRename)->Unit(benchmark::kMillisecond);

// The peer: one `mv -n` moving the 200 files of a folder into another, and
// back in the next iteration.
void BM_MoveFilesWithMv(benchmark::State& state) {
    ScratchFolder scratch;
    const std::string folders[] = {platform::JoinPath(scratch.path(), "a"),
                                   platform::JoinPath(scratch.path(), "b")};
    for (const std::string& folder : folders)
        ::mkdir(folder.c_str(), 0700);
    for (int page = 1; page <= kPages; ++page)
        std::ofstream(platform::JoinPath(folders[0], PageTitle(page) + ".jpg")) << page;
    const std::string mv = platform::FindProgram("mv");
    if (mv.empty()) std::abort();
    int from = 0;
    for (auto _ : state) {
        platform::OutsideCommand command{.program = mv,
                                         .arguments = {"-n", "-t", folders[1 - from]}};
        for (int page = 1; page <= kPages; ++page)
            command.arguments.push_back(
                platform::JoinPath(folders[from], PageTitle(page) + ".jpg"));
        platform::OutsideProcess process;
        if (!process.Start(command) || process.Wait() != platform::OutsideState::Exited ||
            !process.Succeeded())
            state.SkipWithError("mv failed");
        from = 1 - from;
    }
}
BENCHMARK(BM_MoveFilesWithMv)->Unit(benchmark::kMillisecond);

void BM_OpenPlainListDialog(benchmark::State& state) {
    PagedBrowser();
    for (auto _ : state) {
        QDialog dialog;
        auto* list = new QListWidget(&dialog);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(list);
        for (int page = 1; page <= kPages; ++page)
            list->addItem(QString::fromStdString(PageTitle(page)));
        ShowAndPaint(dialog);
    }
}
BENCHMARK(BM_OpenPlainListDialog)->Unit(benchmark::kMillisecond);

}  // namespace
