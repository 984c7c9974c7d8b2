// Shows one of the dialogs a thumbnail cell opens, over sample pages, in the
// program's Japanese family, and saves a picture of it once it is drawn: the
// screenshots of those dialogs are made with it. The page-order dialog is
// shown during a drag of two of its rows.
// The export dialog proposes a page's name in a folder of earlier exports.
//   show_cell_dialogs page-select|page-order|convert|export OUT.png   (under an X server: xvfb-run)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <string>

#include "import/dlg_convert.h"
#include "import/dlg_export2.h"
#include "panes/dlg_page_select.h"
#include "panes/dlg_page_sort.h"
#include "panes/drag_sort_list_ctrl.h"
#include "tools/program_look.h"

namespace {

// A document of scanned pages with an attached PDF and a word processor
// file, showing its third page.
std::vector<ItemInfo> SamplePages() {
    const ItemInfo scanned{.ItemExt = "jpg", .ImageLevel = 1};
    std::vector<ItemInfo> pages;
    for (const char* title : {"表紙", "議事次第", "出席者名簿", "前回議事録"}) {
        ItemInfo page = scanned;
        page.Title = title;
        pages.push_back(page);
    }
    pages.push_back({.Title = "見積書", .ItemExt = "pdf", .ImageLevel = 2, .OLELevel = 2});
    pages.push_back({.Title = "企画書", .ItemExt = "doc", .ImageLevel = 2, .OLELevel = 2});
    pages.push_back({.Title = "補足メモ", .ItemExt = "txt", .FullTextLevel = 3});
    return pages;
}

// Selects the third and fourth rows and drags them by their titles to just
// below the first row.
void DragTwoRows(CDragSortListCtrl& list) {
    const auto row = [&list](int r) { return list.visualItemRect(list.topLevelItem(r)); };
    list.topLevelItem(2)->setSelected(true);
    list.topLevelItem(3)->setSelected(true);
    QWidget* viewport = list.viewport();
    const auto send = [viewport](QEvent::Type type, QPoint point, Qt::MouseButton button) {
        QMouseEvent event(type, point, viewport->mapToGlobal(point), button, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &event);
    };
    const QPoint from(40, row(2).center().y());
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, from - QPoint(0, QApplication::startDragDistance()), Qt::NoButton);
    send(QEvent::MouseMove, QPoint(60, row(1).top() + 3), Qt::NoButton);
}

// The export dialog over a folder holding a sub-folder and a few files
// exported before, proposing the third page of a scanned document.
int ShowExport(const QString& out) {
    QTemporaryDir scratch;
    const QString folder = scratch.path() + QStringLiteral("/エクスポート");
    QDir().mkpath(folder + QStringLiteral("/2024年度"));
    for (const char* name : {"表紙.jpg", "議事次第.jpg", "見積書.pdf", "企画書.doc"}) {
        QFile file(folder + QLatin1Char('/') + QString::fromUtf8(name));
        if (!file.open(QIODevice::WriteOnly)) return 1;
    }
    CDlgExport2 dialog(nullptr, (folder + QStringLiteral("/出席者名簿.jpg")).toStdString(), "jpg");
    dialog.resize(760, 440);
    QTimer::singleShot(800, [&dialog, out] {
        dialog.grab().save(out);
        dialog.reject();
    });
    dialog.DoModal();
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    ToolApplication application(argc, argv);
    if (argc != 3) return 2;
    const std::string name = argv[1];
    const QString out = QString::fromLocal8Bit(argv[2]);
    CDlgPageSelect pageSelect;
    CDlgPageSort pageSort;
    CDlgConvert convert;
    QDialog* shown = nullptr;
    if (name == "page-select") {
        pageSelect.SetPages(SamplePages(), false);
        pageSelect.SetSelectedRow(2);
        shown = &pageSelect;
    } else if (name == "page-order") {
        pageSort.SetPages(SamplePages(), false);
        QTimer::singleShot(300, [&pageSort] { DragTwoRows(pageSort.List()); });
        shown = &pageSort;
    } else if (name == "export") {
        return ShowExport(out);
    } else if (name == "convert") {
        convert.SetChoice(3, -1, -1);
        shown = &convert;
    } else {
        return 2;
    }
    SaveWhenDrawn(*shown, out);
    if (name == "page-select") return pageSelect.DoModal();
    if (name == "page-order") return pageSort.DoModal();
    return convert.DoModal();
}
