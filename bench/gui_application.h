// The application object of a benchmark that paints pages or shows a wait
// cursor, made once on the offscreen platform unless one is chosen.
#pragma once

#include <QGuiApplication>
#include <cstdlib>

inline void EnsureGuiApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static const auto* application = new QGuiApplication(argc, argv);
    static_cast<void>(application);
}
