// The direct-drive scanner loader: a maker's scanner library loaded from the
// front end's own folder and called through the entries named in the public
// header, the per-page call with its messages, and the rules that turn the
// scan conditions into the library's density value and page flags.
#pragma once

#include <string>

#include "scanfront/direct_drive_models.h"
#include "scanfront/scan_front.h"
#include "scanfront/scan_seams.h"
#include "twainport/twain_test_state.h"

namespace scanfront {

// The per-page call's results.
inline constexpr int kDirectPageRead = 1;
inline constexpr int kDirectPageError = 0;
inline constexpr int kDirectPageCancelled = -1;
inline constexpr int kDirectNoPaper = -5;

// The error code that the library reports without a message.
inline constexpr int kDirectQuietError = 999;

// What one per-page call passes to the library.
struct DirectPageRequest {
    bool feederCheck = false;  // check the feeder's paper before the scan
    bool feederOn = false;     // the panel's feeder choice
    void* window = nullptr;
    void* parent = nullptr;
    int value = 0;         // the density value, negated toward the library
    TwainPortRect area{};  // pixels
    int resolution = 0;
    bool grey = false;
    int flags = 0;
};

class CSpecialScanner {
public:
    // Loads from `folder` (ending in "/"); the front end's own folder by
    // default.
    explicit CSpecialScanner(std::string folder = ScanFrontFolder());
    ~CSpecialScanner();
    CSpecialScanner(const CSpecialScanner&) = delete;
    CSpecialScanner& operator=(const CSpecialScanner&) = delete;

    // Frees the library loaded before and loads the choice's library from
    // the folder, its ".dll" looked for as ".so". A name holding a separator
    // or "..", a name of 100 or more characters, a folder of 247 or more
    // characters, a file that is no library or a library lacking one of the
    // entries is refused with the loader's message and answers false.
    bool Load(const DirectDriveChoice& choice, void* owner);
    bool IsLoaded() const { return module_ != nullptr; }
    const DirectDriveChoice& Choice() const { return choice_; }

    // Opens the scanner, sets up and reads one page into *page (a block the
    // caller owns): kDirectPageRead, kDirectPageError after the message,
    // kDirectPageCancelled, or kDirectNoPaper after the message. With the
    // feeder on, a read page is followed by a two-second wait that keeps
    // the events flowing. Every call that opened the scanner closes it.
    int ReadPage(const DirectPageRequest& request, void** page);

    // Whether the feeder holds paper: open, ask, close. An open error shows
    // its message and answers false.
    bool FeederHasPaper(void* window);

private:
    void Unload();
    bool BindEntries();
    int ReadOpened(const DirectPageRequest& request, void** page);

#define SCANFRONT_DIRECT_ENTRY_MEMBER(number, name, result, parameters) \
    result(*name##_) parameters = nullptr;
    SCANFRONT_DIRECT_DRIVE_ENTRIES(SCANFRONT_DIRECT_ENTRY_MEMBER)
#undef SCANFRONT_DIRECT_ENTRY_MEMBER

    std::string folder_;
    DirectDriveChoice choice_;
    void* owner_ = nullptr;
    void* module_ = nullptr;
};

// Shows a library's error code: 0 the text alone (when there is one), 999
// nothing, a negative code the unknown-error text, any other code "%s  %d"
// of the text and the code; captioned "ｽｷｬﾝ" with the warning icon.
void ShowDirectDriveError(int code, const std::string& text);

// The density value and pixel type the library is set up with.
struct DirectDensity {
    int value = 0;  // before negation
    bool grey = false;
};

// Grey for a grey or colour scan type, a density selection outside 0 to 4,
// or a test state that refuses black and white, unless it refuses grey;
// grey takes half the brightness range, black and white the density mapped
// onto the brightness range (negated first when the state asks), the lower
// middle when the range has no step.
DirectDensity DirectDensityOf(const twainport::TwainTestState& state, int panelScanType,
                              int densitySelection, int density);

// The flags of a page read. The dialog's scan and interval scan: 0x20 with a
// parent, plus 0x5 grey or 0x2 black and white. The immediate scan: 0x25 or
// 0x22 with a parent, 0x01 or 0x00 without. Both add 0x10 unless option flag
// 0x40. The prescan: 5 or 2.
enum class DirectScanKind { Scan, Immediate, Prescan };
int DirectPageFlags(DirectScanKind kind, bool grey, bool hasParent, int optionFlags);

}  // namespace scanfront
