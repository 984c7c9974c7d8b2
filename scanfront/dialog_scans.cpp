/*
 * Runs the scans started from the scanner dialog on a source that OpenDialogSource has opened and
 * tested. A prescan reads one image over the whole scan area and derives the grey and
 * black-and-white previews from it. The dialog and interval scans set the panel's conditions once,
 * then loop over ReadDialogPage, handing each page off and counting state.pagesToScan down. Their
 * AfterScan result tells the dialog whether to stay open. Each scan disables the controls at its
 * start and must enable them again on every way out.
 */
#include "scanfront/dialog_scans.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/global_block.h"
#include "scanfront/device_workarounds.h"
#include "scanfront/page_delivery.h"
#include "scanfront/page_loops.h"
#include "scanfront/scan_seams.h"
#include "twainport/read_result.h"
#include "twainport/twain_port.h"

namespace scanfront {
namespace {

constexpr int kReadMorePages = static_cast<int>(twainport::ReadResult::MorePages);
constexpr int kReadLastPage = static_cast<int>(twainport::ReadResult::LastPage);
// The stored mode of the scans that end with the source's last page.
constexpr int kModeImmediate = -100;
// TestTwain: a fresh test (mode 3), and its result that merges and the one
// that fails.
constexpr int kFreshTest = 3;
constexpr int kTestRead = 1;
constexpr int kTestFailed = -1;

constexpr const char* kStartDelayLabel = "ｽｷｬﾝ開始まで　残り秒数：";
constexpr const char* kIntervalPagesLabel = "間欠ｽｷｬﾝ　残りページ数：";

// A range of zeros throughout counts as one the state does not have.
bool IsZero(const twainport::TwainRange& range) {
    return range.maximum == 0 && range.minimum == 0 && range.step == 0;
}

// A range the state has none of is taken from the fresh test.
void TakeMissingRange(twainport::TwainRange& range, const twainport::TwainRange& fresh) {
    if (IsZero(range)) range = fresh;
}

bool IsScanned(int result) {
    return result == kReadLastPage || result == kReadMorePages;
}

// The conditions of a dialog scan kind from the panel.
Conditions PanelConditionsOf(const ScanState& state, ScanKind kind, const PanelConditions& panel) {
    Conditions conditions;
    conditions.kind = kind;
    conditions.choice = panel.choice;
    conditions.pair = CurrentPair(state.testState, PairIndex(panel.choice));
    conditions.resolution = panel.resolution;
    // The panel's area is in preview coordinates, so it is scaled from the preview rectangle to
    // the scan area before the source sees it.
    conditions.area = ScaledArea(state.scanArea, panel.area, panel.preview);
    // An interval scan does not ask for the feeder, whatever the panel says, because it takes one
    // page per interval.
    conditions.feeder = kind == ScanKind::Dialog && panel.feeder;
    return conditions;
}

// Sets the conditions of a scan kind on the open source; the feeder state
// in force.
int ApplyPanel(const ScanState& state, ScanKind kind, const PanelConditions& panel) {
    const Conditions conditions = PanelConditionsOf(state, kind, panel);
    const int feeder = ApplyConditions(ConditionCalls(state.testState, conditions));
    // The second layout follows all the other conditions and uses the same area as the first.
    if (HandlingOf(state.sourceName) == Handling::LayoutTwice)
        SetTwainLayout(conditions.area.left, conditions.area.top, conditions.area.right,
                       conditions.area.bottom);
    return feeder;
}

// What the workaround steps after each page of a dialog scan are told: the
// conditions set for the scan and the feeder in force.
WorkaroundStep DialogStep(const ScanState& state, ScanKind kind, const PanelConditions& panel,
                          int feederInForce) {
    // Built from the same function as in ApplyPanel, so a source reopened between pages gets the
    // area, resolution and tones the scan began with.
    const Conditions c = PanelConditionsOf(state, kind, panel);
    return {
        .kind = kind == ScanKind::Dialog ? WorkaroundKind::DialogScan : WorkaroundKind::Interval,
        .feeder = feederInForce,
        .area = c.area,
        .dpi = c.resolution,
        .pixelType = PixelTypeInUse(state.testState, kind, RequestedPixelType(c.choice)),
        .scanType = c.choice.type,
        .density = c.pair.density,
        .contrast = c.pair.contrast};
}

// One transfer of a dialog scan with the workaround steps around it; the
// result as the loop takes it, the page (if any) in `page`.
int ReadDialogPage(ScanState& state, DialogScanHost& host, const WorkaroundStep& step,
                   unsigned flags, void*& page) {
    // The order matters: the layout is widened before the transfer, the retry settles the result
    // before the crop step looks at it, and the source is reopened only after the page is
    // complete.
    DeviceWorkarounds& workarounds = CurrentDeviceWorkarounds();
    host.EnableControls(false);
    page = nullptr;
    const bool crops = step.kind == WorkaroundKind::DialogScan;
    // Holds the address of the caller's page pointer, so a crop that replaces the block also
    // replaces the page the loop goes on to deliver.
    CropCall crop{
        .feederInUse = step.feeder > 0, .requested = step.area, .page = &page, .flags = flags};
    if (crops) workarounds.CropFirstFeederPage(state, crop);
    int result = ReadTwain(state.parent, &page, flags);
    result = workarounds.RetryTransfer(state, result, {state.parent, &page, flags});
    if (crops) {
        crop.phase = 1;
        crop.result = result;
        workarounds.CropFirstFeederPage(state, crop);
    }
    workarounds.AfterPage(state, step);
    // Prepares the source for the next transfer, and runs even if this one failed or was the last.
    // A source has one handling, so at most one of these two steps reopens it.
    workarounds.BeforeScan(state, step);
    return result;
}

PageHandOff DialogHandOff(const PanelConditions& panel) {
    return {HandOffKind::Conditions, panel.resolution, panel.density, panel.choice.type};
}

void BeforeDialogScan(ScanState& state) {
    // The Prescan kind keeps a reopened source free of conditions, since each caller sets its own
    // straight afterwards. The feeder is still the user's choice here, as none is in force yet.
    CurrentDeviceWorkarounds().BeforeScan(
        state, {.kind = WorkaroundKind::Prescan, .feeder = state.feederChoice});
}

// The grey (or 1-bit) image of a prescan made into the black-and-white
// preview.
void DeriveFromGrey(const ScanState& state, PreviewImages& previews, int dpi, int threshold) {
    void* grey = previews.Get(PreviewImages::Grey);
    // The source may deliver one bit although grey was set. Such an image is already black and
    // white, so it changes slot without a conversion.
    if (PageBitCount(grey) == 1) {
        previews.Set(PreviewImages::BlackAndWhite, grey);
        previews.Set(PreviewImages::Grey, nullptr);
        return;
    }
    ReapplyDensity(state, previews, dpi, threshold);
}

// The grey and black-and-white previews of a colour prescan; a conversion
// that fails leaves its preview empty.
// The conversions write into a block they are given, so each gets none; a
// colour image that is grey already is the grey preview itself.
void DeriveFromColour(PreviewImages& previews, int dpi) {
    // Colour is turned into grey and grey into black and white, so a failed first step leaves both
    // derived previews empty.
    void* colour = previews.Get(PreviewImages::Colour);
    void* grey = nullptr;
    if (ChangeColorToGray(&grey, colour, dpi, 0) == 0) {
        GlobalBlockFree(grey);
        grey = nullptr;
    } else if (grey == nullptr) {
        // From here the colour and grey slots hold the same block.
        grey = colour;
    }
    previews.Set(PreviewImages::Grey, grey);
    void* black = nullptr;
    if (grey == nullptr || ChangeGrayToBlack(&black, grey, dpi, 0, 0) == 0) {
        // A failed conversion may leave a partial block, which is freed, but not if it is the grey
        // preview itself.
        GlobalBlockFree(black == grey ? nullptr : black);
        black = nullptr;
    }
    previews.Set(PreviewImages::BlackAndWhite, black);
}

PreviewImages::Kind KindOfPixelType(int pixelType) {
    if (pixelType == kPixelRgb) return PreviewImages::Colour;
    if (pixelType == kPixelGrey) return PreviewImages::Grey;
    // Pixel types other than colour and grey land here.
    return PreviewImages::BlackAndWhite;
}

// Counts the start delay down, showing the whole seconds left whenever they
// change, with the interface kept live until the next change.
void WaitStartDelay(DialogScanHost& host, int seconds) {
    using Clock = std::chrono::steady_clock;
    // A steady clock keeps the delay right if the system time is changed meanwhile. With zero or
    // negative seconds the loop does not run at all.
    const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
    std::int64_t shown = -1;
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
        // Rounded up so that at least 1 ms is left while the end is not reached; truncation could
        // give a wait of 0.
        const std::int64_t left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
        const std::int64_t secondsLeft = (left + 999) / 1000;
        if (secondsLeft != shown) host.SetStatusText(StartDelayText(static_cast<int>(secondsLeft)));
        shown = secondsLeft;
        // Sleeps up to the next change of the text. With 2300 ms left the text shows 3 and the
        // wait is 300 ms; at 2000 ms it shows 2 and the wait is 1000 ms.
        host.Wait(static_cast<int>(left - (secondsLeft - 1) * 1000));
    }
}

}  // namespace

