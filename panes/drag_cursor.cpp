/*
 * Keeps at most one override cursor of its own on Qt's stack: the first Show pushes it, later ones
 * replace it, and Hide or the destructor pops it.
 */
#include "panes/drag_cursor.h"

#include <QCursor>
#include <QGuiApplication>

DragCursor::~DragCursor() {
    Hide();
}

Qt::CursorShape DragCursor::ShapeOf(Target target, bool ctrl) {
    switch (target) {
        case Target::None:
            break;
        case Target::Pane:
            return Qt::DragMoveCursor;
        case Target::Folder:
            return ctrl ? Qt::DragCopyCursor : Qt::DragMoveCursor;
        case Target::Launch:
            return Qt::DragLinkCursor;
    }
    return Qt::ForbiddenCursor;
}

void DragCursor::Show(Target target, bool ctrl) {
    const QCursor cursor(ShapeOf(target, ctrl));
    // Pushing again here would stack a second cursor, and the single restore in Hide would uncover
    // the first.
    if (shown_) return QGuiApplication::changeOverrideCursor(cursor);
    QGuiApplication::setOverrideCursor(cursor);
    shown_ = true;
}

void DragCursor::Hide() {
    if (!shown_) return;
    QGuiApplication::restoreOverrideCursor();
    shown_ = false;
}
