#include "app/startup_warm_up.h"

#include <QBuffer>
#include <QDBusConnection>
#include <QFontDatabase>
#include <QImageReader>
#include <system_error>

namespace {

void WarmUp() {
    // Naming the format makes Qt ask every plugin before its own reader.
    QBuffer nothing;
    QImageReader(&nothing, "png").canRead();
    QFontDatabase::families();
}

// Mostly a wait for the bus (or, without one, for the attempt to start one
// to fail), so it has a thread of its own beside the other work.
void ConnectSessionBus() {
    QDBusConnection::sessionBus();
}

}  // namespace

StartupWarmUp::StartupWarmUp() {
    try {
        busWorker_ = std::thread(ConnectSessionBus);
        worker_ = std::thread(WarmUp);
    } catch (const std::system_error&) {
        // No thread: the main thread does the work when it comes to it.
    }
}

StartupWarmUp::~StartupWarmUp() {
    for (std::thread* thread : {&busWorker_, &worker_}) {
        if (thread->joinable()) thread->join();
    }
}
