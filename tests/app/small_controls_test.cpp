/*
 * Tests the shell's small controls by what they draw and what they report: the colour swatch
 * button, the colour dialog, the list box that takes dropped files, and the toolbar pictures.
 * Drawing is checked by reading single pixels or whole images, with expected colours held in
 * tables. The dialog is driven by timers queued before its modal loop starts, and drops are played
 * by sending the events directly. The widget tests that depend on a visible window wait until it
 * is exposed before they go on.
 */
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "app/button_painting.h"
#include "app/color_dialog_customize.h"
#include "app/color_swatch_button.h"
#include "app/drop_file_list_box.h"
#include "app/ready_button_looks.h"
#include "app/toolbar_art.h"
#include "tests/support/qt_application.h"

namespace {

struct Pixel {
    QPoint at;  // negative coordinates count from the right or bottom edge
    QColor colour;
};

// In a 30 by 20 image (-1, -1) is read at (29, 19), the bottom right corner, and (-1, 0) at (29,
// 0), the top right one. Each coordinate is turned on its own, so the two kinds can be mixed.
QColor At(const QImage& image, QPoint at) {
    const int x = at.x() < 0 ? image.width() + at.x() : at.x();
    const int y = at.y() < 0 ? image.height() + at.y() : at.y();
    return image.pixelColor(x, y);
}

TEST(ColorSwatchButtonTest, TheSwatchShowsItsColourInARaisedPressedOrFocusedFrame) {
    testing_support::EnsureApplication();
    const QColor colour(10, 200, 30);
    const QColor black(0, 0, 0), white(255, 255, 255), grey(128, 128, 128), dark(64, 64, 64);
    // The points sit where the frames differ. Pressing moves the first coloured pixel from (1, 1)
    // to (2, 2), and the focus frame adds a black line at the lower right that pushes the grey
    // edge from -2 to -3.
    const struct {
        const char* state;
        std::vector<Pixel> pixels;
    } cases[] = {
        {"raised",
         {{{0, 0}, white}, {{-1, -1}, dark}, {{-1, 0}, dark}, {{-2, -2}, grey}, {{1, 1}, colour}}},
        {"pressed",
         {{{0, 0}, black}, {{-1, -1}, black}, {{1, 1}, grey}, {{-2, -2}, grey}, {{2, 2}, colour}}},
        {"focused",
         {{{0, 0}, black},
          {{-1, -1}, black},
          {{-2, -2}, black},
          {{-3, -3}, grey},
          {{1, 1}, colour}}},
    };
    QWidget window;
    auto* swatch = new ColorSwatchButton(&window);
    // Something else has to be able to take the focus, or the swatch could not be shown without
    // it. It is moved to y 40, clear of the swatch, which is 20 high.
    auto* other = new QPushButton(&window);
    other->move(0, 40);
    swatch->resize(30, 20);
    swatch->SetColor(colour);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A widget has the keyboard focus only while its window is active.
    window.activateWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const std::string state = c.state;
        // Set in every round, so the pressed state doesn't carry over into the focused case.
        swatch->setDown(state == "pressed");
        if (state == "focused") {
            swatch->setFocus();
        } else {
            other->setFocus();
        }
        // Activation and focus may arrive later through the event loop, so this retries; grabbing
        // at once could catch the old frame.
        QTRY_COMPARE(swatch->hasFocus(), state == "focused");
        const QImage image = swatch->grab().toImage();
        for (const Pixel& pixel : c.pixels)
            EXPECT_EQ(At(image, pixel.at), pixel.colour) << pixel.at.x() << "," << pixel.at.y();
    }
}

TEST(ColorDialogTest, TheDialogOpensOnTheGivenColourAndGivesTheChosenOne) {
    testing_support::EnsureApplication();
    CColorDialogCustomize::SetCustomColors({QColor(1, 2, 3), QColor(4, 5, 6)});
    // The second colour of the list lands in the dialog's slot 1, so list positions and slots both
    // count from 0.
    EXPECT_EQ(QColorDialog::customColor(1), QColor(4, 5, 6));
    CColorDialogCustomize dialog;
    dialog.SetColor(QColor(250, 128, 10));
    QColor openedOn;
    // exec blocks, so the steps are queued beforehand and run inside the dialog's own loop. They
    // have to end with accept or reject, or exec would not return.
    QTimer::singleShot(0, [&] {
        openedOn = dialog.currentColor();
        dialog.setCurrentColor(QColor(0, 0, 255));
        dialog.accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(openedOn, QColor(250, 128, 10));
    EXPECT_EQ(dialog.GetColor(), QColor(0, 0, 255));

    // Cancelling leaves GetColor at the blue accepted before.
    QTimer::singleShot(0, [&] { dialog.reject(); });
    dialog.exec();
    EXPECT_EQ(dialog.GetColor(), QColor(0, 0, 255));
}

TEST(DropFileListBoxTest, DroppedFilesReachTheDialogAsLocalPaths) {
    testing_support::EnsureApplication();
    CDropFileListBox list;
    list.resize(200, 100);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QSignalSpy dropped(&list, &CDropFileListBox::filesDropped);
    // Events go to the viewport, which is the part of a scrolling list that receives drags. The
    // drop is sent even when the enter event was refused, so the test also shows that a refused
    // drop emits nothing. The result is whether the enter event was accepted.
    const auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &enter);
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &event);
        return enter.isAccepted();
    };
    // One local file is enough for the drag to be accepted; the web address between the two is
    // left out of the signal and the order of the others is kept.
    EXPECT_TRUE(drop({QUrl::fromLocalFile("/data/移行/一覧.txt"), QUrl("https://example.org/x"),
                      QUrl::fromLocalFile("/data/b")}));
    EXPECT_FALSE(drop({QUrl("https://example.org/only-remote")}));
    // An ASSERT, because the next line reads the first signal. The count of 1 also shows that the
    // remote-only drop sent none.
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped[0][0].toStringList(), QStringList({"/data/移行/一覧.txt", "/data/b"}));
    // The list adds no rows for dropped files; that is left to whoever receives the signal.
    EXPECT_EQ(list.count(), 0);
}

