// The area tracker's overlay on a preview: it covers the preview and follows
// its size, turns mouse drags into the rectangle, sets the cursor of the
// place under the mouse and draws the frame.
#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWidget>
#include <memory>

#include "scanfront/area_tracker_overlay.h"
#include "tests/support/qt_application.h"

namespace {

using scanfront::CAreaTrackerOverlay;
using scanfront::PreviewRect;

// Delivers one mouse event synchronously, so its effect can be checked on the next line. `at` is
// in the widget's own coordinates; `buttons` is what is held after the event, hence Qt::NoButton
// for a release.
void Send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // Qt gives a move no button of its own; what is held during a drag travels in `buttons`
    // instead.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class AreaTrackerOverlayTest : public ::testing::Test {
protected:
    // The preview gets its size before Attach, so the tracker starts with bounds of 200 x 300.
    AreaTrackerOverlayTest() {
        preview_->resize(200, 300);
        preview_->show();
        overlay_->Attach(std::nullopt);
    }

    // The overlay drawn over black.
    QImage Drawn() {
        // Whatever the overlay leaves unpainted stays black. Format_RGB32 reads back with alpha
        // 255, as qRgb also gives, so pixels compare directly.
        QImage image(overlay_->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        overlay_->render(&image);
        return image;
    }

    QApplication& application_ = testing_support::EnsureApplication();
    std::unique_ptr<QWidget> preview_ = std::make_unique<QWidget>();
    // A raw pointer, because the preview is its parent and deletes it. It has to stay declared
    // after preview_, whose pointer its initialiser uses.
    CAreaTrackerOverlay* overlay_ = new CAreaTrackerOverlay(preview_.get());
};

TEST_F(AreaTrackerOverlayTest, CoversThePreviewAndFollowsItsSize) {
    EXPECT_EQ(overlay_->geometry(), preview_->rect());
    // PreviewRect lists left, right, top, bottom, so this is the 200 x 300 preview less 4 pixels
    // on each side.
    EXPECT_EQ(overlay_->Rect(), (PreviewRect{4, 196, 4, 296}));
    preview_->resize(100, 150);
    EXPECT_EQ(overlay_->geometry(), preview_->rect());
    EXPECT_EQ(overlay_->tracker().bounds(), (PreviewRect{0, 100, 0, 150}));
    // Shrinking pulls in only the sides that no longer fit: right 196 becomes 100 and bottom 296
    // becomes 150, while left and top stay 4. Growing again does not bring the old sides back.
    EXPECT_EQ(overlay_->Rect(), (PreviewRect{4, 100, 4, 150})) << "kept within the preview";
    preview_->resize(300, 400);
    EXPECT_EQ(overlay_->Rect(), (PreviewRect{4, 100, 4, 150})) << "kept as it stands";
}

TEST_F(AreaTrackerOverlayTest, MouseDragMakesTheRectangle) {
    QSignalSpy pressed(overlay_, &CAreaTrackerOverlay::pressed);
    overlay_->SetRect({50, 150, 60, 260});
    // The point lies well within 50 to 150 across and 60 to 260 down, so it offers a move; (10,
    // 10) is in the preview but clear of the rectangle and offers a new one.
    Send(overlay_, QEvent::MouseMove, {100, 150}, Qt::NoButton);
    EXPECT_EQ(overlay_->cursor().shape(), Qt::SizeAllCursor);
    Send(overlay_, QEvent::MouseMove, {10, 10}, Qt::NoButton);
    EXPECT_EQ(overlay_->cursor().shape(), Qt::CrossCursor);

    // The press is away from the old rectangle and so starts a new one there; its corners are the
    // press and the last move.
    Send(overlay_, QEvent::MouseButtonPress, {20, 30}, Qt::LeftButton);
    Send(overlay_, QEvent::MouseMove, {60, 90}, Qt::LeftButton);
    Send(overlay_, QEvent::MouseButtonRelease, {60, 90}, Qt::NoButton);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(overlay_->Rect(), (PreviewRect{20, 60, 30, 90}));

    overlay_->SetTracking(false);
    // With tracking on, this drag would begin outside the current rectangle and replace it with
    // {100, 150, 100, 150}.
    Send(overlay_, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    Send(overlay_, QEvent::MouseMove, {150, 150}, Qt::LeftButton);
    Send(overlay_, QEvent::MouseButtonRelease, {150, 150}, Qt::NoButton);
    EXPECT_EQ(overlay_->Rect(), (PreviewRect{20, 60, 30, 90})) << "no tracking during a scan";
}

TEST_F(AreaTrackerOverlayTest, DrawsAYellowFrameAndNothingElse) {
    const QRgb yellow = qRgb(255, 255, 0);
    const QRgb black = qRgb(0, 0, 0);
    overlay_->SetRect({20, 120, 30, 230});
    QImage image = Drawn();
    // The frame is painted on the rectangle's own coordinates, right and bottom included: column
    // 120 and row 230 are yellow, not the ones before them.
    EXPECT_EQ(image.pixel(20, 100), yellow) << "left edge";
    EXPECT_EQ(image.pixel(70, 230), yellow) << "bottom edge";
    EXPECT_EQ(image.pixel(120, 100), yellow) << "right edge";
    EXPECT_EQ(image.pixel(70, 30), yellow) << "top edge";
    EXPECT_EQ(image.pixel(70, 100), black) << "the inside shows the preview";
    EXPECT_EQ(image.pixel(5, 5), black) << "the outside shows the preview";

    overlay_->SetRect({20, 20, 30, 230});
    image = Drawn();
    EXPECT_EQ(image.pixel(20, 100), yellow) << "a band without width is a line";
}

}  // namespace
