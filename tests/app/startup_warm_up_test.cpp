#include "app/startup_warm_up.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <optional>

#include "panes/pane_art.h"
#include "tests/support/qt_application.h"

namespace {

QByteArray PngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The main thread measures Japanese text and reads a PNG while the warm-up
// runs beside it and after it has ended: the font list and the image plugins
// it made ready serve the main thread as if it had made them itself.
TEST(StartupWarmUpTest, TheMainThreadDrawsTextAndReadsImagesBesideAndAfterIt) {
    testing_support::EnsureApplication();
    const QFont japanese(pane_art::kJapaneseFamily);
    QImage red(7, 5, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QByteArray png = PngOf(red);
    const QString text = QString::fromUtf8("会議資料 p2");
    std::optional<StartupWarmUp> warmUp;
    warmUp.emplace(WarmUpImageReadersAndFonts);
    for (int round = 0; round < 2; ++round) {
        EXPECT_GT(QFontMetrics(japanese).horizontalAdvance(text), 0) << round;
        EXPECT_GT(QFontMetrics(QGuiApplication::font()).horizontalAdvance(text), 0) << round;
        const QImage read = QImage::fromData(png, "PNG");
        EXPECT_EQ(read.size(), red.size()) << round;
        EXPECT_EQ(read.pixelColor(3, 2), QColor(Qt::red)) << round;
        warmUp.reset();
    }
}

}  // namespace
