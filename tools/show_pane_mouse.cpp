// Shows the main window over a folder of 30 documents while a rubber band is
// drawn over the thumbnail pane's background and five selected cells are
// dragged (their outlines following the pointer), and saves a picture of the
// window: the screenshot of the band and the drag outlines is made with it.
// With "folder", three selected cells are dragged over another folder of the
// tree instead (its drop highlight shown); with "row", a row of the list
// pane is (its icon and title following the pointer).
//   show_pane_mouse OUT.png [folder|row]   (under an X server: xvfb-run,
//                                            with a private HOME and XDG
//                                            folders)

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <cstdio>
#include <string>

#include "app/document_template.h"
#include "app/fb3_view.h"
#include "app/folder_tree.h"
#include "app/main_frame.h"
#include "panes/list_pane.h"
#include "panes/pane_art.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "platform/paths.h"
#include "tools/tool_browser.h"

namespace {

constexpr int kDocuments = 30;

QImage DrawPage(int number) {
    QImage page(210, 297, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.fillRect(QRect(0, 0, 210, 50), QColor::fromHsv(number * 47 % 360, 120, 220));
    painter.setPen(Qt::darkGray);
    for (int y = 80; y < 280; y += 16)
        painter.drawLine(20, y, 190 - (y * number) % 60, y);
    return page;
}

void Send(QWidget& widget, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, at, widget.mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

QTreeWidgetItem* TreeFolder(CFolderTree& tree, const char* name) {
    for (int i = 0; i < tree.RootItem()->childCount(); ++i) {
        if (tree.RootItem()->child(i)->text(0) == QString::fromUtf8(name))
            return tree.RootItem()->child(i);
    }
    return nullptr;
}

// Presses on the icon of the list's row `row` and drags the selected rows
// over `target`: the picture stays right of the pointer.
void DragRows(CListPane& list, int row, QPoint target) {
    QWidget& client = *list.viewport();
    const QRect title = list.visualRect(list.model()->index(row, 0));
    const QPoint from(title.left() + 6, title.center().y());
    Send(client, QEvent::MouseButtonPress, from);
    Send(client, QEvent::MouseMove, from + QPoint(-20, 10));
    QCursor::setPos(target);
    Send(client, QEvent::MouseMove, client.mapFromGlobal(target));
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string mode = argc == 3 ? argv[2] : "";
    const bool toFolder = mode == "folder";
    const bool row = mode == "row";
    if (argc != 2 && !toFolder && !row) {
        std::fprintf(stderr, "usage: %s OUT.png [folder|row]\n", argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    QFont font(pane_art::kJapaneseFamily);
    font.setPointSizeF(QApplication::font().pointSizeF());
    application.setFont(font);
    ToolBrowser browser(kDocuments, DrawPage, row);
    if (!browser.Show()) return 1;
    DocumentTemplate& documents = browser.documents;
    CMainFrame& frame = *browser.frame;

    if (row) {
        CListPane& list = documents.View()->ListPane();
        if (list.RowCount() != kDocuments) return 1;
        QTreeWidgetItem* target = TreeFolder(documents.View()->Tree(), "請求書");
        if (target == nullptr) return 1;
        list.selectionModel()->select(list.model()->index(2, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        CFolderTree& tree = documents.View()->Tree();
        const QRect over = tree.visualItemRect(target);
        // Right of the folder's name, so that the picture leaves it to be read.
        DragRows(list, 2,
                 tree.viewport()->mapToGlobal(
                     QPoint(tree.viewport()->width() - 100, over.center().y())));
        QTest::qWait(200);
        return frame.grab().save(QString::fromUtf8(argv[1])) ? 0 : 1;
    }
    CThumbnailPane& pane = documents.View()->ThumbnailPane();
    if (pane.CellCount() != kDocuments) return 1;
    QWidget& client = *pane.viewport();
    if (toFolder) {
        CFolderTree& tree = documents.View()->Tree();
        QTreeWidgetItem* target = TreeFolder(tree, "請求書");
        if (target == nullptr) return 1;
        for (const int i : {1, 2, 6})
            pane.Cell(i)->SetSelected(true);
        const QPoint from = pane.CellAnchor(1) + QPoint(0, 80);
        QCursor::setPos(client.mapToGlobal(from));
        pane.ArmCellDrag(true);
        pane.BeginCellDrag();
        const QPoint over = tree.viewport()->mapToGlobal(tree.visualItemRect(target).center());
        const QPoint delta = over - client.mapToGlobal(from);
        QCursor::setPos(over);
        pane.TrackCellDrag(false, delta);
        QTest::qWait(200);
        return frame.grab().save(QString::fromUtf8(argv[1])) ? 0 : 1;
    }
    // A band from the background beside the third row.
    const QPoint bandStart(client.width() - 12, pane.CellAnchor(10).y() - 6);
    Send(client, QEvent::MouseButtonPress, bandStart);
    Send(client, QEvent::MouseMove, bandStart + QPoint(-260, 150));
    // Five cells of the first row dragged down and to the right.
    for (int i = 0; i < 5; ++i)
        pane.Cell(i)->SetSelected(true);
    const QPoint from = pane.CellAnchor(0) + QPoint(0, 80);
    QCursor::setPos(client.mapToGlobal(from));
    pane.ArmCellDrag(true);
    pane.BeginCellDrag();
    QCursor::setPos(client.mapToGlobal(from + QPoint(70, 95)));
    pane.TrackCellDrag(false, QPoint(70, 95));
    QTest::qWait(200);
    return frame.grab().save(QString::fromUtf8(argv[1])) ? 0 : 1;
}
