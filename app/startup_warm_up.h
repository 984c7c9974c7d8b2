// Work of Qt's that the first screen waits for and that another thread can
// do while the main window is built; what it makes is kept for the whole
// process, and the main thread finds it done, or waits under Qt's own locks
// for the rest of a step. The destructor joins the thread.
#pragma once

#include <thread>

// Loads the image-format plugins (which Qt probes before its own PNG reader
// when the style's icons are read) and reads the system's font list. Font
// engines are left to the main thread: they are made per thread, under the
// lock the main thread's first text waits on. Started once the instance lock
// is held.
void WarmUpImageReadersAndFonts();

class StartupWarmUp {
public:
    // Starts `work` on a thread of its own; without a thread nothing is
    // done ahead.
    explicit StartupWarmUp(void (*work)());
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

private:
    std::thread worker_;
};
