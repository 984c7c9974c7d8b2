// Shows the viewer's image frame over a 1-bit page of 600 dpi (a heading,
// lines of text, a ruled table) in a window narrow enough for its grey
// reduction, and
// saves a picture of it once it is drawn: the frame's screenshot is made
// with it.
//   show_image_frame OUT.png   (under an X server: xvfb-run)
#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/core/settings_block.h"
#include "panes/pane_art.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "tools/program_look.h"
#include "viewer/viewer_image_frame.h"
#include "viewer/viewer_state.h"

namespace {

// An A5 page at 600 dpi: a heading, lines of text and a ruled table, as a
// Group 4 TIFF.
bool WriteSamplePage(const std::string& path) {
    const int width = 3496;
    const int height = 4960;
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font(pane_art::kJapaneseFamily);
    font.setPixelSize(200);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(300, 520, QString::fromUtf8("第三回 企画会議 資料"));
    font.setPixelSize(84);
    font.setBold(false);
    painter.setFont(font);
    const QString line = QString::fromUtf8(
        "本資料は次期製品の企画について、前回の議論を踏まえて整理したものである。");
    for (int row = 0; row < 24; ++row)
        painter.drawText(300, 800 + row * 120, line.mid(row % 7));
    painter.setPen(QPen(Qt::black, 6));
    for (int row = 0; row <= 6; ++row)
        painter.drawLine(300, 3900 + row * 120, 3100, 3900 + row * 120);
    for (int column = 0; column <= 4; ++column)
        painter.drawLine(300 + column * 700, 3900, 300 + column * 700, 4620);
    painter.end();
    imaging::ImagingControl control;
    control.SetBitmap(std::make_shared<const imaging::Image>(imaging::MakeImage(
        page.convertToFormat(QImage::Format_Mono, {qRgb(255, 255, 255), qRgb(0, 0, 0)}), 1, 600,
        600)));
    return control.Save(path, imaging::kFormatTiffG4, 1, 0, 0) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QTranslator qtTexts;
    UseProgramLook(application, qtTexts);
    if (argc != 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir folder;
    ViewerState state;
    state.folderPath = folder.path().toStdString();
    state.item = {.ItemNo = 1, .Title = "会議資料", .ItemExt = "tif", .ImageLevel = 1};
    if (!WriteSamplePage(state.folderPath + "/会議資料.tif")) return 1;
    SettingsBlock settings{};
    settings.KankyoColorBackColor = 0x808080;
    CViewerImageFrame frame(state, settings);
    frame.resize(640, 720);
    frame.show();
    frame.LoadPageImage();
    QTimer::singleShot(500, &frame, [&frame, out] {
        frame.grab().save(out);
        QApplication::quit();
    });
    return QApplication::exec();
}
