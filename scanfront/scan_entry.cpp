#include "scanfront/scan_entry.h"

#include "platform/prompter.h"
#include "scanfront/device_workarounds.h"
#include "scanfront/owner_window.h"
#include "scanfront/page_delivery.h"
#include "scanfront/page_loops.h"
#include "scanfront/scan_mode.h"
#include "scanfront/scan_texts.h"
#include "scanfront/scanner_set.h"
#include "scanfront/twain_source.h"
#include "twainport/twain_port.h"

namespace scanfront {
namespace {

// Test state bits that keep the own dialog from using the source: word 0
// 0x83 and 0x100, word 4 0x1.
constexpr std::uint32_t kUnusableFlags0 = 0x83 | 0x100;
constexpr std::uint32_t kUnusableFlags4 = 0x1;
// TestTwain's results that go on: the saved state, a default state made.
constexpr int kSavedStateRead = 1;
constexpr int kDefaultStateMade = 2;
// The scan area's bottom when the source's area is more than 1.5 times as
// high as it is wide.
constexpr int kTallAreaBottom = 2970;

// Notes the owner's enabled state when an entry begins; on leaving, puts it
// back and brings the owner to the front without the focus.
class OwnerRestore {
public:
    explicit OwnerRestore(void* owner)
        : owner_(owner), enabled_(CurrentOwnerWindow().IsEnabled(owner)) {}
    ~OwnerRestore() {
        CurrentOwnerWindow().SetEnabled(owner_, enabled_);
        CurrentOwnerWindow().RaiseWithoutFocus(owner_);
    }
    OwnerRestore(const OwnerRestore&) = delete;
    OwnerRestore& operator=(const OwnerRestore&) = delete;

private:
    void* owner_;
    bool enabled_;
};

void BeginEntry(ScanState& state, const ScanCall& call) {
    state.parent = call.parent;
    state.owner = call.owner;
    state.mode = call.mode;
}

int NoDriverChosen() {
    platform::Alert(kChooseDriverText, kScanCaption);
    return -1;
}

// Whether the test state lets the own dialog use the source.
bool UsableTestState(int tested, const twainport::TwainTestState& state) {
    if (tested == kDefaultStateMade) return true;
    return tested == kSavedStateRead && (state.flags0 & kUnusableFlags0) == 0 &&
           (state.flags4 & kUnusableFlags4) == 0;
}

// The source's maximum area as the scan area, cut to A4 height when it is
// more than 1.5 times as high as wide; an empty area leaves it unchanged.
void TakeSourceArea(ScanState& state) {
    const twainport::TwainTestState& tested = state.testState;
    TwainPortRect area{tested.areaLeft, tested.areaTop, tested.areaRight, tested.areaBottom};
    const long long width = area.right - area.left;
    const long long height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    if (height * 2 > width * 3) area = {area.left, 0, area.right, kTallAreaBottom};
    state.scanArea = area;
}

int RunTwainEntry(const ScanCall& call, TwainEntry entry) {
    if (entry == TwainEntry::OwnDialog) return ScanWithOwnDialog(call);
    return ScanWithSourceUi(call.owner, call.parent, call.source.c_str(), call.mode,
                            call.colorMask);
}

}  // namespace

int ReadScanner(const ScanCall& call) {
    if (call.owner == nullptr) return -1;
    ScanState& state = CurrentScanState();
    const OwnerRestore restore(call.owner);
    BeginEntry(state, call);
    ScannerSet chosen;
    state.scannerType = ReadScannerSet(ScannerSettings::InSettingsFolder(), chosen);
    ScanSeams& seams = CurrentScanSeams();
    if (state.scannerType == kScannerDirectDrive) {
        if (!seams.LoadDirectDriver({chosen.name, chosen.dllName, chosen.model})) return -1;
        ScanCall direct = call;
        direct.source = chosen.name;
        return seams.ScanWithDirectScanner(state, direct);
    }
    const std::optional<std::string> source = DefaultTwainSource();
    if (!source) return NoDriverChosen();
    state.rememberedSource = *source;
    ScanCall twain = call;
    twain.source = *source;
    return RunTwainEntry(twain, state.scannerType == kScannerOwnDialog ? TwainEntry::OwnDialog
                                                                       : TwainEntry::SourceUi);
}

int ReadTwainScanner(const ScanCall& call, const char* source, TwainEntry entry) {
    if (call.owner == nullptr) return -1;
    ScanState& state = CurrentScanState();
    const OwnerRestore restore(call.owner);
    BeginEntry(state, call);
    if (source != nullptr) state.rememberedSource = CutSourceName(source);
    if (state.rememberedSource.empty()) {
        const std::optional<std::string> fallback = DefaultTwainSource();
        if (!fallback) return NoDriverChosen();
        state.rememberedSource = *fallback;
    }
    ScanCall twain = call;
    twain.source = state.rememberedSource;
    return RunTwainEntry(twain, entry);
}

int ScanWithOwnDialog(const ScanCall& call) {
    ScanState& state = CurrentScanState();
    if (state.pageLimit == 0) {
        ShowPageLimitMessage();
        return EndScanRun(state, ScanEnd::Cancelled);
    }
    state.sourceName = CutSourceName(call.source);
    CurrentDeviceWorkarounds().BeforeScan(
        state, {.kind = WorkaroundKind::Prescan, .feeder = state.feederChoice});
    if (!NormalizeMode(state, call.mode)) return EndScanRun(state, ScanEnd::Error);
    if (state.sourceName.empty()) {
        const std::optional<std::string> source = DefaultTwainSource();
        if (!source) return EndScanRun(state, ScanEnd::Error);
        state.sourceName = *source;
    }
    state.scanArea = kDefaultScanArea;
    const int tested = TestTwain(nullptr, state.sourceName.c_str(), &state.testState, 2);
    if (!UsableTestState(tested, state.testState)) {
        return ScanWithOwnDialogFallBack(call.owner, call.parent, call.colorMask);
    }
    TakeSourceArea(state);
    ReadIniForTestStatNoudo(state.testState.sourceName, &state.testState);
    if (state.mode == -100 || state.mode == -200) {
        return EndDialogRun(state, ScanWithSavedConditions(call.owner, call.parent));
    }
    const bool ownerEnabled = CurrentOwnerWindow().IsEnabled(call.owner);
    const int result = CurrentScanSeams().RunMainDialog(state, call);
    if (!ownerEnabled) CurrentOwnerWindow().SetEnabled(call.owner, false);
    return result;
}

}  // namespace scanfront
