// The scans the main scanner dialog runs for the buttons of its conditions
// panel: the prescan into the three preview images, the scan loop, the
// interval scan with its start delay, the density applied again to the
// preview, and the automatic area. They work on the library's scan state and
// reach the dialog only through DialogScanHost, so they run headless.
#pragma once

#include <optional>
#include <string>

#include "scanfront/preview_images.h"
#include "scanfront/scan_conditions.h"
#include "scanfront/scan_state.h"
#include "scanfront/scanner_settings.h"

namespace scanfront {

// The conditions panel's values when a command starts.
struct PanelConditions {
    PanelChoice choice;               // scan type and density selection
    int resolution = 400;             // dpi of the resolution list
    int density = 0;                  // the current density value (-128 to 128)
    bool feeder = false;              // "ADF取込"
    int pages = 50;                   // "ｽｷｬﾝ枚数"
    int intervalSeconds = 5;          // "間隔秒数"
    int startDelaySeconds = 5;        // "ｽｷｬﾅ起動遅延秒数"
    std::optional<PreviewRect> area;  // the tracker's rectangle, preview pixels
    PreviewRect preview;              // the preview's client rectangle
};

// What the scans need of the dialog that runs them.
class DialogScanHost {
public:
    virtual ~DialogScanHost() = default;
    // Disables the dialog's controls and the owner window, or enables the
    // controls again.
    virtual void EnableControls(bool enabled) = 0;
    // The window a prescan draws its strips into.
    virtual void* PreviewWindow() = 0;
    // The status text under the preview.
    virtual void SetStatusText(const std::string& text) = 0;
    // Keeps the interface live for that long.
    virtual void Wait(int milliseconds) = 0;
    // The countdown between interval pages: 1 when it ran out, 2 when it was
    // cancelled.
    virtual int RunIntervalCountdown(int pages, int seconds) = 0;
    virtual void BringToTop() = 0;
    virtual void RepaintOwner() = 0;
};

// Whether the dialog ends after a scan (as "終了" does) or stays open.
enum class AfterScan { StayOpen, EndDialog };

// Opens (unless `alreadyOpen`) and tests the state's source for the dialog
// window and merges what the test found; false when the source cannot be
// opened or its test fails (the source is closed again).
bool OpenDialogSource(ScanState& state, void* window, bool alreadyOpen);

// Prescans into the previews (colour, grey and black and white derived from
// what was scanned); the resolution the prescan used.
int RunPrescan(ScanState& state, PreviewImages& previews, const PanelConditions& panel,
               DialogScanHost& host);

// Scans pages and hands them to the owner until the source or the pages to
// scan run out.
AfterScan RunDialogScan(ScanState& state, const PanelConditions& panel, DialogScanHost& host);

// After the start delay, scans the panel's pages one at a time with the
// countdown between them.
AfterScan RunIntervalScan(ScanState& state, const PanelConditions& panel, DialogScanHost& host);

// Binarises the grey preview again with the density; false when that fails
// (the black-and-white preview is then empty).
bool ReapplyDensity(const ScanState& state, PreviewImages& previews, int prescanDpi, int density);

// The document rectangle MakeImageEdge finds in the black-and-white preview,
// scaled into the preview's client rectangle and clipped to it; nothing
// when none is found.
std::optional<PreviewRect> AutomaticArea(void* blackAndWhite, const PreviewRect& client);

// The preview's width for its height: never wider than tall, in the ratio of
// the scan area's shorter side to its longer.
int PreviewWidth(int height, const TwainPortRect& scanArea);

// The status texts of the interval scan.
std::string StartDelayText(int secondsLeft);
std::string IntervalPagesText(int pagesLeft);

}  // namespace scanfront
