// Shows the viewer's container in its tile mode with a page of minutes
// scanned at 600 dpi (1 bit, TIFF G4, made here), which the image frame shows
// as its grey reduction at the step that fits the frame's width, with the
// page's attached text and its registration data, and saves a picture of it
// once it is drawn: the viewer's screenshot is made with it.
//   show_viewer OUT.png   (under an X server: xvfb-run)
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <string>

#include "app/core/settings_block.h"
#include "panes/pane_art.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/image.h"
#include "platform/imaging/imaging_control.h"
#include "tools/program_look.h"
#include "viewer/viewer_container.h"
#include "viewer/viewer_image_frame.h"
#include "viewer/viewer_info_frame.h"
#include "viewer/viewer_state.h"
#include "viewer/viewer_text_frame.h"

namespace {

constexpr int kDpi = 600;

// An A4 page of minutes at 600 dpi: a title, a table of the meeting's facts
// and lines of text, in black on white.
QImage MinutesPage() {
    QImage page(4960, 7016, QImage::Format_Grayscale8);
    page.fill(255);
    QPainter painter(&page);
    painter.setPen(QPen(Qt::black, 6));
    QFont font(pane_art::kJapaneseFamily);
    font.setPixelSize(200);
    painter.setFont(font);
    painter.drawText(QRect(0, 500, page.width(), 300), Qt::AlignCenter,
                     QString::fromUtf8("第12回 企画会議 議事録"));
    font.setPixelSize(100);
    painter.setFont(font);
    const char* facts[][2] = {{"日時", "2026年12月10日 14:00〜15:30"},
                              {"場所", "本社 第2会議室"},
                              {"出席者", "企画部 5名、営業部 3名"}};
    for (int row = 0; row < 3; ++row) {
        const QRect label(600, 1100 + row * 180, 900, 180);
        const QRect value(1500, 1100 + row * 180, 2860, 180);
        painter.drawRect(label);
        painter.drawRect(value);
        painter.drawText(label, Qt::AlignCenter, QString::fromUtf8(facts[row][0]));
        painter.drawText(value.adjusted(60, 0, 0, 0), Qt::AlignVCenter,
                         QString::fromUtf8(facts[row][1]));
    }
    const char* lines[] = {"1. 前回議事録の確認",
                           "   前回の議事録を確認し、承認した。",
                           "2. 来期の企画について",
                           "   各部から来期の企画案が示され、三案に絞って検討を続ける。",
                           "   費用の見積りは次回までに営業部がまとめる。",
                           "3. 文書管理の見直し",
                           "   紙の書類はスキャンして共有フォルダに登録する。",
                           "   登録した書類には作成者とキーワードを必ず入れる。",
                           "4. その他",
                           "   次回は1月14日 14:00から、同じ会議室で行う。"};
    int y = 1900;
    for (const char* line : lines) {
        painter.drawText(QPoint(600, y), QString::fromUtf8(line));
        y += 190;
    }
    painter.drawLine(600, 6300, 4360, 6300);
    painter.drawText(QRect(600, 6350, 3760, 200), Qt::AlignRight, QString::fromUtf8("以上"));
    painter.end();
    return page.convertToFormat(QImage::Format_Mono, {qRgb(255, 255, 255), qRgb(0, 0, 0)});
}

bool WritePage(const std::string& path) {
    imaging::ImagingControl control;
    control.SetBitmap(
        std::make_shared<const imaging::Image>(imaging::MakeImage(MinutesPage(), 1, kDpi, kDpi)));
    return control.Save(path, imaging::kFormatTiffG4, 1, 2, 0) == 0;
}

// The page's attached text: the points of the meeting to follow up.
bool WriteText(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(
        "次回までの宿題\n"
        "・営業部：来期企画三案の費用見積り\n"
        "・企画部：三案の比較表の作成\n"
        "・総務部：共有フォルダの登録ルール案\n\n"
        "次回：1月14日 14:00 第2会議室\n");
    return file.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
    ToolApplication application(argc, argv);
    if (argc != 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir folder;
    ViewerState state;
    state.folderPath = folder.path().toStdString();
    state.item.Title = "議事録";
    state.item.ItemExt = "tif";
    state.item.ImageLevel = 1;
    state.item.TextExt = "TXT";
    state.item.OfficialDate = 20261210;
    state.item.LastModifiedDate = 20261211;
    state.item.LastAccessedDate = 20261215;
    state.creator = "企画部 山田";
    state.keyword = "企画会議 議事録 来期";
    state.comment = "来期の企画案は三案に絞って検討を続ける。";
    const std::string page = state.folderPath + "/議事録.tif";
    if (!folder.isValid() || !WritePage(page) || !WriteText(page + ".TXT")) return 1;

    const SettingsBlock settings;
    CViewerContainer container(state, settings);
    container.resize(1024, 768);
    container.show();
    container.ForgetFrameMode();
    container.SetFrameMode(viewer::kFrameModeTile);
    container.ImageFrame()->LoadPageImage();
    container.InfoFrame()->LoadInfo();
    container.TextFrame()->LoadText();
    QTimer::singleShot(800, &container, [&container, out] {
        container.grab().save(out);
        QApplication::quit();
    });
    return application.exec();
}
