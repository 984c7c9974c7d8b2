/*
 * Paints one caption in the font its mode and style select, and reports left and right presses to
 * the owning cell. The report is posted with the key state, the line's mode and the cell's
 * document key, so the receiver can tell which line of which document was meant.
 */
#include "panes/thumbnail_text_line.h"

#include <QMouseEvent>
#include <QPainter>

#include "panes/cell_layout.h"
#include "panes/message_key.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "platform/private_messages.h"

namespace {

constexpr int kTextInset = 2;

}  // namespace

CThumbnailTextLine::CThumbnailTextLine(CThumbnailCell& owner, CThumbnailPane& pane, int mode,
                                       QWidget* parent)
    : QWidget(parent), owner_(owner), pane_(pane), mode_(mode) {}

void CThumbnailTextLine::SetText(const std::string& text, int style) {
    if (text == text_ && style == style_) return;
    text_ = text;
    style_ = style;
    update();
}

const QFont& CThumbnailTextLine::Font() const {
    // The mode is tested first, so style_ has no effect on a document title.
    if (mode_ == kDocumentTitle) return pane_.BoldFont();
    return style_ == kUnderlined ? pane_.UnderlinedFont() : pane_.NormalFont();
}

void CThumbnailTextLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), pane_.BackColor());
    painter.setFont(Font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect box = rect().adjusted(kTextInset, 0, 0, 0);
    const QString shown = painter.fontMetrics().elidedText(QString::fromStdString(text_),
                                                           Qt::ElideRight, box.width());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}

void CThumbnailTextLine::mousePressEvent(QMouseEvent* event) {
    // Accepting keeps the press from passing on to the parent widget, whichever button it was.
    event->accept();
    // A middle press only takes the focus; no message is posted.
    if (event->button() == Qt::MiddleButton) return setFocus();
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    platform::PostPrivateMessage(&owner_, WM_CAPTION_CLICK,
                                 cell_layout::MouseKeyFlags(event->buttons(), event->modifiers()),
                                 mode_, ToMessageKey(owner_.Key()));
}

void CThumbnailTextLine::mouseReleaseEvent(QMouseEvent* event) {
    // The base class would ignore the release and let it reach the parent.
    event->accept();
}
