// CMainFrame: the queues of requests and the drain that runs them.
#include "app/core/request_runs.h"
#include "app/frame_document.h"
#include "app/main_frame.h"

void CMainFrame::QueueRequest(const HandOverRequest& request) {
    if (request.kind == RequestKind::None) return;
    Requests.Add(request);
    // While a command holds the flag nothing is posted; the request waits in the queue for the
    // drain at that command's end.
    if (!Requests.RequestsBusy) {
        QMetaObject::invokeMethod(this, &CMainFrame::DrainIfIdle, Qt::QueuedConnection);
    }
}

void CMainFrame::DrainIfIdle() {
    if (!Requests.RequestsBusy) DrainPendingRequests();
}

// Does not test RequestsBusy: the modal commands call it with their own flag still set, and a test
// would leave their waiting requests unrun.
void CMainFrame::DrainPendingRequests() {
    DrainRequests(Requests, *this);
}

void CMainFrame::RunFb2Migration(const std::string& request) {
    services_.requests.RunFb2Migration(request);
}

void CMainFrame::RunQlpImport(const std::string& request) {
    services_.requests.RunQlpImport(request);
}

void CMainFrame::RunCommandLineImport(const std::string& request) {
    services_.requests.RunCommandLineImport(request);
}
