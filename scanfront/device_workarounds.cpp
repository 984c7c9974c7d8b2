/*
 * Runs the extra steps that particular sources need around a scan or a page. HandlingOf maps the
 * product name to one handling, and each hook returns early, or leaves out its special step,
 * unless the source has the handling it serves. The reopening hooks close the source, open it
 * again and pass what the step holds to Reapply, since the loop's conditions have to be set anew.
 * LayoutTwice has no hook here: the dialog scans ask HandlingOf for it themselves. The hooks are
 * reached through CurrentDeviceWorkarounds, which prefers an installed object to the plain one.
 */
#include "scanfront/device_workarounds.h"

#include <optional>
#include <vector>

#include "platform/global_block.h"
#include "platform/private_profile.h"
#include "platform/standard_folders.h"
#include "scanfront/owner_window.h"
#include "scanfront/page_crop.h"
#include "scanfront/scan_conditions.h"
#include "twainport/read_result.h"
#include "twainport/twain_port.h"

namespace scanfront {
namespace {

constexpr int kCancelledBeforeData = static_cast<int>(twainport::ReadResult::CancelledBeforeData);
constexpr int kCancelled = static_cast<int>(twainport::ReadResult::Cancelled);

struct NamedHandling {
    std::string_view name;
    bool prefix;  // else the whole name
    Handling handling;
};

// HandlingOf takes the first match. One whole-name entry is also the start of another with a
// different handling, so turning it into a prefix entry would work only while the longer name
// stands before it.
constexpr NamedHandling kHandlings[] = {
    {"Q-Scan V1.1", false, Handling::OpenPerPage},
    {"Lexmark", true, Handling::ReopenBeforePage},
    {"DELL Photo AIO Printer", true, Handling::ReopenBeforePage},
    {"名刺PORTⅡ", false, Handling::ReopenBeforePage},
    {"MultiReader 650U", false, Handling::ReopenAfterPage},
    {"EPSON TWAIN Pro(32-bit)", false, Handling::ReopenBeforeScan},
    {"EPSON TWAIN Pro", false, Handling::LayoutTwice},
    {"EPSON GT-9800", false, Handling::RetryCancel},
    {"EPSON ES-2000", false, Handling::CropFirstFeederPage},
    {"EPSON ES-2200", false, Handling::CropFirstFeederPage},
    {"EPSON GT-9600", false, Handling::CropFirstFeederPage},
    {"EPSON TWAIN 3(32-bit)", false, Handling::ThresholdDefault},
};

// Hands out a reference to the static pointer, so that installing writes the same variable that
// lookup reads. The object is not owned and must outlive its use.
DeviceWorkarounds*& Installed() {
    static DeviceWorkarounds* installed = nullptr;
    return installed;
}

bool Has(std::uint32_t word, std::uint32_t bits) {
    return (word & bits) != 0;
}

ConditionCall Call(Setting setting, int value) {
    return {setting, value, {}};
}

// The tones set again after a reopen: fewer than a scan sets at its start,
// as the scan kind and the pixel type in use allow.
void AddTones(const twainport::TwainTestState& test, const WorkaroundStep& step,
              std::vector<ConditionCall>& calls) {
    const std::uint32_t word4 = test.flags4;
    const auto both = [&](int threshold, int brightness) {
        calls.push_back(Call(Setting::Threshold, threshold));
        calls.push_back(Call(Setting::Brightness, brightness));
    };
    // Grey and colour scans map the density to brightness. A source without a usable brightness
    // gets the upper middles of both ranges instead.
    if (step.scanType != kPanelBlackAndWhite) {
        if (Has(word4, twainport::kNoBrightness) || test.brightness.step == 0)
            both(UpperMiddle(test.threshold), UpperMiddle(test.brightness));
        else
            calls.push_back(Call(Setting::Brightness, mapped(test.brightness, step.density)));
    } else if (step.pixelType == kPixelGrey) {
        // A black-and-white scan read as grey does not use the density: the source gets the lower
        // middles if the flag asks for them, otherwise no tones.
        if (Has(word4, kGreyMiddles)) {
            both(LowerMiddle(test.threshold), LowerMiddle(test.brightness));
            calls.push_back(Call(Setting::Contrast, LowerMiddle(test.contrast)));
        }
        // Leaves before the common contrast step, which would otherwise override the middle
        // contrast or set one where none is wanted.
        return;
    } else if (!Has(word4, twainport::kNoThreshold) && test.threshold.step != 0) {
        // In a one-bit scan the density goes to a single setting: threshold if it has a step, else
        // brightness. With neither, only an immediate scan sends the middles.
        calls.push_back(Call(Setting::Threshold, mapped(test.threshold, step.density)));
    } else if (!Has(word4, twainport::kNoBrightness) && test.brightness.step != 0) {
        calls.push_back(Call(Setting::Brightness, mapped(test.brightness, step.density)));
    } else if (step.kind == WorkaroundKind::Immediate) {
        both(UpperMiddle(test.threshold), UpperMiddle(test.brightness));
    }
    if (!Has(word4, twainport::kNoContrast) && test.contrast.step != 0)
        calls.push_back(Call(Setting::Contrast, mapped(test.contrast, step.contrast)));
}

// What a reopened source is given again, by the kind of loop that reopened
// it.
void Reapply(ScanState& state, const WorkaroundStep& step) {
    // Prescan sends nothing because the dialog scans set their own conditions right after that
    // step. The loops with the source's own dialog only reset the scan area, and the remaining
    // kinds repeat the step's conditions.
    switch (step.kind) {
        case WorkaroundKind::Prescan:
            return;
        case WorkaroundKind::FallBack:
            // The mask names the allowed colour types and the call takes the banned ones, hence
            // the complement: mask 15 clears the low four bits of the ban word.
            SetBanColorType(~step.colorMask);
            [[fallthrough]];
        case WorkaroundKind::SourceUi:
            state.scanArea = kDefaultScanArea;
            return;
        case WorkaroundKind::Interval:
        case WorkaroundKind::DialogScan:
        case WorkaroundKind::Immediate:
            break;
    }
    std::vector<ConditionCall> calls{{Setting::Layout, 0, step.area},
                                     Call(Setting::Resolution, step.dpi),
                                     Call(Setting::PixelType, step.pixelType)};
    AddTones(state.testState, step, calls);
    ApplyConditions(calls);
}

// On false the source has been closed and not opened again, so there is nothing to reapply
// conditions to.
bool Reopen(const ScanState& state) {
    CloseTwain();
    return OpenTwain(state.owner, state.sourceName.c_str()) > 0;
}

}  // namespace

Handling HandlingOf(std::string_view source) {
    for (const NamedHandling& entry : kHandlings) {
        if (entry.prefix ? source.starts_with(entry.name) : source == entry.name)
            return entry.handling;
    }
    return Handling::None;
}

// The source in use may be held open by the dialog or by the loop; either
// way it is closed before it is opened again.
void DeviceWorkarounds::BeforeScan(ScanState& state, const WorkaroundStep& step) {
    if (HandlingOf(state.sourceName) != Handling::ReopenBeforeScan || step.feeder > 0) return;
    OwnerWindow& owner = CurrentOwnerWindow();
    // Read before the close so that, if closing changes whether the owner window is enabled, the
    // earlier state can be put back before the source opens on it. That is why Reopen is not used
    // here.
    const bool enabled = owner.IsEnabled(state.owner);
    CloseTwain();
    if (owner.IsEnabled(state.owner) != enabled) owner.SetEnabled(state.owner, enabled);
    if (OpenTwain(state.owner, state.sourceName.c_str()) > 0) Reapply(state, step);
}

void DeviceWorkarounds::AfterPage(ScanState& state, const WorkaroundStep& step) {
    if (HandlingOf(state.sourceName) != Handling::ReopenAfterPage) return;
    if (!Reopen(state)) return;
    // The reopened source has its feeder turned off before the conditions are set.
    SetTwainADF(0, 0);
    Reapply(state, step);
}

int DeviceWorkarounds::RetryTransfer(ScanState& state, int result, const TransferCall& call) {
    // Every other result passes through untouched. The transfer is repeated at most once: if the
    // second try is also cancelled before data, the loop sees the ordinary cancelled result, as it
    // does for sources without the retry.
    if (result != kCancelledBeforeData) return result;
    if (HandlingOf(state.sourceName) == Handling::RetryCancel)
        result = ReadTwain(call.preview, call.page, call.flags);
    return result == kCancelledBeforeData ? kCancelled : result;
}

// Called twice per transfer. Phase 0 widens the layout to the whole scan area; phase 1 cuts the
// requested area out of the page and puts the requested layout back if more pages wait.
void DeviceWorkarounds::CropFirstFeederPage(ScanState& state, const CropCall& call) {
    if (HandlingOf(state.sourceName) != Handling::CropFirstFeederPage || !call.feederInUse ||
        state.feederPageCropped)
        return;
    const TwainPortRect& whole = state.scanArea;
    if (call.phase == 0) {
        SetTwainLayout(whole.left, whole.top, whole.right, whole.bottom);
        return;
    }
    // Set even if the transfer was cancelled or the page cannot be cut, so both phases return at
    // the top for all later pages.
    state.feederPageCropped = true;
    int width = 0;
    int height = 0;
    if (call.result != kCancelled && PageSize(*call.page, width, height)) {
        const bool bottomUpRows = (call.flags & kOptionBottomUpRows) != 0;
        void* cropped = CroppedPage(
            *call.page, CropRectangle(call.requested, whole, width, height, bottomUpRows));
        if (cropped != nullptr) {
            // The scanned block is freed only once the cut one exists; the caller's pointer then
            // names the new block, which the caller owns in its place.
            GlobalBlockFree(*call.page);
            *call.page = cropped;
        }
    }
    if (call.result == static_cast<int>(twainport::ReadResult::MorePages)) {
        // The waiting page belongs to the transfer started with the wide layout, so that is ended
        // before the requested layout is set for the following pages.
        AbortTwain(0);
        const TwainPortRect& r = call.requested;
        SetTwainLayout(r.left, r.top, r.right, r.bottom);
    }
}

void DeviceWorkarounds::ThresholdDefault(std::string_view source) {
    if (HandlingOf(source) != Handling::ThresholdDefault) return;
    const std::optional<std::string> folder = platform::SettingsFolder();
    if (!folder) return;
    const std::string file = *folder + kVendorSettingsFile;
    namespace profile = platform::profile;
    // Written only where the file gives no value, so a setting already made is kept.
    if (profile::GetString(kThresholdSection, kThresholdKey, "", file).empty())
        profile::WriteString(kThresholdSection, kThresholdKey, "128", file);
}

DeviceWorkarounds& CurrentDeviceWorkarounds() {
    static DeviceWorkarounds plain;
    DeviceWorkarounds* installed = Installed();
    return installed != nullptr ? *installed : plain;
}

// The pointer is stored without taking ownership; null brings the plain behaviour back.
void InstallDeviceWorkarounds(DeviceWorkarounds* workarounds) {
    Installed() = workarounds;
}

}  // namespace scanfront