bool OpenDialogSource(ScanState& state, void* window, bool alreadyOpen) {
    // Opening is skipped for a source that is already open, but the test below runs in both cases.
    if (!alreadyOpen && OpenTwain(window, state.sourceName.c_str()) <= 0) return false;
    twainport::TwainTestState fresh{};
    const int tested = TestTwain(window, state.sourceName.c_str(), &fresh, kFreshTest);
    if (tested == kTestFailed) {
        // A failed test closes the source even if it was open before the call, so after false the
        // caller must not go on using it.
        CloseTwain();
        return false;
    }
    if (tested == kTestRead) {
        // Only a test that read something is merged. Any result other than this and the failed one
        // leaves the state as it was and still returns true.
        MergeFreshTest(state, fresh);
        TakeMissingRange(state.testState.brightness, fresh.brightness);
        TakeMissingRange(state.testState.contrast, fresh.contrast);
        TakeMissingRange(state.testState.threshold, fresh.threshold);
    }
    return true;
}

int RunPrescan(ScanState& state, PreviewImages& previews, const PanelConditions& panel,
               DialogScanHost& host) {
    BeforeDialogScan(state);
    host.EnableControls(false);
    const twainport::TwainTestState& test = state.testState;
    const int dpi = PrescanResolution(test);
    const Conditions conditions{.kind = ScanKind::Prescan,
                                .choice = panel.choice,
                                .pair = CurrentPair(test, kPresetAuto),
                                .resolution = dpi,
                                .area = state.scanArea};
    ApplyConditions(ConditionCalls(test, conditions));
    // The type the source will really use can differ from the requested one, and it decides both
    // the preview slot and the conversions below.
    const int pixelType = PixelTypeInUse(test, ScanKind::Prescan, RequestedPixelType(panel.choice));
    const unsigned flags = TransferFlags(test, ScanKind::Prescan, state.optionFlags, true);
    void* image = nullptr;
    int result = ReadTwain(host.PreviewWindow(), &image, flags);
    result = CurrentDeviceWorkarounds().RetryTransfer(state, result,
                                                      {host.PreviewWindow(), &image, flags});
    if (IsDeliverablePage(result, image)) {
        // The old previews are dropped only once a new image has arrived, so a cancelled prescan
        // leaves them in place.
        previews.Clear();
        previews.Set(KindOfPixelType(pixelType), image);
    }
    const WorkaroundStep step{.kind = WorkaroundKind::Prescan, .feeder = state.feederChoice};
    CurrentDeviceWorkarounds().AfterPage(state, step);
    CurrentDeviceWorkarounds().BeforeScan(state, step);
    if (IsScanned(result) && image != nullptr) {
        if (pixelType == kPixelRgb) {
            DeriveFromColour(previews, dpi);
        } else if (pixelType == kPixelGrey) {
            // The panel's density acts as the threshold only if black and white is chosen;
            // otherwise it belongs to another scan type and 0 is passed.
            const int threshold = panel.choice.type == kPanelBlackAndWhite ? panel.density : 0;
            DeriveFromGrey(state, previews, dpi, threshold);
        }
    }
    // A prescan wants one image, so pages still waiting in the source are given up.
    if (result == kReadMorePages) AbortTwain(0);
    host.EnableControls(true);
    // The resolution is returned even if no image came. ReapplyDensity needs it later as the
    // resolution of the grey preview.
    return dpi;
}

