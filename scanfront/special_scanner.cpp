/*
 * Loads a maker's scanner library with dlopen, binds its entries to member function pointers and
 * drives it for one page or one paper query at a time. Load must succeed before ReadPage or
 * FeederHasPaper can reach the library. Both open the scanner, do their work and close it again,
 * so no scanner stays open between calls. module_ tells whether the pointers can be called, and
 * Unload clears them together. The free functions at the end show error codes and turn scan
 * conditions into a density value, a pixel type and page flags.
 */
#include "scanfront/special_scanner.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/prompter.h"
#include "scanfront/scan_conditions.h"
#include "scanfront/scan_texts.h"

namespace scanfront {
namespace {

// The stored name's buffer (char[100]) and the folder part the loader
// accepts (below 247 characters, as the path buffer allowed).
constexpr std::size_t kNameLimit = 100;
constexpr std::size_t kFolderLimit = 247;
// The feeder's pause after every page read.
constexpr int kFeederWaitMs = 2000;

// Test state bits that decide the pixel type and the value's sign.
constexpr std::uint32_t kNoBlackAndWhite4 = 0x10 | 0x4;

// Accepts a bare file name of at most 99 characters, so that joining it to the folder cannot lead
// elsewhere. ".." is refused at any position, so "a..b.dll" fails too.
bool IsSafeName(const std::string& name) {
    return !name.empty() && name.size() < kNameLimit &&
           name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

// Waits while the events keep flowing when an event loop can run here; a
// plain sleep otherwise.
void WaitKeepingEventsLive(int milliseconds) {
    if (QCoreApplication::instance() == nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    // The nested loop runs until the timer quits it, so other event handlers may run before this
    // returns. ReadPage waits here with the scanner still open.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

CSpecialScanner::CSpecialScanner(std::string folder) : folder_(std::move(folder)) {}

CSpecialScanner::~CSpecialScanner() {
    Unload();
}

// Pointers into a closed library would dangle, so the entries are reset along with module_. A
// repeated call finds module_ null and changes nothing, which lets Load and the destructor call
// this in any state.
void CSpecialScanner::Unload() {
    if (module_ != nullptr) dlclose(module_);
    module_ = nullptr;
#define SCANFRONT_DIRECT_ENTRY_RESET(number, name, result, parameters) name##_ = nullptr;
    SCANFRONT_DIRECT_DRIVE_ENTRIES(SCANFRONT_DIRECT_ENTRY_RESET)
#undef SCANFRONT_DIRECT_ENTRY_RESET
}

bool CSpecialScanner::BindEntries() {
    bool complete = true;
// The lookup comes before the test, so the remaining entries are still looked up after one is
// missing. `complete` then stays false, and Load unloads the partly bound library.
#define SCANFRONT_DIRECT_ENTRY_BIND(number, name, result, parameters)        \
    name##_ = reinterpret_cast<result(*) parameters>(dlsym(module_, #name)); \
    complete = complete && name##_ != nullptr;
    SCANFRONT_DIRECT_DRIVE_ENTRIES(SCANFRONT_DIRECT_ENTRY_BIND)
#undef SCANFRONT_DIRECT_ENTRY_BIND
    return complete;
}

bool CSpecialScanner::Load(const DirectDriveChoice& choice, void* owner) {
    owner_ = owner;
    // Stored before the attempt, so Choice() gives the latest request even when loading fails.
    choice_ = choice;
    Unload();
    if (IsSafeName(choice.dllName) && folder_.size() < kFolderLimit) {
        const std::string path = DirectDriveLibraryPath(folder_, choice.dllName);
        // RTLD_NOW makes unresolved functions fail here instead of in the middle of a scan.
        // RTLD_LOCAL keeps the library's symbols from serving libraries loaded later.
        module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module_ != nullptr && BindEntries()) return true;
        Unload();
    }
    platform::Alert(kNoDirectDriverText, kScanCaption);
    return false;
}

bool CSpecialScanner::FeederHasPaper(void* window) {
    if (!IsLoaded()) return false;
    const int opened = DirectDriveOpen_(static_cast<short>(choice_.model), window);
    if (opened != 0) {
        ShowDirectDriveError(opened, kNotConnectedText);
        return false;
    }
    // Answers other than 1 count as no paper.
    const bool paper = DirectDriveHasPaper_() == 1;
    DirectDriveClose_();
    return paper;
}

// *page stays null for every result but kDirectPageRead. Without a loaded library the answer is
// kDirectPageError and no message appears; a failed open shows its message and is not followed by
// a close.
int CSpecialScanner::ReadPage(const DirectPageRequest& request, void** page) {
    *page = nullptr;
    if (!IsLoaded()) return kDirectPageError;
    const int opened = DirectDriveOpen_(static_cast<short>(choice_.model), request.window);
    if (opened != 0) {
        ShowDirectDriveError(opened, kNotConnectedText);
        return kDirectPageError;
    }
    const int result = ReadOpened(request, page);
    if (result == kDirectPageRead && request.feederOn) WaitKeepingEventsLive(kFeederWaitMs);
    DirectDriveClose_();
    return result;
}

// Runs between ReadPage's open and close, so its early returns need no closing of their own. The
// order is paper check, set-up, ready, read, and the first nonzero status stops the later steps.
int CSpecialScanner::ReadOpened(const DirectPageRequest& request, void** page) {
    if (request.feederCheck && request.feederOn && DirectDriveHasPaper_() != 1) {
        ShowFeederEmptyMessage();
        return kDirectNoPaper;
    }
    const int area[4] = {request.area.left, request.area.top, request.area.right,
                         request.area.bottom};
    // The density changes sign on its way to the library: a value of 30 is passed as -30.
    int status = DirectDriveSetUp_(static_cast<short>(-request.value), area,
                                   static_cast<short>(request.resolution), request.grey ? 1 : 0);
    if (status == 0) status = DirectDriveReady_();
    if (status != 0) {
        ShowDirectDriveError(status, kScanErrorText);
        return kDirectPageError;
    }
    void* read = nullptr;
    status = DirectDriveReadPage_(request.parent, &read, request.flags, 0);
    if (status == 0) {
        *page = read;
        return kDirectPageRead;
    }
    // Status 2 means a cancel only when it comes from the page read; from set-up or ready it is
    // shown as an error.
    if (status == 2) return kDirectPageCancelled;
    ShowDirectDriveError(status, kScanErrorText);
    return kDirectPageError;
}

void ShowDirectDriveError(int code, const std::string& text) {
    if (code == kDirectQuietError) return;
    std::string shown;
    if (code == 0) {
        shown = text;
    } else if (code < 0) {
        shown = kUnknownScanErrorText;
    } else {
        // Code 5 with the text "T" shows "T  5".
        shown = text + "  " + std::to_string(code);
    }
    if (!shown.empty()) platform::Warn(shown, kScanCaption);
}

DirectDensity DirectDensityOf(const twainport::TwainTestState& state, int panelScanType,
                              int densitySelection, int density) {
    // Both bits of kNoBlackAndWhite4 must be set: 0x10 alone does not refuse black and white.
    const bool refusesBlackAndWhite = (state.unsupportedPixelTypes & kNoBlackAndWhitePixels) != 0 ||
                                      (state.flags4 & kNoBlackAndWhite4) == kNoBlackAndWhite4;
    const bool forcedBlackAndWhite = (state.unsupportedPixelTypes & kNoGreyPixels) != 0;
    // A state that refuses grey wins over the other conditions, even when it refuses black and
    // white as well.
    const bool grey =
        !forcedBlackAndWhite && (panelScanType != kPanelBlackAndWhite || densitySelection < 0 ||
                                 densitySelection > 4 || refusesBlackAndWhite);
    const twainport::TwainRange& range = state.brightness;
    if (grey) {
        // Widening before the subtraction keeps far-apart bounds from overflowing an int. A range
        // of 0 to 255 gives 127.
        return {static_cast<int>((static_cast<long long>(range.maximum) - range.minimum) / 2),
                true};
    }
    if (range.step == 0) return {LowerMiddle(range), false};
    const int signedDensity = (state.flags4 & kNegateBrightness) != 0 ? -density : density;
    return {mapped(range, signedDensity), false};
}

// A grey Scan with a parent gives 0x20 | 0x5 | 0x10 = 0x35, or 0x25 once option 0x40 is set. The
// prescan returns early, so neither the parent nor the options affect it.
int DirectPageFlags(DirectScanKind kind, bool grey, bool hasParent, int optionFlags) {
    const int unlessOption = (optionFlags & 0x40) != 0 ? 0 : 0x10;
    switch (kind) {
        case DirectScanKind::Prescan:
            return grey ? 0x5 : 0x2;
        case DirectScanKind::Immediate:
            return (hasParent ? (grey ? 0x25 : 0x22) : (grey ? 0x01 : 0x00)) | unlessOption;
        case DirectScanKind::Scan:
            break;
    }
    return (hasParent ? 0x20 : 0) | (grey ? 0x5 : 0x2) | unlessOption;
}

}  // namespace scanfront
