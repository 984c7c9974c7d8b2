/*
 * Drives a real, shown container of 1000 x 600 with mouse events and checks the frames, bars,
 * outline, trackers and cursor that result. The fixture leaves the window active and in the tile
 * mode, and each test starts from there. Send delivers one mouse event at once; Drag chains a
 * press, a move and a release, after which the bars can be read as per mille of the container's
 * size. Expected pixel positions follow from those values, cut to whole numbers, plus fixed
 * margins.
 */
#include "viewer/viewer_container.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <string>

#include "app/core/settings_block.h"
#include "tests/support/qt_application.h"
#include "viewer/viewer_image_frame.h"
#include "viewer/viewer_info_frame.h"
#include "viewer/viewer_state.h"
#include "viewer/viewer_text_frame.h"

namespace {

using viewer::BarPositions;

class ViewerContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        container.resize(1000, 600);
        container.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));
        container.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&container));
        // Setting the mode that is already set changes nothing, so the remembered mode is dropped
        // first and the tile is really laid out. This waits for the active window, because a
        // widget has the focus only there.
        container.ForgetFrameMode();
        container.SetFrameMode(viewer::kFrameModeTile);
    }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        // Qt reports in a release event the buttons still down afterwards, so the released one is
        // left out. A move with Qt::NoButton is a hover.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, container.mapToGlobal(at), button, held, Qt::NoModifier);
        // Sent straight to the container, so a point such as (300, 300), which lies over a child
        // frame, still reaches the container's own handlers.
        QApplication::sendEvent(&container, &event);
    }

    void Drag(QPoint from, QPoint to) {
        Send(QEvent::MouseButtonPress, from);
        Send(QEvent::MouseMove, to);
        Send(QEvent::MouseButtonRelease, to);
    }

    QRgb PixelAt(QPoint at) { return container.grab().toImage().pixel(at); }

    // The lowest pixel the horizontal bar may reach. With a line height of 16 it is 600 - 6 * 18 =
    // 492, stored as 820 per mille.
    int LowestBarY() { return 600 - 6 * (container.InfoFrame()->LineHeight() + 2); }

    // Declared before the container because members are built in order and a widget needs a
    // QApplication.
    QApplication& application = testing_support::EnsureApplication();
    ViewerState state;
    SettingsBlock settings{};
    CViewerContainer container{state, settings};
};

