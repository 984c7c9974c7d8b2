/*
 * Arranges the image, text and registration-data frames around two movable bars and keeps track of
 * which frame is active. The mode decides which frames show, LayoutFrames turns mode, size and
 * bars_ into geometry, and painting outlines the active frame in the tile. A bar drag runs from
 * press through move to release: only drag_, tracked_ and the tracker widgets change on the way,
 * and the release writes bars_ and lays out again. Frames become active through the image frame's
 * signal or through the event filter on the other two.
 */
#include "viewer/viewer_container.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>

#include "viewer/viewer_image_frame.h"
#include "viewer/viewer_info_frame.h"
#include "viewer/viewer_text_frame.h"

using viewer::DragZone;

namespace {

constexpr int kImageFrameId = 59398;
constexpr int kInfoFrameId = 59397;
constexpr int kTextFrameId = 59396;

QRect ToRect(const viewer::FrameRect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

// A piece of the splitter's tracker: a grey-edged dark bar over the frames
// that lets the mouse through.
QWidget* NewTracker(QWidget* parent) {
    auto* tracker = new QFrame(parent);
    tracker->setObjectName("SplitterTracker");
    tracker->setFrameStyle(QFrame::Box | QFrame::Plain);
    tracker->setLineWidth(1);
    QPalette palette;
    palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
    palette.setColor(QPalette::Window, QColor(64, 64, 64));
    tracker->setPalette(palette);
    tracker->setAutoFillBackground(true);
    tracker->setAttribute(Qt::WA_TransparentForMouseEvents);
    tracker->hide();
    return tracker;
}

// The crossing counts for both bars, so a drag that starts there passes this test and the one for
// the horizontal bar.
bool MovesVerticalBar(DragZone zone) {
    return zone == DragZone::Vertical || zone == DragZone::Crossing;
}

bool MovesHorizontalBar(DragZone zone) {
    return zone == DragZone::Horizontal || zone == DragZone::Crossing;
}

// The one frame a single-frame mode shows; 0 for the tile (and any other
// mode), which shows all three.
int SingleFrameOf(int mode) {
    switch (mode) {
        case viewer::kFrameModeImage:
            return viewer::kActiveImage;
        case viewer::kFrameModeText:
            return viewer::kActiveText;
        case viewer::kFrameModeInfo:
            return viewer::kActiveInfo;
        default:
            return 0;
    }
}

}  // namespace

CViewerContainer::CViewerContainer(ViewerState& state, const SettingsBlock& settings,
                                   QWidget* parent)
    : QWidget(parent),
      imageFrame_(new CViewerImageFrame(state, settings, this)),
      infoFrame_(new CViewerInfoFrame(state, settings, this)),
      textFrame_(new CViewerTextFrame(state, this)),
      verticalTracker_(NewTracker(this)),
      horizontalTracker_(NewTracker(this)) {
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change when the mouse merely hovers over a bar.
    setMouseTracking(true);
    const struct {
        QWidget* frame;
        int id;
        const char* name;
    } frames[] = {{imageFrame_, kImageFrameId, "ViewerImageFrame"},
                  {infoFrame_, kInfoFrameId, "ViewerInfoFrame"},
                  {textFrame_, kTextFrameId, "ViewerTextFrame"}};
    for (const auto& [frame, id, name] : frames) {
        frame->setObjectName(name);
        frame->setProperty("controlId", id);
        frame->hide();
    }
    connect(imageFrame_, &CViewerImageFrame::activated, this,
            [this] { Activate(viewer::kActiveImage); });
    // These two frames are watched through an event filter, while the image frame reports its
    // activation by its own signal.
    WatchActivation(infoFrame_);
    WatchActivation(textFrame_);
}

void CViewerContainer::SetFrameMode(int mode) {
    if (mode == mode_) return;
    mode_ = mode;
    update();
    // Showing comes before the layout because LayoutFrames gives the focus only to a frame that is
    // already visible.
    ShowFrames(true);
    LayoutFrames();
}

void CViewerContainer::ShowFrames(bool show) {
    const int only = SingleFrameOf(mode_);
    // A single-frame mode makes its frame the active one, so a later switch to the tile starts
    // with that frame outlined. Hiding leaves active_ as it was.
    if (show && only != 0) active_ = only;
    for (const int frame : {viewer::kActiveImage, viewer::kActiveText, viewer::kActiveInfo})
        FrameWidget(frame)->setVisible(show && (only == 0 || frame == only));
    update();
}

void CViewerContainer::SetActiveFrame(int frame) {
    if (frame == active_) return;
    active_ = frame;
    // Outside the tile the choice is only remembered: no outline is drawn there, and the focus is
    // left alone.
    if (mode_ != viewer::kFrameModeTile) return;
    update();
    GiveFocusToActiveFrame();
}

void CViewerContainer::LayoutFrames() {
    // The qualified name calls the free layout function, not this method. When it gives no layout,
    // the frames and bars_ keep their last values; a frame without a rectangle of its own keeps
    // its geometry.
    const auto layout =
        viewer::LayoutFrames(width(), height(), mode_, bars_, infoFrame_->LineHeight());
    if (!layout) return;
    if (layout->image) imageFrame_->setGeometry(ToRect(*layout->image));
    if (layout->text) textFrame_->setGeometry(ToRect(*layout->text));
    if (layout->info) infoFrame_->setGeometry(ToRect(*layout->info));
    // Taken back from the layout, so that later hit tests and drags start from the bars the frames
    // were really placed by.
    bars_ = layout->bars;
    update();
    // The frames take the focus only while they show: the view sizes the
    // container also while the browser is up.
    if (mode_ == viewer::kFrameModeTile) {
        GiveFocusToActiveFrame();
    } else if (mode_ == viewer::kFrameModeText && textFrame_->isVisible()) {
        textFrame_->setFocus();
    } else if (mode_ == viewer::kFrameModeInfo && infoFrame_->isVisible()) {
        infoFrame_->RestoreFocus();
    }
}

void CViewerContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutFrames();
}

