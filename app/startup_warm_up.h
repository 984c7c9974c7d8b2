// Work of Qt's that the first screen waits for and that another thread can
// do while the main window is built: loading the image-format plugins (which
// Qt probes before its own PNG reader when the style's icons are read) and
// reading the system's font list. Both are kept for the whole process; the
// main thread finds them done, or waits under Qt's own locks for the rest of
// a step. Font engines are left to the main thread: they are made per
// thread, under the lock the main thread's first text waits on.
// Started once the instance lock is held; the destructor joins the thread.
#pragma once

#include <thread>

class StartupWarmUp {
public:
    // Starts the work on a thread of its own; without a thread nothing is
    // done ahead.
    StartupWarmUp();
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

private:
    std::thread worker_;
};
