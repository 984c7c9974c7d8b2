// Test support: acts on a dialog that a library runs in its own modal loop,
// from inside that loop, once it is the active modal widget.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace scanfront_testing {

// Calls `act` once with the dialog of that object name when it shows.
inline void WhenModalDialogShows(const QString& objectName, std::function<void(QDialog&)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, objectName, act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->objectName() != objectName) return;
        timer->stop();
        timer->deleteLater();
        act(*dialog);
    });
    timer->start();
}

}  // namespace scanfront_testing
