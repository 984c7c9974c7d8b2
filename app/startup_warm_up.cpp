#include "app/startup_warm_up.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImageReader>
#include <system_error>

void WarmUpImageReadersAndFonts() {
    // Naming the format makes Qt ask every plugin before its own reader.
    QBuffer nothing;
    QImageReader(&nothing, "png").canRead();
    QFontDatabase::families();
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
