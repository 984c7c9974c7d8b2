/*
 * Swallows Tab and Backtab presses in event(), because QWidget::event would move the focus with
 * them before keyPressEvent is reached.
 */
#include "panes/title_edit.h"

#include <QKeyEvent>

CTitleEdit::CTitleEdit(QWidget* parent) : QLineEdit(parent) {
    setObjectName("TitleEdit");
    setFrame(true);
}

bool CTitleEdit::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return true;
    }
    return QLineEdit::event(event);
}
