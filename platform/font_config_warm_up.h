// Loads the system's font configuration on a thread of its own, so that the
// parsing of its files and caches runs beside the start of the application
// object instead of holding up the first text of the main window. The
// configuration is kept for the whole process; the destructor joins the
// thread.
#pragma once

#include <thread>

namespace platform {

class FontConfigWarmUp {
public:
    // Without a thread nothing is done ahead: the first text loads the
    // configuration as usual.
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

private:
    std::thread worker_;
};

}  // namespace platform
