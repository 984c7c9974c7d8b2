/*
 * Sorts incoming requests by kind and runs them one by one. DrainRequests calls RunNextRequest
 * until it finds nothing to run, and each call looks at the queues afresh, so a request added
 * during a run is met by the same loop. DrainScope marks the running drain and resets both flags
 * at its end.
 */
#include "app/core/request_queues.h"

namespace {

std::string TakeFirst(std::vector<std::string>& queue) {
    std::string request = std::move(queue.front());
    queue.erase(queue.begin());
    return request;
}

// Runs the next request; false when none is left to run now.
bool RunNextRequest(RequestQueues& queues, RequestRunner& runner) {
    if (queues.HotScanPending && runner.CanHotScan()) {
        // Cleared before the scan, so that a hot scan asked for while this one runs sets it again
        // and gets a run of its own.
        queues.HotScanPending = false;
        runner.HotScan();
    } else if (!queues.MigrationQueue.empty()) {
        // The request leaves its queue before it runs. With A here and B in CommandLineQueue, a
        // migration C added during A runs before B.
        runner.RunFb2Migration(TakeFirst(queues.MigrationQueue));
    } else if (!queues.ImportDescriptionQueue.empty()) {
        runner.RunQlpImport(TakeFirst(queues.ImportDescriptionQueue));
    } else if (!queues.CommandLineQueue.empty()) {
        runner.RunCommandLineImport(TakeFirst(queues.CommandLineQueue));
    } else {
        return false;
    }
    return true;
}

// Marks a drain as running; at its end, however it ends, the queues are
// idle again.
class DrainScope {
public:
    explicit DrainScope(RequestQueues& queues) : queues_(queues) { queues_.Draining = true; }
    // Without this on the exception path, Draining would stay set and later drains would return at
    // once.
    ~DrainScope() {
        queues_.Draining = false;
        queues_.RequestsBusy = false;
    }
    DrainScope(const DrainScope&) = delete;
    DrainScope& operator=(const DrainScope&) = delete;

private:
    RequestQueues& queues_;
};

}  // namespace

void RequestQueues::Add(const HandOverRequest& request) {
    switch (request.kind) {
        case RequestKind::HotScan:
            HotScanPending = true;
            break;
        case RequestKind::Migration:
            MigrationQueue.push_back(request.commandLine);
            break;
        case RequestKind::ImportDescription:
            ImportDescriptionQueue.push_back(request.commandLine);
            break;
        case RequestKind::CommandLineImport:
            CommandLineQueue.push_back(request.commandLine);
            break;
        case RequestKind::None:
            break;
    }
}

void DrainRequests(RequestQueues& queues, RequestRunner& runner) {
    queues.RequestsBusy = true;
    if (queues.Draining) return;
    const DrainScope scope(queues);
    while (RunNextRequest(queues, runner)) {
    }
}
