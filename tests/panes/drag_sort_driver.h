// Drives the page-order dialog's list as the user does, with mouse events
// sent to its viewport: a left-button drag of its rows, pressed on a row,
// moved and released.
#pragma once

#include <QApplication>
#include <QMouseEvent>

#include "panes/drag_sort_list_ctrl.h"

namespace pane_testing {

inline void SendMouse(CDragSortListCtrl& list, QEvent::Type type, QPoint point,
                      Qt::MouseButton button, Qt::MouseButtons buttons) {
    QWidget* viewport = list.viewport();
    QMouseEvent event(type, point, viewport->mapToGlobal(point), button, buttons, {});
    QCoreApplication::sendEvent(viewport, &event);
}

// Presses on `row`, moves just far enough for a drag to begin, then to `to`.
inline void StartRowDrag(CDragSortListCtrl& list, int row, QPoint to) {
    const QPoint from = list.visualItemRect(list.topLevelItem(row)).center();
    SendMouse(list, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    SendMouse(list, QEvent::MouseMove, from + QPoint(0, QApplication::startDragDistance()),
              Qt::NoButton, Qt::LeftButton);
    SendMouse(list, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
}

inline void DropRows(CDragSortListCtrl& list, QPoint at) {
    SendMouse(list, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// Just inside the top of `row`: a drop there puts the dragged rows before it.
inline QPoint AtTopOfRow(CDragSortListCtrl& list, int row) {
    return QPoint(30, list.visualItemRect(list.topLevelItem(row)).top() + 2);
}

}  // namespace pane_testing
