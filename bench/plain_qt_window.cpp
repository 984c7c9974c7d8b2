// The start-up benchmark's peer: a plain Qt program that opens one empty main
// window and writes "first screen painted" once that window's first paint is
// done, as the program does for its first screen when asked.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <cstdio>

namespace {

class FirstPaint final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::puts("first screen painted");
                    std::fflush(stdout);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    FirstPaint report;
    window.installEventFilter(&report);
    window.resize(1024, 720);
    window.show();
    return application.exec();
}
