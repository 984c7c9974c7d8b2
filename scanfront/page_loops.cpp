#include "scanfront/page_loops.h"

#include <cstring>
#include <optional>

#include "platform/global_block.h"
#include "scanfront/device_workarounds.h"
#include "scanfront/owner_window.h"
#include "scanfront/page_delivery.h"
#include "scanfront/scan_conditions.h"
#include "scanfront/scan_mode.h"
#include "scanfront/scan_state.h"
#include "scanfront/scanner_settings.h"
#include "twainport/read_result.h"

namespace scanfront {
namespace {

// Transfer results as the loops take them (those of ReadTwain).
constexpr int kReadFailed = static_cast<int>(twainport::ReadResult::Failed);
constexpr int kReadLastPage = static_cast<int>(twainport::ReadResult::LastPage);
constexpr int kReadMorePages = static_cast<int>(twainport::ReadResult::MorePages);
constexpr int kReadCancelled = static_cast<int>(twainport::ReadResult::Cancelled);
constexpr int kReadCloseRequested = static_cast<int>(twainport::ReadResult::CloseRequested);
constexpr int kReadCancelledBeforeData =
    static_cast<int>(twainport::ReadResult::CancelledBeforeData);

// The stored mode of the immediate scans that end when the source has no
// more pages.
constexpr int kModeImmediate = -100;

// How a run ended, from the last transfer result: done after pages or a
// close request, cancelled, or failed.
ScanEnd EndOf(int result) {
    if (result > 0 || result == kReadCloseRequested) return ScanEnd::Done;
    if (result == kReadCancelled) return ScanEnd::Cancelled;
    return ScanEnd::Error;
}

int Complement(int colorMask) {
    return ~colorMask;
}

// Opens the state's source for the owner and refuses the colour types the
// caller does not take; whether it opened.
bool OpenSource(const ScanState& state, int colorMask) {
    if (OpenTwain(state.owner, state.sourceName.c_str()) <= 0) return false;
    SetBanColorType(Complement(colorMask));
    return true;
}

// One transfer with the owner disabled; the page block, if any, goes to
// `page`.
int Transfer(ScanState& state, void** page, unsigned flags) {
    CurrentOwnerWindow().SetEnabled(state.owner, false);
    *page = nullptr;
    return ReadTwain(state.parent, page, flags);
}

// Whether a loop of the source's user interface has read what it was asked
// for: an immediate run the source's last page, a counted run its pages.
bool ReadEnough(const ScanState& state, int counter, int result) {
    if (state.mode == kModeImmediate && result == kReadLastPage) return true;
    return state.pagesToScan >= 1 && counter >= state.pagesToScan;
}

// The loops that let the source show its own user interface: the source's
// own and the own-dialog fall-back.
struct SourceUiLoop {
    WorkaroundKind kind;
    int colorMask;
    unsigned flags;
};

// Reads pages until the source has no more, the pages asked for were read,
// or a transfer or a re-open fails; the last transfer result, or the result
// the failure stands for. The source is open on entry and may be closed on
// return.
int ReadSourceUiPages(ScanState& state, const SourceUiLoop& loop) {
    DeviceWorkarounds& workarounds = CurrentDeviceWorkarounds();
    int result = kReadLastPage;
    for (int counter = 1; state.pagesToScan != 0; ++counter) {
        if (PageLimitReached(state)) return kReadCancelled;
        if (loop.kind == WorkaroundKind::SourceUi &&
            HandlingOf(state.sourceName) == Handling::ReopenBeforePage) {
            CloseTwain();
            if (!OpenSource(state, loop.colorMask)) return kReadFailed;
        }
        void* page = nullptr;
        result = Transfer(state, &page, loop.flags);
        if (result == kReadCancelledBeforeData) result = kReadCancelled;
        const WorkaroundStep step{
            .kind = loop.kind, .colorMask = loop.colorMask, .feeder = state.feederChoice};
        workarounds.AfterPage(state, step);
        if (loop.kind == WorkaroundKind::FallBack) workarounds.BeforeScan(state, step);
        if (!IsDeliverablePage(result, page)) break;
        HandOffPage(state, page, PageHandOff{HandOffKind::SourceUi});
        if (ReadEnough(state, counter, result)) break;
    }
    return result;
}

// Opens the source, reads its pages, closes it and ends the run with its
// one end code.
int RunSourceUiLoop(ScanState& state, const SourceUiLoop& loop) {
    int result = kReadFailed;
    if (OpenSource(state, loop.colorMask)) result = ReadSourceUiPages(state, loop);
    CloseTwain();
    return EndScanRun(state, EndOf(result));
}

// One page of the source that is opened for it: the transfer result, or
// the result a failed open or the page limit stands for.
int ReadPageOpenedForIt(ScanState& state, int colorMask, unsigned flags, void** page) {
    *page = nullptr;
    if (!OpenSource(state, colorMask)) return kReadFailed;
    if (PageLimitReached(state)) {
        CloseTwain();
        return kReadCancelled;
    }
    const int result = Transfer(state, page, flags);
    CloseTwain();
    return result;
}

// The conditions the panel saved for the immediate scan.
struct SavedConditions {
    std::optional<int> dpi;
    int feeder = 0;
    int density = 0;
    int preset = kPresetAuto;
    int scanType = kPanelBlackAndWhite;
    std::optional<PreviewRect> rect;
    std::optional<PreviewRect> fullRect;
};

SavedConditions ReadSavedConditions(const ScanState& state) {
    const ScannerSettings settings = ScannerSettings::InSettingsFolder();
    SavedConditions saved;
    saved.dpi = settings.ReadInt(kCtlPanelSection, kScanDpiKey);
    saved.feeder = state.feederChoice == kFeederAsPanel
                       ? settings.ReadInt(kCtlPanelSection, kAdfKey, 0)
                       : state.feederChoice;
    saved.density = settings.ReadInt(kCtlPanelSection, kNoudoKey, 0);
    saved.preset = settings.ReadInt(kCtlPanelSection, kNoudoIndexKey, kPresetAuto);
    saved.scanType = settings.ReadInt(kCtlPanelSection, kScanTypeIndexKey, kPanelBlackAndWhite);
    saved.rect = settings.ReadRect(kPreviewSection, kRectKey);
    saved.fullRect = settings.ReadRect(kPreviewSection, kFullRectKey);
    return saved;
}

// What the immediate scan set on the source and hands on to its pages.
struct ImmediateScan {
    Conditions conditions;
    int pixelType = 0;
    int feederInForce = 0;
    unsigned flags = 0;
};

ImmediateScan ImmediateConditions(ScanState& state, const SavedConditions& saved) {
    const twainport::TwainTestState& test = state.testState;
    ImmediateScan scan;
    Conditions& conditions = scan.conditions;
    conditions.choice = ImmediateChoice(saved.preset, saved.scanType, state.scanType);
    const bool pairsRead = ReadIniForTestStatNoudo(test.sourceName, &state.testState) > 0;
    conditions.pair =
        pairsRead ? CurrentPair(test, PairIndex(conditions.choice)) : DensityPair{saved.density, 0};
    conditions.resolution = ImmediateResolution(saved.dpi, test, state.scanType);
    conditions.area = ScaledArea(state.scanArea, saved.rect, saved.fullRect);
    conditions.feeder = saved.feeder > 0;
    scan.pixelType =
        PixelTypeInUse(test, ScanKind::Immediate, RequestedPixelType(conditions.choice));
    scan.flags =
        TransferFlags(test, ScanKind::Immediate, state.optionFlags, state.parent != nullptr);
    return scan;
}

WorkaroundStep ImmediateStep(const ImmediateScan& scan) {
    const Conditions& c = scan.conditions;
    return {.kind = WorkaroundKind::Immediate,
            .feeder = scan.feederInForce,
            .area = c.area,
            .dpi = c.resolution,
            .pixelType = scan.pixelType,
            .scanType = c.choice.type,
            .density = c.pair.density,
            .contrast = c.pair.contrast};
}

// Reads pages with the conditions set; the last transfer result, or the
// result the page limit stands for.
int ReadImmediatePages(ScanState& state, const ImmediateScan& scan) {
    DeviceWorkarounds& workarounds = CurrentDeviceWorkarounds();
    const WorkaroundStep step = ImmediateStep(scan);
    const PageHandOff handOff{HandOffKind::Conditions, scan.conditions.resolution,
                              scan.conditions.pair.density, scan.conditions.choice.type};
    while (true) {
        if (PageLimitReached(state)) return kReadCancelled;
        void* page = nullptr;
        int result = Transfer(state, &page, scan.flags);
        result = workarounds.RetryTransfer(state, result, {state.parent, &page, scan.flags});
        workarounds.AfterPage(state, step);
        workarounds.BeforeScan(state, step);
        if (!IsDeliverablePage(result, page)) return result;
        --state.pagesToScan;
        HandOffPage(state, page, handOff);
        if (result == kReadLastPage) return result;
        if (scan.feederInForce <= 0 || state.pagesToScan == 0) {
            AbortTwain(0);
            return result;
        }
    }
}

int ImmediateResultOf(int result) {
    switch (EndOf(result)) {
        case ScanEnd::Done:
            return kImmediateDone;
        case ScanEnd::Cancelled:
            return kImmediateCancelled;
        case ScanEnd::Error:
            break;
    }
    return kImmediateError;
}

// Sets the saved conditions on the open source and reads its pages; the
// last transfer result, or nothing when the feeder holds no paper.
std::optional<int> ScanOpenSourceWithSavedConditions(ScanState& state) {
    const SavedConditions saved = ReadSavedConditions(state);
    twainport::TwainTestState fresh{};
    if (TestTwain(state.owner, state.sourceName.c_str(), &fresh, 3) == 1)
        MergeFreshTest(state, fresh);
    ImmediateScan scan = ImmediateConditions(state, saved);
    scan.feederInForce = ApplyConditions(ConditionCalls(state.testState, scan.conditions));
    if (scan.conditions.feeder && scan.feederInForce > 0 && FeederEmpty()) return std::nullopt;
    return ReadImmediatePages(state, scan);
}

// The low-byte bits of flag word 4 that a fresh test keeps from the state.
constexpr std::uint32_t kKeptLowFlags4 = 0x1 | 0x40 | 0x80;
// Flag word 4: the maximum area found by a fresh test is not taken.
constexpr std::uint32_t kKeepScanArea = 0x800;

bool IsEmpty(const twainport::TwainTestState& state) {
    return state.areaRight <= state.areaLeft || state.areaBottom <= state.areaTop;
}

}  // namespace

bool IsDeliverablePage(int result, void*& page) {
    if (page != nullptr && (result == kReadLastPage || result == kReadMorePages)) return true;
    GlobalBlockFree(page);
    page = nullptr;
    return false;
}

void MergeFreshTest(ScanState& state, const twainport::TwainTestState& fresh) {
    twainport::TwainTestState& test = state.testState;
    test.unsupportedResolutions = fresh.unsupportedResolutions;
    test.unsupportedPixelTypes = fresh.unsupportedPixelTypes;
    test.flags4 = (test.flags4 & (~0xFFu | kKeptLowFlags4)) | fresh.flags4;
    std::memcpy(test.nearestResolutions, fresh.nearestResolutions, sizeof test.nearestResolutions);
    if ((test.flags4 & kKeepScanArea) != 0 || IsEmpty(fresh)) return;
    test.areaLeft = fresh.areaLeft;
    test.areaTop = fresh.areaTop;
    test.areaRight = fresh.areaRight;
    test.areaBottom = fresh.areaBottom;
    state.scanArea = {fresh.areaLeft, fresh.areaTop, fresh.areaRight, fresh.areaBottom};
}

int ScanWithSourceUi(void* owner, void* parent, const char* source, int mode, int colorMask) {
    ScanState& state = CurrentScanState();
    state.owner = owner;
    state.parent = parent;
    if (PageLimitReached(state)) return EndScanRun(state, ScanEnd::Cancelled);
    state.sourceName = CutSourceName(source);
    // The before-scan step of this loop runs as the prescan's (kind 0).
    CurrentDeviceWorkarounds().BeforeScan(
        state, {.kind = WorkaroundKind::Prescan, .colorMask = colorMask});
    if (!NormalizeMode(state, mode)) return EndScanRun(state, ScanEnd::Error);
    state.scanArea = kDefaultScanArea;
    const unsigned flags = SourceUiFlags(state.optionFlags, state.pagesToScan == 1);
    if (HandlingOf(state.sourceName) == Handling::OpenPerPage)
        return ScanPageByPage(owner, parent, colorMask, flags);
    return RunSourceUiLoop(state, {WorkaroundKind::SourceUi, colorMask, flags});
}

int ScanPageByPage(void* owner, void* parent, int colorMask, unsigned flags) {
    ScanState& state = CurrentScanState();
    state.owner = owner;
    state.parent = parent;
    int result = kReadLastPage;
    for (int counter = 1; state.pagesToScan != 0; ++counter) {
        void* page = nullptr;
        result = ReadPageOpenedForIt(state, colorMask, flags, &page);
        if (!IsDeliverablePage(result, page)) break;
        HandOffPage(state, page, PageHandOff{HandOffKind::SourceUi});
        if (ReadEnough(state, counter, result)) break;
    }
    // -10 is not taken as a cancel here: it ends the run as an error.
    return EndScanRun(state, EndOf(result == kReadCancelledBeforeData ? kReadFailed : result));
}

int ScanWithOwnDialogFallBack(void* owner, void* parent, int colorMask) {
    ScanState& state = CurrentScanState();
    state.owner = owner;
    state.parent = parent;
    return RunSourceUiLoop(
        state, {WorkaroundKind::FallBack, colorMask, SourceUiFlags(state.optionFlags, false)});
}

int ScanWithSavedConditions(void* owner, void* parent) {
    ScanState& state = CurrentScanState();
    state.owner = owner;
    state.parent = parent;
    std::optional<int> result = kReadFailed;
    if (OpenTwain(owner, state.sourceName.c_str()) > 0)
        result = ScanOpenSourceWithSavedConditions(state);
    CloseTwain();
    if (!result) ShowFeederEmptyMessage();
    return ImmediateResultOf(result.value_or(kReadFailed));
}

}  // namespace scanfront
