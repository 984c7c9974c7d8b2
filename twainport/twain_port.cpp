// The exported functions of libTwainPort.so, each a C entry over the core
// library on the process's one connection that catches whatever the core
// throws, and the checks of the ordinal table they are bound by.
#include "twainport/twain_port.h"

#include <cstring>
#include <iterator>
#include <string>

#include "platform/utf8.h"
#include "twainport/capability_setters.h"
#include "twainport/default_source.h"
#include "twainport/dib_palette.h"
#include "twainport/hot_button.h"
#include "twainport/image_conversions.h"
#include "twainport/image_edge.h"
#include "twainport/image_layout.h"
#include "twainport/qt_conversion_notice.h"
#include "twainport/qt_parent_window.h"
#include "twainport/qt_transfer_progress.h"
#include "twainport/qt_window_endpoints.h"
#include "twainport/scan_work_folder.h"
#include "twainport/scanner_settings_folder.h"
#include "twainport/source_test.h"
#include "twainport/twain_read.h"
#include "twainport/twain_session.h"
#include "twainport/work_temp_dir.h"

namespace {

// The table counts the ordinals 1, 2, 3, ... without a gap or a repeat, as
// callers that bind by number rely on.
constexpr bool OrdinalsRunInOrder() {
    int expected = 1;
    for (const twainport::ExportEntry& entry : twainport::kExportTable) {
        // With the ordinals 1, 2, 4 the third row compares 4 with 3 and the answer is false, which
        // stops the build at the assertion below.
        if (entry.ordinal != expected++) return false;
    }
    return true;
}
static_assert(OrdinalsRunInOrder());
// The order check alone would accept a table cut short at its end. With the count fixed too, the
// last ordinal must be 38, so adding an export means changing this number.
static_assert(std::size(twainport::kExportTable) == 38);

// Runs the call on the process's connection with the application's windows;
// what it throws becomes `failed`.
template <typename Call>
int Guarded(int failed, Call call) noexcept {
    // An exception must not cross the C boundary, and out of a noexcept function it would end the
    // process. The two installs and the first construction of the connection stand inside the try,
    // so their exceptions become `failed` too. The installs run again on each call.
    try {
        twainport::InstallQtParentWindow();
        twainport::InstallQtConversionNotice();
        return call(twainport::TwainConnection::Instance());
    } catch (...) {
        return failed;
    }
}

// Without a settings path the answer is an empty string, which goes on to HotButton and
// SetWorkTempDir as it is.
std::string ScannerIniPath() {
    return twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainScannerIni)
        .value_or("");
}

// Runs the call on the hot button over "TwainScanner.ini" and the
// application's widgets; what it throws becomes `failed`.
template <typename Call>
int OnHotButton(int failed, Call call) noexcept {
    try {
        // The endpoints are declared before the button that is given them, so they are destroyed
        // after it. Both are built anew for each call, and neither the connection nor the Qt
        // installs of Guarded are involved.
        twainport::QtWindowEndpoints endpoints;
        twainport::HotButton button(ScannerIniPath(), endpoints);
        return call(button);
    } catch (...) {
        return failed;
    }
}

twainport::SavedTestStates Saved() {
    return twainport::SavedTestStates::InSettingsFolder();
}

// The null test must come first, as the second one reads through the pointer. An empty name counts
// as no source.
bool IsSourceName(const char* source) {
    return source != nullptr && *source != '\0';
}

// The default source into a caller's 40-byte buffer; whether there was one.
bool CopyDefaultSource(char* buffer) {
    const std::optional<std::string> name = twainport::ReadDefaultSource();
    if (!name) return false;
    std::memcpy(buffer, name->c_str(), name->size() + 1);
    return true;
}

}  // namespace

