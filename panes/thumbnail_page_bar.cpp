/*
 * Draws the page bar and turns mouse presses on it into private messages to the cell and the pane.
 * Press tells the cell of the press at once and remembers the zone in pressedZone_; the moves then
 * only set shownPressed_, which says whether the pointer is inside that zone now. The release
 * posts a step if both still hold, then clears them. The painted face follows the same two fields,
 * so what looks pressed is what a release would carry out.
 */
#include "panes/thumbnail_page_bar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "panes/cell_layout.h"
#include "panes/message_key.h"
#include "panes/pane_art.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "platform/private_messages.h"

namespace {

pane_art::PageBarState StateOf(int zone) {
    switch (zone) {
        case 1:
            return pane_art::PageBarState::PreviousPressed;
        case 2:
            return pane_art::PageBarState::NextPressed;
        case 3:
            return pane_art::PageBarState::ChoosePressed;
        default:
            return pane_art::PageBarState::Normal;
    }
}

}  // namespace

CThumbnailPageBar::CThumbnailPageBar(CThumbnailCell& owner, CThumbnailPane& pane, QWidget* parent)
    : QWidget(parent), owner_(owner), pane_(pane) {
    // Without tracking, moves with no button held would not arrive, and the pane would get no
    // hover message from here.
    setMouseTracking(true);
    resize(cell_layout::kPageBarSize);
}

void CThumbnailPageBar::SetPages(int pageCount, int currentPage) {
    pageCount_ = pageCount;
    currentPage_ = currentPage;
    update();
}

void CThumbnailPageBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const int zone = shownPressed_ ? pressedZone_ : 0;
    painter.drawImage(0, 0, pane_art::PageBarFace(StateOf(zone)));
    const QString text = QStringLiteral("%1/%2").arg(currentPage_).arg(pageCount_);
    painter.setFont(pane_.NormalFont());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics = painter.fontMetrics();
    const QSize size(metrics.horizontalAdvance(text), metrics.height());
    QPoint at((width() - size.width()) / 2, (height() - size.height()) / 2 + 1);
    // The text moves one pixel right and down while the middle field is pressed.
    if (zone == 3) at += QPoint(1, 1);
    painter.drawText(QRect(at, size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void CThumbnailPageBar::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) return Press(event);
    if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) setFocus();
}

// Qt sends the second press of a quick pair as a double click, so it must count as a press or fast
// clicking would lose steps.
void CThumbnailPageBar::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) Press(event);
}

void CThumbnailPageBar::Press(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // The cell is a sibling, so the point goes through the common parent's coordinates.
    const QPoint inCell = owner_.mapFrom(parentWidget(), mapToParent(point));
    // Posted before the zone is looked up, so the cell hears of a press that only beeps as well.
    platform::PostPrivateMessage(&owner_, WM_PAGEBAR_PRESS,
                                 cell_layout::MouseKeyFlags(event->buttons(), event->modifiers()),
                                 cell_layout::PackPoint(inCell), ToMessageKey(owner_.Key()));
    const int zone = cell_layout::PageBarPressZone(point.x(), currentPage_, pageCount_);
    if (zone == 0) return QApplication::beep();
    pressedZone_ = zone;
    ShowPressed(true);
}

void CThumbnailPageBar::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // With no zone pressed the pointer is merely passing; -1 stands for no cell.
    if (pressedZone_ == 0) {
        platform::PostPrivateMessage(&pane_, WM_THUMB_HOVER, -1);
        return;
    }
    ShowPressed(cell_layout::InPageBarZone(pressedZone_, event->position().toPoint()));
}

void CThumbnailPageBar::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    if (pressedZone_ != 0 && shownPressed_) {
        platform::PostPrivateMessage(&owner_, WM_PAGEBAR_STEP, pressedZone_, 0,
                                     ToMessageKey(owner_.Key()));
    }
    pressedZone_ = 0;
    ShowPressed(false);
}

void CThumbnailPageBar::ShowPressed(bool pressed) {
    if (pressed == shownPressed_) return;
    shownPressed_ = pressed;
    update();
}