AfterScan RunDialogScan(ScanState& state, const PanelConditions& panel, DialogScanHost& host) {
    BeforeDialogScan(state);
    host.EnableControls(false);
    const int feederInForce = ApplyPanel(state, ScanKind::Dialog, panel);
    // The feeder can be asked for and still not be in force, so it is checked for paper only when
    // both hold. An empty one ends the scan before any transfer.
    if (panel.feeder && feederInForce > 0 && FeederEmpty()) {
        ShowFeederEmptyMessage();
        host.EnableControls(true);
        return AfterScan::StayOpen;
    }
    const bool feederInUse = panel.feeder && feederInForce > 0;
    const WorkaroundStep step = DialogStep(state, ScanKind::Dialog, panel, feederInForce);
    const unsigned flags = TransferFlags(state.testState, ScanKind::Dialog, state.optionFlags,
                                         state.parent != nullptr);
    while (true) {
        if (PageLimitReached(state)) break;
        void* page = nullptr;
        const int result = ReadDialogPage(state, host, step, flags, page);
        if (!IsDeliverablePage(result, page)) {
            // A cancelled or failed transfer ends the run without being counted.
            host.BringToTop();
            break;
        }
        // A count that starts at 0 or below turns negative and does not reach 0, so such a run is
        // ended by the source and not by the count.
        --state.pagesToScan;
        HandOffPage(state, page, DialogHandOff(panel));
        // In this mode the source's last page ends the run, and nothing waits that would have to
        // be aborted.
        if (state.mode == kModeImmediate && result == kReadLastPage) break;
        // Goes on only if the count allows it, the source has another page and the feeder supplies
        // it. With a count of 2, the first page leaves 1 and continues; the second leaves 0 and
        // ends the run.
        if (state.pagesToScan != 0 && result == kReadMorePages && feederInUse) {
            host.RepaintOwner();
            continue;
        }
        // Ends the pending transfer if the count was reached or if the source offers more pages
        // without the feeder.
        if (state.pagesToScan == 0 || result == kReadMorePages) AbortTwain(0);
        break;
    }
    host.EnableControls(true);
    // The dialog closes if the wanted pages are complete or the mode is immediate, even after a
    // cancelled transfer; otherwise the user can scan again.
    return state.pagesToScan != 0 && state.mode != kModeImmediate ? AfterScan::StayOpen
                                                                  : AfterScan::EndDialog;
}

