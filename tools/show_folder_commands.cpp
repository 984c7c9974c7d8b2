// Shows the main window over a folder of documents and saves a picture of
// the screen: with "refresh", while the refresh from disk searches the folder,
// into which pages were copied outside the program (the refresh dialog over
// the main window); with "rotated", after the second document's page was
// turned by a quarter turn.
//   show_folder_commands OUT.png refresh|rotated   (under an X server:
//                                                  xvfb-run, with a private
//                                                  HOME and XDG folders)

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <string>

#include "app/fb3_view.h"
#include "app/refresh_dlg.h"
#include "panes/centered_text_static.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "tools/program_look.h"
#include "tools/tool_browser.h"

namespace {

constexpr int kDocuments = 12;
constexpr int kCopiedOutside = 60;

// An A4-shaped page with a coloured heading, lines of "text" and a
// landscape picture box, so that a turn shows.
QImage DrawPage(int number) {
    QImage page(420, 594, QImage::Format_RGB32);
    page.fill(Qt::white);
    page.setDotsPerMeterX(1969);
    page.setDotsPerMeterY(1969);
    QPainter painter(&page);
    painter.fillRect(QRect(0, 0, 420, 90), QColor::fromHsv(number * 47 % 360, 140, 220));
    painter.fillRect(QRect(40, 130, 340, 150), QColor::fromHsv(number * 47 % 360, 60, 160));
    painter.setPen(QPen(Qt::darkGray, 4));
    for (int y = 320; y < 560; y += 24)
        painter.drawLine(40, y, 380 - (y * number) % 120, y);
    return page;
}

bool SaveScreen(const char* out) {
    return QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(out));
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string mode = argc == 3 ? argv[2] : "";
    if (mode != "refresh" && mode != "rotated") {
        std::fprintf(stderr, "usage: %s OUT.png refresh|rotated\n", argv[0]);
        return 2;
    }
    ToolApplication application(argc, argv);
    ToolBrowser browser(kDocuments, DrawPage);
    // Sorted cells flow again around the turned one.
    if (mode == "rotated") browser.profile.WriteInt("AutoSort", 1);
    if (!browser.Show()) return 1;
    CFB3View& view = *browser.documents.View();
    CThumbnailPane& pane = view.ThumbnailPane();
    if (pane.CellCount() != kDocuments) return 1;

    if (mode == "rotated") {
        pane.Cell(1)->SetSelected(true);
        view.RotateSelection(90);
        QTest::qWait(300);
        return SaveScreen(argv[1]) ? 0 : 1;
    }
    for (int number = 1; number <= kCopiedOutside; ++number)
        if (!SaveDrawnPage(DrawPage, browser.folder, "複写 " + std::to_string(number), number))
            return 1;
    bool saved = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CRefreshDlg*>(widget);
            if (saved || dialog == nullptr || !dialog->isVisible()) continue;
            const auto* status = dialog->findChild<CCenteredTextStatic*>("c10051");
            if (!status->text().startsWith(QStringLiteral("検索中"))) continue;
            QTest::qWait(200);
            saved = SaveScreen(argv[1]);
        }
    });
    look.start(0);
    view.OnRefreshFolder();
    return saved ? 0 : 1;
}
