// The dialogs a thumbnail cell opens, offscreen or on the X server
// QT_QPA_PLATFORM names: the page selection and page-order dialogs over a
// document of 200 pages (its pages read from the folder database, the list
// filled, the dialog shown and painted) and the convert dialog (its lists
// filled, shown and painted). Their peer is a plain Qt dialog with a list
// of 200 rows, shown and painted; each of ours has to open within 100 ms.
// And one step of a drag in the page-order dialog (the pointer moved to
// another place between the rows, the list painted), against a repaint of
// the plain list, within 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

#include "bench/peer_comparison.h"
#include "bench/scratch_folder.h"
#include "import/dlg_convert.h"
#include "panes/dlg_page_select.h"
#include "panes/dlg_page_sort.h"
#include "panes/drag_sort_list_ctrl.h"
#include "panes/page_list_ctrl.h"
#include "store/folder_db.h"
#include "store/folder_db_key.h"
#include "store/sql_connection.h"
#include "store/sql_transaction.h"
#include "tests/panes/drag_sort_driver.h"

namespace {

constexpr int kPages = 200;

const bool comparedPages = ComparePeer(
    {.ours = "BM_OpenPageSelect", .peer = "BM_OpenPlainListDialog", .goalSeconds = 0.1});
const bool comparedConvert =
    ComparePeer({.ours = "BM_OpenConvert", .peer = "BM_OpenPlainListDialog", .goalSeconds = 0.1});
const bool comparedPageSort =
    ComparePeer({.ours = "BM_OpenPageSort", .peer = "BM_OpenPlainListDialog", .goalSeconds = 0.1});
const bool comparedDragStep = ComparePeer(
    {.ours = "BM_PageSortDragStep", .peer = "BM_RepaintPlainList", .goalSeconds = 0.016});

QApplication& Application() {
    static int argc = 1;
    static char name[] = "page_dialogs_bench";
    static char* argv[] = {name, nullptr};
    static auto* application = new QApplication(argc, argv);
    return *application;
}

// A folder holding one document of `kPages` pages, open.
class PagedFolder {
public:
    PagedFolder() {
        CopyTemplate(scratch_.path());
        {
            SqlConnection db;
            db.Open(DatabaseOf(scratch_.path()), FolderDbKey(), SqlOpenMode::ReadWrite);
            SqlTransaction transaction(db);
            transaction.Begin();
            db.Execute("INSERT INTO StackMST(StackNo, StackTitle, CurPageNo) VALUES(1, ?, 100)",
                       {std::string("会議資料")});
            for (int page = 1; page <= kPages; ++page) {
                db.Execute(
                    "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, StackNo, "
                    "PageNo) VALUES(?, ?, 'jpg', 1, 1, ?)",
                    {page, "会議資料 " + std::to_string(page) + "頁.jpg", page});
            }
            transaction.Commit();
        }
        if (folderDb_.OpenFolder(scratch_.path(), 0) != 0) std::abort();
    }

    std::vector<ItemInfo> Pages() {
        std::vector<ItemInfo> pages;
        if (folderDb_.GetFirstPage(1) != 0) std::abort();
        for (;;) {
            ItemInfo page;
            std::int32_t end = 0;
            if (folderDb_.GetSingleItemNextInfo(page, end) != 0) std::abort();
            if (end != 0) break;
            pages.push_back(std::move(page));
        }
        if (folderDb_.PostSingleItem() != 0) std::abort();
        return pages;
    }

private:
    ScratchFolder scratch_;
    CFolderDB folderDb_;
};

// Shows the dialog and waits for its first paint.
void ShowAndPaint(QDialog& dialog) {
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) std::abort();
    dialog.repaint();
}

// Opens a dialog of `Dialog` over the document's pages again and again: its
// pages read, `prepare` given them, the dialog shown and painted; `rows`
// answers how many rows its list shows.
template <class Dialog, class Prepare, class Rows>
void OpenOverPages(benchmark::State& state, Prepare prepare, Rows rows) {
    Application();
    PagedFolder folder;
    for (auto _ : state) {
        Dialog dialog;
        prepare(dialog, folder.Pages());
        ShowAndPaint(dialog);
        if (rows(dialog) != kPages) state.SkipWithError("pages missing");
    }
}

void BM_OpenPageSelect(benchmark::State& state) {
    OpenOverPages<CDlgPageSelect>(
        state,
        [](CDlgPageSelect& dialog, std::vector<ItemInfo> pages) {
            dialog.SetPages(std::move(pages), false);
            dialog.SetSelectedRow(99);
            dialog.InitDialog();
        },
        [](CDlgPageSelect& dialog) { return dialog.PageList().topLevelItemCount(); });
}
BENCHMARK(BM_OpenPageSelect)->Unit(benchmark::kMillisecond);

void BM_OpenPageSort(benchmark::State& state) {
    OpenOverPages<CDlgPageSort>(
        state,
        [](CDlgPageSort& dialog, std::vector<ItemInfo> pages) {
            dialog.SetPages(std::move(pages), false);
            dialog.InitDialog();
        },
        [](CDlgPageSort& dialog) { return dialog.List().topLevelItemCount(); });
}
BENCHMARK(BM_OpenPageSort)->Unit(benchmark::kMillisecond);

void BM_PageSortDragStep(benchmark::State& state) {
    Application();
    PagedFolder folder;
    CDlgPageSort dialog;
    dialog.SetPages(folder.Pages(), false);
    dialog.InitDialog();
    ShowAndPaint(dialog);
    CDragSortListCtrl& list = dialog.List();
    list.topLevelItem(1)->setSelected(true);
    const QPoint places[] = {pane_testing::AtTopOfRow(list, 4), pane_testing::AtTopOfRow(list, 8)};
    pane_testing::StartRowDrag(list, 1, places[0]);
    if (!list.Dragging()) state.SkipWithError("no drag");
    int step = 0;
    for (auto _ : state) {
        pane_testing::SendMouse(list, QEvent::MouseMove, places[++step % 2], Qt::NoButton,
                                Qt::LeftButton);
        list.viewport()->repaint();
    }
    pane_testing::DropRows(list, places[0]);
}
BENCHMARK(BM_PageSortDragStep)->Unit(benchmark::kMillisecond);

void BM_OpenConvert(benchmark::State& state) {
    Application();
    for (auto _ : state) {
        CDlgConvert dialog;
        dialog.SetChoice(3, -1, -1);
        dialog.InitDialog();
        ShowAndPaint(dialog);
    }
}
BENCHMARK(BM_OpenConvert)->Unit(benchmark::kMillisecond);

// A plain list of the pages' titles in `dialog`.
QListWidget* AddPlainList(QDialog& dialog) {
    auto* list = new QListWidget(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    for (int page = 1; page <= kPages; ++page)
        list->addItem(QString::fromUtf8("会議資料 %1頁").arg(page));
    return list;
}

void BM_OpenPlainListDialog(benchmark::State& state) {
    Application();
    for (auto _ : state) {
        QDialog dialog;
        AddPlainList(dialog);
        ShowAndPaint(dialog);
    }
}
BENCHMARK(BM_OpenPlainListDialog)->Unit(benchmark::kMillisecond);

void BM_RepaintPlainList(benchmark::State& state) {
    Application();
    QDialog dialog;
    QListWidget* list = AddPlainList(dialog);
    ShowAndPaint(dialog);
    for (auto _ : state)
        list->viewport()->repaint();
}
BENCHMARK(BM_RepaintPlainList)->Unit(benchmark::kMillisecond);

}  // namespace
