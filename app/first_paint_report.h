// Tells the log, once, that a widget has been painted showing what it was
// waiting for (the thumbnail pane holding the start-up folder's cells): a
// line "first screen painted" in the category "mortenab.startup", written as
// soon as that paint is done. The category is off unless enabled
// (QT_LOGGING_RULES="mortenab.startup.info=true"), and then nothing is
// watched. The start-up benchmark times a start with it.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

class FirstPaintReport final : public QObject {
public:
    // Watches `widget` when the category is enabled; the report goes with
    // the widget. `ready` tells whether a paint now shows what is awaited.
    static void Watch(QWidget& widget, std::function<bool()> ready);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FirstPaintReport(QWidget& widget, std::function<bool()> ready);

    std::function<bool()> ready_;
};
