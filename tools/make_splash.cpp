// Draws the splash bitmap of the program folder: the program's name on a
// calm gradient, written as a 24-bit Windows bitmap.   make_splash OUT.bmp
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_splash OUT.bmp\n");
        return 2;
    }
    // Must be set before the application object is constructed, since Qt picks its platform plugin
    // there; offscreen lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Drawing text needs a live QGuiApplication, although no window is shown.
    QGuiApplication application(argc, argv);
    QImage image(480, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, image.height());
    gradient.setColorAt(0, QColor(36, 64, 120));
    gradient.setColorAt(1, QColor(14, 28, 60));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::white);
    QFont font("Noto Sans CJK JP");
    font.setPixelSize(44);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 80, image.width(), 70), Qt::AlignCenter,
                     QString::fromUtf8("モルテナベルノ"));
    font.setPixelSize(18);
    font.setBold(false);
    // The painter keeps its own copy of the font, so each change to it takes effect only after
    // another setFont.
    painter.setFont(font);
    painter.setPen(QColor(200, 214, 240));
    painter.drawText(QRect(0, 150, image.width(), 30), Qt::AlignCenter,
                     QString::fromUtf8("文書ファイリング"));
    font.setPixelSize(13);
    painter.setFont(font);
    // Stopping 20 pixels short of the image width leaves a right margin for the right-aligned
    // text.
    painter.drawText(QRect(0, 250, image.width() - 20, 30), Qt::AlignRight | Qt::AlignVCenter,
                     QString::fromUtf8("Corvanta  Version 1.0"));
    // Finishes painting before the image is read for saving.
    painter.end();
    // The explicit format makes the output a bitmap whatever the extension of the given name; a
    // failed save becomes exit code 1.
    return image.save(QString::fromLocal8Bit(argv[1]), "BMP") ? 0 : 1;
}
