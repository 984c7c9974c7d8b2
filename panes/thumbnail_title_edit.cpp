#include "panes/thumbnail_title_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

CThumbnailTitleEdit::CThumbnailTitleEdit(QObject& owner, int id,
                                         std::optional<platform::MessageKey> key, QWidget* parent)
    : QLineEdit(parent), owner_(owner), id_(id), key_(key) {
    hide();
    // A one-pixel black border and no inner margin, so that the text fits
    // the caption line's height.
    setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid black; padding: 0px; margin: 0px; background: white; }"));
}

CThumbnailTitleEdit::~CThumbnailTitleEdit() {
    if (watching_) qApp->removeEventFilter(this);
}

void CThumbnailTitleEdit::Start(const QString& text) {
    show();
    raise();
    setText(text);
    setFocus(Qt::OtherFocusReason);
    selectAll();
    initialText_ = text;
    if (!watching_) {
        qApp->installEventFilter(this);
        watching_ = true;
    }
}

void CThumbnailTitleEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            deselect();
            End(kCommit);
            return;
        case Qt::Key_Escape:
            End(kCancel);
            return;
        default:
            QLineEdit::keyPressEvent(event);
    }
}

// The editor's own context menu takes the focus for a while: that is no
// end. A press elsewhere takes the focus before it reaches its widget: the
// press itself ends the editor then, and goes no further.
void CThumbnailTitleEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason) return;
    if (event->reason() == Qt::MouseFocusReason && watching_) return;
    End(kCommit);
}

bool CThumbnailTitleEdit::IsOwnWidget(const QObject* watched) const {
    const QWidget* widget = static_cast<const QWidget*>(watched);
    return widget == this || isAncestorOf(widget) || widget->window()->windowType() == Qt::Popup;
}

bool CThumbnailTitleEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) {
        return false;
    }
    // Presses reach the window first and then its widget: only the widget's
    // is judged.
    if (ended_ || !watched->isWidgetType() || IsOwnWidget(watched)) return false;
    const auto* press = static_cast<const QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton && press->button() != Qt::RightButton) return false;
    End(kCommit);
    return true;
}

void CThumbnailTitleEdit::End(int how) {
    if (ended_) return;
    ended_ = true;
    if (watching_) {
        qApp->removeEventFilter(this);
        watching_ = false;
    }
    platform::PostPrivateMessage(&owner_, WM_TITLEEDIT_END, id_, how, key_);
    if (isVisible()) hide();
}
