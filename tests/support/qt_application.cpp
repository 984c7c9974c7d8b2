/*
 * Keeps one widget application for the whole test program and pumps its events for tests that wait
 * on a condition.
 */
#include "tests/support/qt_application.h"

#include <QElapsedTimer>

#include "platform/app_title.h"

namespace testing_support {

QApplication& EnsureApplication() {
    // QApplication keeps references to argc and argv, so they must outlive it.
    static int argc = 1;
    static char name[] = "mortenab-test";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        auto* app = new QApplication(argc, argv);
        app->setApplicationDisplayName(QString::fromUtf8(platform::kAppTitle));
        return app;
    }();
    return *application;
}

bool RunEventsUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked again, so success during the last pass counts.
    return done();
}

}  // namespace testing_support