// Each look of a button shows its frame in the look's colours on a
// transparent key, at the button's size, scaled down for a smaller size; a
// letter whose pictures were not made with the program is painted.
TEST(ToolBarArtTest, EveryModeShowsItsLookOnATransparentKey) {
    // Selected is expected to look the same as Normal; only Disabled and Active have colours of
    // their own.
    const struct {
        QIcon::Mode mode;
        QColor border;
        QColor fill;
    } looks[] = {
        {QIcon::Normal, QColor(90, 123, 181), QColor(232, 238, 247)},
        {QIcon::Selected, QColor(90, 123, 181), QColor(232, 238, 247)},
        {QIcon::Disabled, QColor(176, 176, 176), QColor(240, 240, 240)},
        {QIcon::Active, QColor(208, 144, 0), QColor(255, 232, 160)},
    };
    testing_support::EnsureApplication();
    const std::array<const char*, 1> letterNotMadeAhead = {"x"};
    // The first icon comes from a bar of the program and the second from a letter without ready
    // pictures, so both ways of getting a picture must give the same colours.
    const QIcon icons[] = {ToolBarIcons(kMainBarGlyphs).front(),
                           ToolBarIcons({letterNotMadeAhead, 32}).front()};
    for (const QIcon& icon : icons) {
        for (const auto& look : looks) {
            SCOPED_TRACE(look.mode);
            const QImage image = icon.pixmap(QSize(32, 32), look.mode).toImage();
            // Checked first, so the pixels below are read from an image of the expected size.
            ASSERT_EQ(image.size(), QSize(32, 32));
            EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "the key is transparent";
            EXPECT_EQ(image.pixelColor(1, 1), look.border);
            EXPECT_EQ(image.pixelColor(3, 3), look.fill);
        }
    }
    // Sizes only go down: a 32 pixel button gives 16 when asked for 16, but stays at 32 when asked
    // for 64.
    EXPECT_EQ(icons[1].pixmap(QSize(16, 16)).size(), QSize(16, 16));
    EXPECT_EQ(icons[1].actualSize(QSize(64, 64)), QSize(32, 32));
    EXPECT_EQ(ProgramIcon().availableSizes(), QList<QSize>{QSize(64, 64)});
}

// The pictures made when the program was built are, pixel for pixel, those
// painted now: every letter of every bar, in every look.
TEST(ToolBarArtTest, ReadyPicturesAreThePaintedOnes) {
    testing_support::EnsureApplication();
    // Both sides are brought to one format, since images in different formats can compare unequal
    // even when they look the same.
    const auto pixels = [](const QPixmap& pixmap) {
        return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const struct {
        QIcon::Mode mode;
        ButtonLook look;
    } modes[] = {{QIcon::Normal, ButtonLook::Normal},
                 {QIcon::Disabled, ButtonLook::Disabled},
                 {QIcon::Active, ButtonLook::Hot}};
    std::size_t pictures = 0;
    for (const ToolBarGlyphs& bar : kAllToolBarGlyphs) {
        // The icons come in the order of the bar's letters, so index i means the same button in
        // both.
        const std::vector<QIcon> icons = ToolBarIcons(bar);
        for (std::size_t i = 0; i < bar.glyphs.size(); ++i) {
            for (const auto& mode : modes) {
                SCOPED_TRACE(std::string(bar.glyphs[i]) + " " + std::to_string(bar.imageSize));
                const QSize size(bar.imageSize, bar.imageSize);
                EXPECT_EQ(pixels(icons[i].pixmap(size, mode.mode)),
                          pixels(PaintButton(QString::fromUtf8(bar.glyphs[i]), bar.imageSize,
                                             mode.look)));
                ++pictures;
            }
        }
    }
    // The comparison above can't notice a missing ready picture, because such a letter is painted
    // on the spot and matches itself. The count does: it has to be three for each letter of each
    // bar, with none missing and none left over.
    EXPECT_EQ(ReadyButtonLooks().size(), pictures) << "every picture was made with the program";
}

}  // namespace
