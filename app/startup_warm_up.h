// Work of Qt's that the first screen waits for and that other threads can
// do while the main window is built: loading the image-format plugins (which
// Qt probes before its own PNG reader when the style's icons are read),
// reading the system's font list, and connecting to the session bus (which
// the menu bar and the accessibility bridge wait for when the first menu or
// button text is set). All are kept for the whole process; the main
// thread finds them done, or waits under Qt's own locks for the rest of a
// step. Font engines are left to the main thread: they are made per
// thread, under the lock the main thread's first text waits on.
// Started once the instance lock is held; the destructor joins the threads.
#pragma once

#include <thread>

class StartupWarmUp {
public:
    // Starts the work on threads of its own; without threads nothing is
    // done ahead.
    StartupWarmUp();
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

private:
    std::thread busWorker_;
    std::thread worker_;
};