TEST_F(ViewerContainerTest, EachModeShowsItsFramesAndMakesItsFrameActive) {
    // The tile row relies on following the info row: the tile keeps the frame that was active
    // before it.
    const struct {
        int mode;
        bool image, text, info;
        int active;
    } cases[] = {
        {viewer::kFrameModeImage, true, false, false, viewer::kActiveImage},
        {viewer::kFrameModeText, false, true, false, viewer::kActiveText},
        {viewer::kFrameModeInfo, false, false, true, viewer::kActiveInfo},
        {viewer::kFrameModeTile, true, true, true, viewer::kActiveInfo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        container.SetFrameMode(c.mode);
        EXPECT_EQ(container.ImageFrame()->isVisible(), c.image);
        EXPECT_EQ(container.TextFrame()->isVisible(), c.text);
        EXPECT_EQ(container.InfoFrame()->isVisible(), c.info);
        EXPECT_EQ(container.ActiveFrame(), c.active);
    }
    container.SetFrameMode(viewer::kFrameModeText);
    EXPECT_EQ(container.TextFrame()->geometry(), QRect(8, 8, 984, 584));
    EXPECT_TRUE(container.TextFrame()->hasFocus());

    container.ShowFrames(false);
    EXPECT_FALSE(container.TextFrame()->isVisible());
    container.SetFrameMode(viewer::kFrameModeText);
    EXPECT_FALSE(container.TextFrame()->isVisible()) << "the same mode again changes nothing";
    container.ShowFrames(true);
    EXPECT_TRUE(container.TextFrame()->isVisible());
}

TEST_F(ViewerContainerTest, TheActiveFrameHasTheRedOutlineAndTheFocus) {
    const QRgb red = qRgb(255, 0, 0);
    const QRect image = container.ImageFrame()->geometry();
    EXPECT_EQ(image, QRect(8, 8, 488, 584));
    EXPECT_EQ(PixelAt(image.topLeft() - QPoint(1, 1)), red);
    EXPECT_EQ(PixelAt(image.bottomRight() + QPoint(1, 1)), red);
    EXPECT_TRUE(container.ImageFrame()->hasFocus());

    // A text edit takes its mouse input on its viewport, so the click goes there.
    QTest::mouseClick(container.TextFrame()->viewport(), Qt::LeftButton);
    EXPECT_EQ(container.ActiveFrame(), viewer::kActiveText);
    EXPECT_TRUE(container.TextFrame()->hasFocus());
    const QRect text = container.TextFrame()->geometry();
    EXPECT_EQ(PixelAt(text.topLeft() - QPoint(1, 1)), red);
    EXPECT_NE(PixelAt(image.topLeft() - QPoint(1, 1)), red);

    QTest::mouseClick(container.InfoFrame(), Qt::LeftButton);
    EXPECT_EQ(container.ActiveFrame(), viewer::kActiveInfo);
    EXPECT_TRUE(container.InfoFrame()->hasFocus());

    // This mode makes the image frame active again, so the missing red comes from the mode and not
    // from another frame being active.
    container.SetFrameMode(viewer::kFrameModeImage);
    EXPECT_NE(PixelAt(QPoint(7, 7)), red) << "no outline outside the tile";
}

TEST_F(ViewerContainerTest, ReleasingADragStoresTheClampedBarAsPerMille) {
    const int lowest = LowestBarY();
    // The vertical bar stays between pixels 188 and 812, the horizontal one between 100 and
    // LowestBarY. Integer division makes them per mille: y 250 gives 250 * 1000 / 600 = 416. The
    // horizontal bar runs only to the right of the vertical one, so a press at (300, 300) moves
    // nothing.
    const struct {
        const char* name;
        QPoint from;
        QPoint to;
        BarPositions bars;
    } cases[] = {
        {"vertical bar", {500, 100}, {700, 100}, {700, 500}},
        {"vertical bar past the left bound", {500, 100}, {20, 590}, {188, 500}},
        {"vertical bar past the right bound", {500, 100}, {990, 100}, {812, 500}},
        {"horizontal bar", {700, 300}, {100, 250}, {500, 416}},
        {"horizontal bar past the top bound", {700, 300}, {700, 2}, {500, 166}},
        {"horizontal bar past the bottom bound",
         {700, 300},
         {700, 599},
         {500, lowest * 1000 / 600}},
        {"crossing", {500, 300}, {333, 400}, {333, 666}},
        {"crossing past both bounds", {500, 300}, {0, 0}, {188, 166}},
        {"away from the bars", {300, 300}, {700, 400}, {500, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        container.SetBars({500, 500});
        container.LayoutFrames();
        Drag(c.from, c.to);
        EXPECT_EQ(container.Bars(), c.bars);
    }
    container.SetBars({500, 500});
    container.resize(700, 600);
    Drag({350, 100}, {250, 100});
    // 250 * 1000 / 700 is 357.14 and is kept as 357, which puts the bar at pixel 249 when the
    // frames are laid out.
    EXPECT_EQ(container.Bars().x, 357) << "truncated";
    EXPECT_EQ(container.ImageFrame()->width(), 700 * 357 / 1000 - 12);
}

TEST_F(ViewerContainerTest, TheTrackerFollowsTheDragWithinTheBounds) {
    const auto trackers = container.findChildren<QWidget*>("SplitterTracker");
    ASSERT_EQ(trackers.size(), 2);
    const auto shown = [&] {
        QRect area;
        for (QWidget* tracker : trackers)
            if (tracker->isVisible()) area |= tracker->geometry();
        return area;
    };
    Send(QEvent::MouseButtonPress, {500, 300});
    Send(QEvent::MouseMove, {20, 2});
    // The vertical tracker begins 3 pixels left of its bar, at 188 - 3 = 185, and the area ends 9
    // pixels short of the container's edges.
    EXPECT_EQ(shown(), QRect(185, 9, 1000 - 9 - 185, 600 - 18)) << "crossing at (188, 100)";
    Send(QEvent::MouseMove, {640, 350});
    EXPECT_EQ(shown(), QRect(637, 9, 1000 - 9 - 637, 582));
    Send(QEvent::MouseButtonRelease, {640, 350});
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(container.ImageFrame()->geometry(), QRect(8, 8, 640 - 12, 584));
    // y 350 is stored as 583 per mille, which turns back into pixel 349, so the info frame starts
    // at 353.
    EXPECT_EQ(container.InfoFrame()->geometry().topLeft(), QPoint(644, 600 * 583 / 1000 + 4));
}

TEST_F(ViewerContainerTest, TheCursorTellsWhichBarMoves) {
    const struct {
        QPoint at;
        Qt::CursorShape shape;
    } cases[] = {
        {{500, 300}, Qt::SizeAllCursor},
        {{500, 100}, Qt::SizeHorCursor},
        {{800, 300}, Qt::SizeVerCursor},
        {{4, 4}, Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        Send(QEvent::MouseMove, c.at, Qt::NoButton);
        EXPECT_EQ(container.cursor().shape(), c.shape);
    }
    container.SetFrameMode(viewer::kFrameModeImage);
    Send(QEvent::MouseMove, {500, 300}, Qt::NoButton);
    EXPECT_EQ(container.cursor().shape(), Qt::ArrowCursor) << "no bars outside the tile";
}

}  // namespace