// The background in the button face, and in the tile mode, while the image
// frame shows, a red line one pixel off the active frame.
void CViewerContainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    if (mode_ != viewer::kFrameModeTile || !imageFrame_->isVisible()) return;
    const QWidget* active = FrameWidget(active_);
    painter.setPen(QColor(255, 0, 0));
    painter.setBrush(Qt::NoBrush);
    // drawRect with a thin pen paints one pixel beyond the rectangle's width and height, so only
    // the top left corner is moved. A frame at x 10 with width 100 covers 10 to 109; the adjusted
    // rectangle starts at 9 with width 101, and its sides fall on 9 and 110.
    painter.drawRect(active->geometry().adjusted(-1, -1, 0, 0));
}

void CViewerContainer::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (mode_ != viewer::kFrameModeTile || event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    drag_ = viewer::DragZoneAt(width(), height(), bars_, at.x(), at.y());
    if (drag_ == DragZone::None) return;
    // Remembered because the layout at the end of the drag moves the focus to the active frame;
    // the release then gives it back.
    focusBeforeDrag_ = QApplication::focusWidget();
    // Both coordinates start on their bars, since TrackTo changes only those that are being
    // dragged.
    tracked_ = {viewer::BarPixel(width(), bars_.x), viewer::BarPixel(height(), bars_.y)};
    TrackTo(at);
    ShowTracker();
}

void CViewerContainer::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    // With no drag running, a move only picks the cursor; during a drag the cursor stays as it was
    // when the drag began.
    if (drag_ == DragZone::None) {
        SetCursorForZone(mode_ == viewer::kFrameModeTile
                             ? viewer::DragZoneAt(width(), height(), bars_, at.x(), at.y())
                             : DragZone::None);
        return;
    }
    const QPoint before = tracked_;
    TrackTo(at);
    // Compared after clamping, so moving the mouse beyond a bar's limit does not place the tracker
    // again.
    if (tracked_ != before) ShowTracker();
}

