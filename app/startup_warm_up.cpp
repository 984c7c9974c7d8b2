#include "app/startup_warm_up.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImageReader>
#include <system_error>

void WarmUpImageReadersAndFonts() {
    // The font list first: the main window's first text (its status bar)
    // comes before its first image, and waits for the list when it is not
    // read yet. Naming the format makes Qt ask every plugin before its own
    // reader.
    QFontDatabase::families();
    QBuffer nothing;
    QImageReader(&nothing, "png").canRead();
}

StartupWarmUp::StartupWarmUp(void (*work)()) {
    try {
        worker_ = std::thread(work);
    } catch (const std::system_error&) {
        // No thread: the main thread does the work when it comes to it.
    }
}

StartupWarmUp::~StartupWarmUp() {
    if (worker_.joinable()) worker_.join();
}
