// Test support for tests of libraries below the widgets: one Qt application
// object of the given kind (QCoreApplication, QGuiApplication) per test
// program, made on first use. Widget tests use EnsureApplication() from
// qt_application.h instead.
#pragma once

namespace testing_support {

template <class Application>
Application& EnsureAppObject() {
    static int argc = 1;
    static char name[] = "mortenab-test";
    static char* argv[] = {name, nullptr};
    static auto* application = new Application(argc, argv);
    return *application;
}

}  // namespace testing_support