extern "C" {

int GetTwainSource(void* parent, void** list) {
    return Guarded(-1, [&](auto& c) { return twainport::GetTwainSource(c, parent, list); });
}

int OpenTwain(void* parent, const char* source) {
    return Guarded(0, [&](auto& c) { return twainport::OpenTwain(c, parent, source); });
}

int ReadTwain(void* preview, void** dib, unsigned flags) {
    return Guarded(0, [&](auto& c) {
        // The progress object lives for this one transfer: it is destroyed when ReadTwain returns
        // and also when it throws, before Guarded answers 0.
        twainport::QtTransferProgress progress;
        return static_cast<int>(twainport::ReadTwain(c, preview, dib, flags, progress));
    });
}

int CloseTwain(void) {
    // An exception answers 1 here and in AbortTwain, where the setters below answer 0.
    return Guarded(1, [](auto& c) { return twainport::CloseTwain(c); });
}

int AbortTwain(int pendingOnly) {
    return Guarded(1, [&](auto& c) { return twainport::AbortTwain(c, pendingOnly); });
}

int SetParentHwndForSpecialDriver(void* window) {
    return Guarded(0, [&](auto& c) { return twainport::SetParentHwndForSpecialDriver(c, window); });
}

int SetTwainLayout(int left, int top, int right, int bottom) {
    return Guarded(0, [&](auto& c) {
        // The four values go in unchanged, in the 0.1 mm of LayoutRect: a width of 210 mm from the
        // left edge is left 0, right 2100.
        return twainport::SetTwainLayout(c, twainport::LayoutRect{left, top, right, bottom});
    });
}

int SetTwainDPI(int dpi) {
    return Guarded(0, [&](auto& c) { return twainport::SetTwainDPI(c, dpi); });
}

int SetTwainBrightness(int brightness) {
    return Guarded(0, [&](auto& c) { return twainport::SetTwainBrightness(c, brightness); });
}

int SetTwainContrast(int contrast) {
    return Guarded(0, [&](auto& c) { return twainport::SetTwainContrast(c, contrast); });
}

int SetTwainThreshold(int threshold) {
    return Guarded(0, [&](auto& c) { return twainport::SetTwainThreshold(c, threshold); });
}

int SetTwainColorType(int colorType) {
    return Guarded(0, [&](auto& c) { return twainport::SetTwainColorType(c, colorType); });
}

int SetTwainADF(int on, int mode) {
    return Guarded(0, [&](auto& c) { return twainport::SetTwainADF(c, on, mode); });
}

int SetFilter(void) {
    return Guarded(0, [](auto& c) { return twainport::SetFilter(c); });
}

int SetLightSource(void) {
    return Guarded(0, [](auto& c) { return twainport::SetLightSource(c); });
}

int SetAutoBright(void) {
    return Guarded(0, [](auto& c) { return twainport::SetAutoBright(c); });
}

int SetBanColorType(int colorTypes) {
    return Guarded(0, [&](auto& c) { return twainport::SetBanColorType(c, colorTypes); });
}

int GetOnPaperTwainADF(void) {
    return Guarded(0, [](auto& c) { return twainport::GetOnPaperTwainADF(c); });
}

int LockedSourceOfTwainPortDLL(void) {
    // The answer is 1 whether Lock returned or threw, so callers cannot read a failure from it.
    // SetTwainPortBusyStat answers the same way.
    return OnHotButton(1, [](auto& button) {
        button.Lock();
        return 1;
    });
}

int SetTwainPortBusyStat(int state) {
    return OnHotButton(1, [&](auto& button) {
        button.SetBusyState(state);
        return 1;
    });
}

int IsComeFromScannerHotButton(void* mainFrame, void* application, const char* commandLine) {
    return OnHotButton(0, [&](auto& button) {
        return button.Register(mainFrame, application, commandLine) ? 1 : 0;
    });
}

// 1 for any request of the button, whatever came of it.
int CanPostHotButtonMessage(const char* commandLine, uintptr_t wParam, intptr_t lParam) {
    return OnHotButton(0, [&](auto& button) {
        // Only NotFromButton gives 0 among the results of Forward; an exception gives 0 as well,
        // so a caller cannot tell the two apart.
        return button.Forward(commandLine, static_cast<std::int64_t>(wParam), lParam) ==
                       twainport::HotButtonForward::NotFromButton
                   ? 0
                   : 1;
    });
}

int SetTwainPortWorkTempDir(const char* folder) {
    // Has its own try because the work needs the settings path alone, not the connection or the
    // hot button. The path is looked up inside it, so a failure there also answers 0.
    try {
        return twainport::SetWorkTempDir(ScannerIniPath(), folder) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int TestTwain(void* parent, const char* source, TwainPortTestState* state, int mode) {
    // Saved() is called inside the lambda, not before Guarded, so an exception while the saved
    // states are located also becomes -1.
    return Guarded(
        -1, [&](auto& c) { return twainport::TestTwain(c, Saved(), parent, source, state, mode); });
}

int IsRegisteredTwainSource(const char* source) {
    // The connection goes unused here and in the default-source functions; Guarded serves them for
    // catching exceptions. IsSourceName stands first so that a null name never reaches the lookup.
    return Guarded(0, [&](auto&) { return IsSourceName(source) && Saved().IsRegistered(source); });
}

char* GetTwainDefSource(void) {
    // Static so that the pointer stays valid after the return. The buffer is shared: the next call
    // that finds a default source overwrites the text an earlier caller still points to, and
    // nobody may free it.
    static char name[twainport::kDefaultSourceBytes + 1];
    return Guarded(0, [](auto&) { return CopyDefaultSource(name) ? 1 : 0; }) == 1 ? name : nullptr;
}

int GetTwainDefSource2(char* buffer) {
    // The bool becomes the int answer, 1 or 0. A null buffer is refused before the default source
    // is read.
    return Guarded(0, [&](auto&) { return buffer != nullptr && CopyDefaultSource(buffer); });
}

int SetTwainDefSource(const char* source) {
    return Guarded(
        0, [&](auto&) { return IsSourceName(source) && twainport::WriteDefaultSource(source); });
}

int GetMaxLayout(TwainPortRect* out) {
    return Guarded(0, [&](auto& c) {
        twainport::LayoutRect layout;
        // The result is collected in a local rectangle and copied out only after an answer of 1,
        // so the caller's rectangle keeps its old values on failure. A null `out` is refused
        // before the core is asked.
        if (out == nullptr || twainport::GetMaxLayout(c, &layout) != 1) return 0;
        *out = {layout.left, layout.top, layout.right, layout.bottom};
        return 1;
    });
}

int ReadIniForTestStatNoudo(const char* source, TwainPortTestState* state) {
    return Guarded(-1, [&](auto&) {
        // Unusable arguments and exceptions both answer -1; any other answer is that of
        // ReadDensities, passed on as it is.
        if (!IsSourceName(source) || state == nullptr) return -1;
        return Saved().ReadDensities(source, *state);
    });
}

int WriteIniForTestStatNoudo(const char* source, const TwainPortTestState* state) {
    return Guarded(-1, [&](auto&) {
        if (!IsSourceName(source) || state == nullptr) return -1;
        // Three answers are possible: 1 when WriteDensities reports success, 0 when it does not,
        // and -1 for unusable arguments or an exception.
        return Saved().WriteDensities(source, *state) ? 1 : 0;
    });
}

int ChangeGrayToBlack(void** out, void* gray, int dpi, int threshold, int progress) {
    return Guarded(0, [&](auto& c) {
        // The connection supplies nothing but its parent window, for the progress display; no open
        // manager or source is asked for here. Any non-zero `progress` turns the display on.
        return twainport::ChangeGrayToBlack(out, gray, dpi, threshold, {progress != 0, c.parent});
    });
}

int ChangeColorToGray(void** out, void* dib, int dpi, int progress) {
    return Guarded(0, [&](auto& c) {
        return twainport::ChangeColorToGray(out, dib, dpi, {progress != 0, c.parent});
    });
}

int ColorImagePreProc(void** dib, void** colorPath) {
    return Guarded(0, [&](auto&) {
        // The work folder is asked for inside the lambda, so an exception from that lookup also
        // answers 0.
        return twainport::ColorImagePreProc(dib, colorPath, twainport::ScanWorkFolder());
    });
}

int MakeBinaryGazou(void** out, void* dib, int dpi, int threshold, int progress, void** colorPath) {
    return Guarded(0, [&](auto& c) {
        return twainport::MakeBinaryGazou(out, dib, dpi, threshold, {progress != 0, c.parent},
                                          colorPath, twainport::ScanWorkFolder());
    });
}

int MakeImageEdge(void* dib, TwainPortRect* out) {
    return Guarded(0, [&](auto&) {
        twainport::LayoutRect found;
        // As in GetMaxLayout, the caller's rectangle is written only after an answer of 1.
        if (out == nullptr || twainport::MakeImageEdge(dib, &found) != 1) return 0;
        *out = {found.left, found.top, found.right, found.bottom};
        return 1;
    });
}

void* MakeDibToPalette(void* dib) {
    void* palette = nullptr;
    // Guarded answers an int, which cannot carry a pointer, so the lambda stores the palette
    // through its reference and the 1 is ignored. If anything throws before the assignment, the
    // palette stays null and null is what the caller gets.
    Guarded(0, [&](auto&) {
        palette = twainport::MakeDibToPalette(dib);
        return 1;
    });
    return palette;
}

}  // extern "C"