AfterScan RunIntervalScan(ScanState& state, const PanelConditions& panel, DialogScanHost& host) {
    BeforeDialogScan(state);
    int pages = panel.pages;
    host.EnableControls(false);
    const int feederInForce = ApplyPanel(state, ScanKind::Interval, panel);
    const WorkaroundStep step = DialogStep(state, ScanKind::Interval, panel, feederInForce);
    // A positive count in the state caps the panel's number: 10 pages on the panel with 4 still
    // wanted gives 4.
    if (state.pagesToScan > 0 && state.pagesToScan < pages) pages = state.pagesToScan;
    WaitStartDelay(host, panel.startDelaySeconds);
    host.SetStatusText(IntervalPagesText(pages));
    const unsigned flags = TransferFlags(state.testState, ScanKind::Interval, state.optionFlags,
                                         state.parent != nullptr);
    while (pages > 0) {
        if (PageLimitReached(state)) break;
        void* page = nullptr;
        const int result = ReadDialogPage(state, host, step, flags, page);
        if (!IsDeliverablePage(result, page)) {
            host.BringToTop();
            break;
        }
        HandOffPage(state, page, DialogHandOff(panel));
        // A count of 0 stops after this page, a positive one is decremented and stops on reaching
        // 0, and a negative one is left alone and sets no limit. The sign is tested first so that
        // a negative count is not decremented.
        if (state.pagesToScan == 0 || (state.pagesToScan > 0 && --state.pagesToScan == 0)) break;
        host.SetStatusText(IntervalPagesText(pages - 1));
        // Each interval takes a single page, so others the source has ready are dropped before the
        // wait.
        if (result == kReadMorePages) AbortTwain(0);
        // No countdown follows the last page. A countdown that returns 2 ends the run, with the
        // pages so far already delivered.
        if (pages > 1 && host.RunIntervalCountdown(pages - 1, panel.intervalSeconds) == 2) break;
        host.RepaintOwner();
        --pages;
    }
    host.EnableControls(true);
    host.SetStatusText("");
    return state.pagesToScan != 0 ? AfterScan::StayOpen : AfterScan::EndDialog;
}

