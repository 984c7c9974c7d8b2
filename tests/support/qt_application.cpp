#include "tests/support/qt_application.h"

#include "platform/app_title.h"

namespace testing_support {

QApplication& EnsureApplication() {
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

}  // namespace testing_support
