// CMainFrame: the scan commands, the hot scan of the queued requests and the
// scanner's page message.
#include <QFrame>

#include "app/dlg_twain_wait.h"
#include "app/frame_document.h"
#include "app/main_frame.h"
#include "app/scan_pipeline.h"
#include "platform/wait_cursor.h"

namespace {

constexpr int kScanHostId = 2005;

}  // namespace

void CMainFrame::OnScan() {
    const std::optional<int> capacity = services_.document.ScanCapacity();
    if (!capacity) return;
    Requests.RequestsBusy = true;
    ScanPages(*capacity);
    BringToFront();
    RegisterScan();
    DrainPendingRequests();
}

void CMainFrame::OnChooseScanner() {
    Requests.RequestsBusy = true;
    services_.scanning.SelectScanner(*this);
    DrainPendingRequests();
}

bool CMainFrame::ScanPages(int pageLimit) {
    // The front end's dialogs belong to a host window over the active pane.
    QWidget* pane = services_.document.ActivePane();
    QWidget* under = pane != nullptr ? pane : centralWidget() != nullptr ? centralWidget() : this;
    QFrame host(under);
    host.setObjectName("no name");
    host.setProperty("controlId", kScanHostId);
    host.setFrameStyle(QFrame::Box | QFrame::Plain);
    host.setGeometry(under->rect());
    host.show();
    host.raise();
    const bool scanned = RunScan(&host, pageLimit);
    update();
    return scanned;
}

bool CMainFrame::CanHotScan() const {
    return !services_.document.InViewerMode() && isEnabled();
}

// Makes the scan command's checks, so that a hot scan neither takes a folder
// past its registration limit nor runs under a page limit that an earlier
// scan of another folder left.
void CMainFrame::HotScan() {
    const std::optional<int> capacity = services_.document.ScanCapacity();
    if (!capacity) return;
    RunScan(nullptr, *capacity);
    RegisterScan();
}

bool CMainFrame::RunScan(QWidget* host, int pageLimit) {
    if (!scanOutput_.Begin()) return false;
    CDlgTwainWait notice;
    notice.Create(this);
    return host != nullptr ? services_.scanning.Scan(*this, host, pageLimit)
                           : services_.scanning.HotScan(*this, nullptr, pageLimit);
}

void CMainFrame::RegisterScan() {
    services_.document.RegisterScannedImages();
    if (QWidget* pane = services_.document.ActivePane();
        pane != nullptr && services_.document.ShowsThumbnails()) {
        pane->update();
    }
}

int CMainFrame::OnScannerMessage(std::intptr_t code, std::intptr_t block) {
    const WaitCursor wait;
    return scanOutput_.OnScannerMessage(code, block);
}
