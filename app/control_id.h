// The control id of a dialog's child window: kept as its "controlId"
// property and in its object name "c<id>", by which tests find it.
#pragma once

#include <QString>
#include <QWidget>

template <typename Widget>
Widget* WithControlId(Widget* widget, int id) {
    widget->setObjectName(QString("c%1").arg(id));
    widget->setProperty("controlId", id);
    return widget;
}
