/*
 * Routes the replaceable steps of a scan through one process-wide pointer. Callers ask
 * CurrentScanSeams and get the installed object or, while the pointer is null, a default object
 * whose steps run the fall-back loop, report an error or do nothing.
 */
#include "scanfront/scan_seams.h"

#include "platform/prompter.h"
#include "scanfront/page_delivery.h"
#include "scanfront/page_loops.h"
#include "scanfront/scan_texts.h"

namespace scanfront {
namespace {

// Answers a reference to the pointer itself, so InstallScanSeams can assign through it.
ScanSeams*& Installed() {
    static ScanSeams* installed = nullptr;
    return installed;
}

}  // namespace

int ScanSeams::RunMainDialog(ScanState&, const ScanCall& call) {
    return ScanWithOwnDialogFallBack(call.owner, call.parent, call.colorMask);
}

bool ScanSeams::LoadDirectDriver(const DirectDriveChoice&) {
    platform::Alert(kNoDirectDriverText, kScanCaption);
    return false;
}

int ScanSeams::ScanWithDirectScanner(ScanState& state, const ScanCall&) {
    return EndScanRun(state, ScanEnd::Error);
}

void ScanSeams::RunDirectDialogScan(ScanState&, DialogScanKind, void**) {}

void ScanSeams::RunDriverDialog() {}

int EndDialogRun(const ScanState& state, int dialogResult) {
    switch (dialogResult) {
        case 1:
            return EndScanRun(state, ScanEnd::Done);
        case 2:
            return EndScanRun(state, ScanEnd::Cancelled);
        default:
            return EndScanRun(state, ScanEnd::Error);
    }
}

ScanSeams& CurrentScanSeams() {
    static ScanSeams defaults;
    ScanSeams* installed = Installed();
    return installed != nullptr ? *installed : defaults;
}

// Only the pointer is kept: the object must stay alive while installed, and null brings the
// defaults back.
void InstallScanSeams(ScanSeams* seams) {
    Installed() = seams;
}

}  // namespace scanfront