// Makes the black-and-white preview anew from the grey one, which stays as it is, so another
// density can be tried without a new prescan.
bool ReapplyDensity(const ScanState& state, PreviewImages& previews, int prescanDpi, int density) {
    void* grey = previews.Get(PreviewImages::Grey);
    void* black = nullptr;
    if (grey == nullptr || SendPageBinarized(state, &black, grey, prescanDpi, density, 0) == 0) {
        GlobalBlockFree(black == grey ? nullptr : black);
        // Emptied so that an image made with an earlier density is not taken for the current one.
        previews.Set(PreviewImages::BlackAndWhite, nullptr);
        return false;
    }
    previews.Set(PreviewImages::BlackAndWhite, black);
    return true;
}

std::optional<PreviewRect> AutomaticArea(void* blackAndWhite, const PreviewRect& client) {
    // The first 12 bytes of the bitmap header must exist: the width is read at offset 4 and the
    // height at offset 8.
    if (GlobalBlockSize(blackAndWhite) < 12) return std::nullopt;
    std::int32_t size[2] = {};
    std::memcpy(size, static_cast<const std::uint8_t*>(GlobalBlockData(blackAndWhite)) + 4,
                sizeof size);
    const std::int64_t width = size[0];
    // A bitmap stored from the top down has a negative height. Widening first keeps the absolute
    // value of the smallest 32-bit number from overflowing.
    const std::int64_t height = std::abs(static_cast<std::int64_t>(size[1]));
    TwainPortRect edge{};
    if (width <= 0 || height <= 0 || MakeImageEdge(blackAndWhite, &edge) == 0) return std::nullopt;
    // MakeImageEdge counts rows from the top of the image, as the preview
    // shows it.
    const auto scaleX = [&](std::int64_t x) {
        // With an image 1000 wide and a client width of 500, column 300 gives 150 plus the
        // client's left edge. Clamping keeps an edge outside the image within the client area.
        return static_cast<int>(
                   std::clamp<std::int64_t>(x * client.width() / width, 0, client.width())) +
               client.left;
    };
    const auto scaleY = [&](std::int64_t y) {
        return static_cast<int>(
                   std::clamp<std::int64_t>(y * client.height() / height, 0, client.height())) +
               client.top;
    };
    // The edges may come in either order, so each pair is sorted before it fills the rectangle.
    PreviewRect rect{
        scaleX(std::min(edge.left, edge.right)), scaleX(std::max(edge.left, edge.right)),
        scaleY(std::min(edge.top, edge.bottom)), scaleY(std::max(edge.top, edge.bottom))};
    return rect;
}

// The height stands for the longer side of the scan area, whichever that is. A 1700 by 2200 area
// at height 440 gives width 340, and so does 2200 by 1700.
int PreviewWidth(int height, const TwainPortRect& scanArea) {
    const std::int64_t width = std::abs(static_cast<std::int64_t>(scanArea.right) - scanArea.left);
    const std::int64_t tall = std::abs(static_cast<std::int64_t>(scanArea.bottom) - scanArea.top);
    const std::int64_t longer = std::max(width, tall);
    // An area without extent would divide by zero, so the preview becomes square.
    if (longer == 0) return height;
    return static_cast<int>(height * std::min(width, tall) / longer);
}

std::string StartDelayText(int secondsLeft) {
    return std::string(kStartDelayLabel) + " " + std::to_string(secondsLeft);
}

std::string IntervalPagesText(int pagesLeft) {
    return std::string(kIntervalPagesLabel) + " " + std::to_string(pagesLeft);
}

}  // namespace scanfront
