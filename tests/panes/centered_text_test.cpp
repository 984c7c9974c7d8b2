/*
 * Checks how text is broken into centred lines, how the label widgets paint it, and when a colour
 * swatch shows its picture. The layout tests hand Measure to LayoutCenteredText in place of real
 * font metrics, so the expected breaks and offsets are plain arithmetic that no installed font can
 * change. The widget tests call EnsureApplication first, because a QWidget cannot be created
 * without a QApplication, and then judge pixels of a grabbed image.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "panes/buffered_text_static.h"
#include "panes/centered_text_layout.h"
#include "panes/folder_color_swatch.h"
#include "tests/support/qt_application.h"

namespace {

// ASCII 10 pixels wide, every other character 20; lines 12 high.
QSize Measure(const QString& text) {
    int width = 0;
    // A surrogate pair is two QChars; skipping its low half counts the pair once, so "x😀y"
    // measures 10 + 20 + 10 = 40.
    for (QChar c : text)
        if (!c.isLowSurrogate()) width += c.unicode() < 0x80 ? 10 : 20;
    return {width, 12};
}

std::vector<QString> Lines(const QString& text, int width) {
    std::vector<QString> lines;
    for (const CenteredLine& line : LayoutCenteredText(text, width, Measure))
        lines.push_back(line.text);
    return lines;
}

TEST(CenteredTextLayoutTest, WhereLinesBreak) {
    struct Case {
        const char* label;
        QString text;
        int width;
        std::vector<QString> lines;
    };
    // Each width falls between two sums: at 45 two kana take 40 and a third would make 60; at 25
    // "x" and the emoji would already take 30.
    const Case cases[] = {
        {"a line feed breaks a line that would fit", "ab\ncd", 100, {"ab", "cd"}},
        {"a carriage return before the line feed is not drawn", "ab\r\ncd", 100, {"ab", "cd"}},
        {"an empty line between two line feeds", "a\n\nb", 100, {"a", "", "b"}},
        {"Japanese wraps between whole characters", "あいうえお", 45, {"あい", "うえ", "お"}},
        {"a character wider than the control gets a line of its own", "abあ", 5, {"a", "b", "あ"}},
        {"a pair of surrogates is one character", QString::fromUcs4(U"x😀y"), 25, {"x", "😀", "y"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.label;
}

TEST(CenteredTextLayoutTest, LinesAreCentredAndStacked) {
    const std::vector<CenteredLine> lines = LayoutCenteredText("あいうえお", 45, Measure);
    ASSERT_EQ(lines.size(), 3u);
    // Half of the free width, rounded down: (45 - 40) / 2 = 2 for two kana, and (45 - 20) / 2 = 12
    // for the single one on the last line.
    EXPECT_EQ(lines[0].x, 2);
    EXPECT_EQ(lines[2].x, 12);
    EXPECT_EQ(lines[1].y, 12);
    EXPECT_EQ(lines[2].y, 24);
}

TEST(CenteredTextLayoutTest, OnlyTheFirst309BytesAreLaidOut) {
    const QString text = QString(200, u'a') + QString(50, u'あ');  // 200 + 150 bytes
    QString shown;
    // The whole text measures 200 * 10 + 50 * 20 = 3000, well under 100000, so only the byte limit
    // can shorten it.
    for (const CenteredLine& line : LayoutCenteredText(text, 100000, Measure))
        shown += line.text;
    EXPECT_EQ(shown, QString(200, u'a') + QString(36, u'あ'))
        << "308 bytes: the 37th kana would pass 309";
}

// The columns holding dark pixels of a painted widget.
std::pair<int, int> InkColumns(QWidget& widget) {
    const QImage picture = widget.grab().toImage();
    // The start values are crossed: a picture without dark pixels returns its width and -1, which
    // the caller's ASSERT_LT rejects.
    int left = picture.width();
    int right = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST(CenteredTextStaticTest, PaintsItsTextCentred) {
    testing_support::EnsureApplication();
    for (bool buffered : {false, true}) {
        std::unique_ptr<CCenteredTextStatic> label = buffered
                                                         ? std::make_unique<CBufferedTextStatic>()
                                                         : std::make_unique<CCenteredTextStatic>();
        QFont font("Noto Sans CJK JP");
        font.setPixelSize(16);
        label->setFont(font);
        label->resize(300, 60);
        label->setText("初期化中...");
        const auto [left, right] = InkColumns(*label);
        ASSERT_LT(left, right) << buffered;
        // Ink need not fill the advance width of the first and last glyphs, hence the tolerance of
        // 4 around the middle of 300.
        EXPECT_NEAR((left + right) / 2.0, 150, 4) << buffered;
    }
}

TEST(FolderColorSwatchTest, ShowsThePictureOnlyWhenEnabledWithAValidIndex) {
    testing_support::EnsureApplication();
    CFolderColorSwatch swatch;
    swatch.resize(60, 30);
    swatch.LoadColorBitmaps();
    const QRgb face = swatch.palette().color(QPalette::Button).rgb();
    swatch.setColorIndex(2);
    QImage shown = swatch.grab().toImage();
    EXPECT_EQ(shown.pixel(30, 15), FolderColorPicture(2).pixel(30, 15));
    EXPECT_EQ(shown.pixel(0, 0), swatch.palette().color(QPalette::Base).rgb()) << "the frame";
    swatch.setColorIndex(9);
    EXPECT_EQ(swatch.grab().toImage().pixel(30, 15), face);
    // Back to the index that showed the picture, so that only the disabled state can explain the
    // face colour below.
    swatch.setColorIndex(2);
    swatch.setEnabled(false);
    EXPECT_EQ(swatch.grab().toImage().pixel(30, 15), face);
}

}  // namespace