void CViewerContainer::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (drag_ == DragZone::None || event->button() != Qt::LeftButton) return;
    verticalTracker_->hide();
    horizontalTracker_->hide();
    // Only the dragged bar is converted back from pixels; the other keeps its stored value and
    // gathers no rounding. This must come before LayoutFrames, which reads bars_, and before drag_
    // is cleared, which both tests need.
    if (MovesVerticalBar(drag_)) bars_.x = viewer::PerMille(tracked_.x(), width());
    if (MovesHorizontalBar(drag_)) bars_.y = viewer::PerMille(tracked_.y(), height());
    LayoutFrames();
    if (focusBeforeDrag_) focusBeforeDrag_->setFocus();
    drag_ = DragZone::None;
}

// A mouse press in the text or registration-data frame activates it.
bool CViewerContainer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return false;
    for (const int frame : {viewer::kActiveInfo, viewer::kActiveText}) {
        QWidget* widget = FrameWidget(frame);
        // The filter also sits on the child widgets, so the press may have landed on one of them;
        // it counts for the frame that contains it.
        if (watched == widget || widget->isAncestorOf(qobject_cast<QWidget*>(watched))) {
            Activate(frame);
            break;
        }
    }
    // False lets the press go on to the widget it was meant for, so activating a frame does not
    // swallow the click.
    return false;
}

// A frame the user pressed a mouse button in takes the focus and becomes
// the active frame.
void CViewerContainer::Activate(int frame) {
    if (frame == active_) return;
    // Focus is set here because SetActiveFrame does so only in the tile mode.
    FrameWidget(frame)->setFocus();
    SetActiveFrame(frame);
}

QWidget* CViewerContainer::FrameWidget(int frame) const {
    switch (frame) {
        case viewer::kActiveInfo:
            return infoFrame_;
        case viewer::kActiveText:
            return textFrame_;
        // Any other value gives the image frame, so callers need no null check.
        default:
            return imageFrame_;
    }
}

void CViewerContainer::GiveFocusToActiveFrame() {
    // A hidden frame is passed over, as the layout also runs while the frames are not showing.
    if (QWidget* frame = FrameWidget(active_); frame->isVisible()) frame->setFocus();
}

void CViewerContainer::WatchActivation(QWidget* frame) {
    frame->installEventFilter(this);
    // A press on a child does not pass through the frame's own filter, so each descendant needs
    // one. Only those that exist at this call are covered; a widget added later would not activate
    // its frame.
    for (QWidget* child : frame->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void CViewerContainer::SetCursorForZone(DragZone zone) {
    switch (zone) {
        case DragZone::Crossing:
            setCursor(Qt::SizeAllCursor);
            break;
        case DragZone::Vertical:
            setCursor(Qt::SizeHorCursor);
            break;
        case DragZone::Horizontal:
            setCursor(Qt::SizeVerCursor);
            break;
        case DragZone::None:
            unsetCursor();
    }
}

// The dragged bar follows `position` within the bounds of the layout.
void CViewerContainer::TrackTo(QPoint position) {
    // A crossing drag updates both coordinates, each within its own limits. The vertical limit
    // also depends on the information frame's line height.
    if (MovesVerticalBar(drag_)) tracked_.setX(viewer::ClampBarX(width(), position.x()));
    if (MovesHorizontalBar(drag_)) {
        tracked_.setY(viewer::ClampBarY(height(), infoFrame_->LineHeight(), position.y()));
    }
}

void CViewerContainer::ShowTracker() {
    const auto place = [](QWidget* tracker, const viewer::FrameRect& rect) {
        tracker->setGeometry(ToRect(rect));
        // Raised each time so that the tracker lies above the frames, which are its siblings.
        tracker->raise();
        tracker->show();
    };
    switch (drag_) {
        case DragZone::Vertical:
            place(verticalTracker_, viewer::VerticalTracker(height(), tracked_.x()));
            break;
        case DragZone::Horizontal:
            // The vertical bar rests during this drag, so the piece is placed by that bar's stored
            // position; in a crossing drag the tracked x takes its place.
            place(horizontalTracker_,
                  viewer::HorizontalTracker(width(), viewer::BarPixel(width(), bars_.x),
                                            tracked_.y()));
            break;
        case DragZone::Crossing:
            place(verticalTracker_, viewer::VerticalTracker(height(), tracked_.x()));
            place(horizontalTracker_, viewer::CrossingTracker(width(), tracked_.x(), tracked_.y()));
            break;
        case DragZone::None:
            break;
    }
}
