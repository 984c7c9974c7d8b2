// The hooks through which the page loops run the steps some TWAIN sources
// need, chosen by the source's product name (the whole name, or its start
// where the table says so). Without a workaround for the source in use the
// hooks do nothing, except that the retry step turns a transfer result of
// -10 into -1.
#pragma once

#include <string_view>

#include "scanfront/scan_state.h"

namespace scanfront {

// The handling a source needs, by its product name.
enum class Handling {
    None,
    OpenPerPage,       // opened and closed around every page
    ReopenBeforePage,  // closed and opened again before every page
    ReopenAfterPage,   // reopened after every page, feeder off, conditions again
    ReopenBeforeScan,  // reopened before a scan without the feeder
    LayoutTwice,       // the layout set a second time before the first transfer
    RetryCancel,       // a transfer cancelled before any data is read once more
    CropFirstFeederPage,
    ThresholdDefault,  // the vendor driver's settings file needs a threshold
};

Handling HandlingOf(std::string_view source);

// Who calls a hook.
enum class WorkaroundKind {
    Prescan = 0,
    SourceUi = 1,
    FallBack = 2,  // the own-dialog fall-back loop, with the colour mask
    Interval = 3,
    DialogScan = 4,
    Immediate = 5,  // with the area, resolution, scan type, density and contrast
};

// What the loop knows when it calls a hook.
struct WorkaroundStep {
    WorkaroundKind kind = WorkaroundKind::SourceUi;
    int colorMask = 15;
    int feeder = 0;  // the feeder in force (before-scan step)
    TwainPortRect area{};
    int dpi = 0;
    int pixelType = 0;
    int scanType = 0;  // black and white, grey or colour, as the panel gives it
    int density = 0;
    int contrast = 0;
};

// One transfer, as the retry step repeats it.
struct TransferCall {
    void* preview = nullptr;
    void** page = nullptr;
    unsigned flags = 0;
};

// One transfer of a dialog scan, before it (phase 0) and after it (phase 1)
// with its result and page.
struct CropCall {
    bool feederInUse = false;
    int phase = 0;
    int result = 0;
    TwainPortRect requested{};
    void** page = nullptr;
    unsigned flags = 0;
};

class DeviceWorkarounds {
public:
    virtual ~DeviceWorkarounds() = default;
    virtual void BeforeScan(ScanState& state, const WorkaroundStep& step);
    virtual void AfterPage(ScanState& state, const WorkaroundStep& step);
    // The transfer's result as the loop takes it.
    virtual int RetryTransfer(ScanState& state, int result, const TransferCall& call);
    // Scans the first feeder page of a dialog run over the whole scan area
    // and cuts the requested area out of it; a page that cannot be cut is
    // delivered as scanned.
    virtual void CropFirstFeederPage(ScanState& state, const CropCall& call);
    // Run when `source` has been chosen as the default TWAIN source: the
    // threshold default some sources' own settings need, written into the
    // vendor driver's settings file in the settings folder.
    virtual void ThresholdDefault(std::string_view source);

    // The vendor driver's settings file the threshold default goes to.
    static constexpr const char* kVendorSettingsFile = "estwn323.ini";
    static constexpr const char* kThresholdSection = "ImageSetting";
    static constexpr const char* kThresholdKey = "ThreshHold value";
};

// The installed workarounds; without any, the plain behaviour above.
DeviceWorkarounds& CurrentDeviceWorkarounds();
void InstallDeviceWorkarounds(DeviceWorkarounds* workarounds);

}  // namespace scanfront
