#include "app/first_paint_report.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QWidget>

namespace {
Q_LOGGING_CATEGORY(startupLog, "mortenab.startup", QtWarningMsg)
}  // namespace

void FirstPaintReport::Watch(QWidget& widget, std::function<bool()> ready) {
    if (startupLog().isInfoEnabled()) new FirstPaintReport(widget, std::move(ready));
}

FirstPaintReport::FirstPaintReport(QWidget& widget, std::function<bool()> ready)
    : QObject(&widget), ready_(std::move(ready)) {
    widget.installEventFilter(this);
}

// The paint runs inside the window's update, which also puts the picture on
// the screen; the line is written once that update has returned.
bool FirstPaintReport::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && ready_()) {
        watched->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                qCInfo(startupLog) << "first screen painted";
                deleteLater();
            },
            Qt::QueuedConnection);
    }
    return false;
}
