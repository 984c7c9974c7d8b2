// Shows the TWAIN library's progress window over a scanner window whose
// preview has received the first strips of a colour page, and saves a
// picture of the screen around both: the screenshot of a transfer in
// progress is made with it.
//   show_twain_progress OUT.png   (under an X server: xvfb-run)
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <vector>

#include "tools/program_look.h"
#include "twainport/qt_transfer_progress.h"

namespace {

// At 100 dots per inch this is 8.5 by 11 inches.
constexpr int kPageWidth = 850;
constexpr int kPageHeight = 1100;
// Divides the page evenly: 1100 / 55 gives 20 strips, with no short one at the end.
constexpr int kStripRows = 55;

// A quotation page at 100 dots per inch.
QImage DrawPage() {
    // RGB888 stores three bytes a pixel in the order R, G, B, which BottomUpRows relies on when it
    // indexes the scan lines.
    QImage page(kPageWidth, kPageHeight, QImage::Format_RGB888);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.fillRect(60, 60, kPageWidth - 120, 90, QColor(40, 80, 160));
    QFont title(pane_art::kJapaneseFamily);
    title.setPixelSize(54);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(60, 60, kPageWidth - 120, 90), Qt::AlignCenter,
                     QString::fromUtf8("御 見 積 書"));
    QFont body(pane_art::kJapaneseFamily);
    body.setPixelSize(26);
    painter.setFont(body);
    painter.setPen(Qt::black);
    painter.drawText(80, 220, QString::fromUtf8("株式会社 北浜製作所 御中"));
    painter.drawText(80, 270, QString::fromUtf8("下記のとおり御見積申し上げます。"));
    for (int row = 0; row < 12; ++row) {
        // The twelve entries start 52 pixels apart, from 340 to 340 + 11 * 52 = 912, so the last
        // rule lies at 952, well inside the page.
        const int y = 340 + row * 52;
        painter.setPen(QColor(150, 150, 150));
        painter.drawLine(80, y + 40, kPageWidth - 80, y + 40);
        painter.setPen(Qt::black);
        painter.drawText(90, y + 30, QString::fromUtf8("品目 %1").arg(row + 1));
        // The amount grows with the row: 12 * 3 gives 36,000 in the first and 12 * 14 gives
        // 168,000 in the last.
        painter.drawText(kPageWidth - 260, y + 30,
                         QString::fromUtf8("%1,000 円").arg(12 * (row + 3)));
    }
    painter.setPen(QPen(QColor(200, 30, 30), 6));
    painter.drawEllipse(QPoint(kPageWidth - 160, 240), 55, 55);
    return page;
}

// The page's rows as a transfer stores them: B, G, R, bottom-up.
std::vector<std::uint8_t> BottomUpRows(const QImage& page, std::size_t stride) {
    // The vector starts zeroed, so the padding at the end of each row stays 0. The stride must be
    // at least 3 * kPageWidth bytes, or neighbouring rows would overwrite each other.
    std::vector<std::uint8_t> rows(stride * kPageHeight);
    for (int y = 0; y < kPageHeight; ++y) {
        const uchar* from = page.constScanLine(y);
        // Flips the page: row 0 goes to the last stride, at 1099 * stride, and row 1099 to the
        // start of the buffer.
        std::uint8_t* to = rows.data() + (kPageHeight - 1 - y) * stride;
        for (int x = 0; x < kPageWidth; ++x) {
            to[3 * x] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x];
        }
    }
    return rows;
}

}  // namespace

int main(int argc, char* argv[]) {
    ToolApplication application(argc, argv);
    if (argc != 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);

    QWidget scanner;
    scanner.setWindowTitle(QString::fromUtf8("スキャナ"));
    auto* layout = new QHBoxLayout(&scanner);
    auto* preview = new QFrame(&scanner);
    preview->setFixedSize(300, 390);
    // A plain child widget does not paint its palette's background unless this is set.
    preview->setAutoFillBackground(true);
    preview->setPalette(QPalette(QColor(236, 236, 236)));
    layout->addWidget(preview);
    auto* side = new QLabel(QString::fromUtf8("解像度: 100 dpi\nカラー\n原稿台"), &scanner);
    side->setAlignment(Qt::AlignTop);
    side->setMinimumWidth(160);
    layout->addWidget(side);
    // Leaves room for the 20 pixel margin that the screen picture takes around the window.
    scanner.move(40, 40);
    scanner.show();

    // Rounds a row of 24-bit pixels up to a multiple of 4 bytes: (20400 + 31) / 32 is 638, times 4
    // is 2552, which is 2550 bytes of pixels and 2 of padding.
    const std::size_t stride = (24 * kPageWidth + 31) / 32 * 4;
    const std::vector<std::uint8_t> rows = BottomUpRows(DrawPage(), stride);
    // Points into rows without copying at this spot, so rows has to outlive the drawing; it does,
    // as main stays in exec below until quit. The cast is there because the pointer member is not
    // const.
    const twainport::DibRows page{
        const_cast<std::uint8_t*>(rows.data()), stride, kPageHeight, kPageWidth, 24, false, false};
    // Declared outside the timers' lambdas so that its window is still there when the second one
    // takes the picture.
    twainport::QtTransferProgress progress;
    QTimer::singleShot(300, [&] {
        progress.Show({16, &scanner, false, false});
        // Three fifths of the page have arrived.
        for (int first = 0; first < kPageHeight * 3 / 5; first += kStripRows) {
            progress.DrawStrip(
                preview, {page, nullptr, 0, static_cast<std::uint64_t>(first), kStripRows, false});
            // Steps after the second strip of each pair: first = 55 gives 1 and steps, 110 gives 2
            // and does not, which makes six steps in all.
            if (first / kStripRows % 2 == 1) progress.Step();
        }
    });
    // Runs 900 ms after the strips are due, which gives both windows time to paint.
    QTimer::singleShot(1200, [&] {
        const QRect around = scanner.frameGeometry()
                                 .united(progress.window()->frameGeometry())
                                 .adjusted(-20, -20, 20, 20);
        // Grabs from the screen rather than from a widget, since the progress window is a separate
        // window and would be absent from a grab of the scanner.
        QGuiApplication::primaryScreen()
            ->grabWindow(0, around.x(), around.y(), around.width(), around.height())
            .save(out);
        QApplication::quit();
    });
    return QApplication::exec();
}
