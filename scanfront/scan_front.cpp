// The exported functions of libScanFront.so, each a C entry over the core
// library on the library's one scan state that catches whatever the core
// throws, and the checks of the ordinal table callers bind by.
#include "scanfront/scan_front.h"

#include <iterator>

#include "scanfront/qt_owner_window.h"
#include "scanfront/qt_scan_seams.h"
#include "scanfront/scan_entry.h"
#include "scanfront/scan_options.h"

namespace {

// The table's own and forwarded slots each rise without a repeat.
template <typename Entry, size_t count>
constexpr bool OrdinalsRise(const Entry (&table)[count]) {
    for (size_t i = 1; i < count; ++i) {
        if (table[i - 1].ordinal >= table[i].ordinal) return false;
    }
    return true;
}
static_assert(OrdinalsRise(scanfront::kOwnExports));
static_assert(OrdinalsRise(scanfront::kTwainExports));
static_assert(std::size(scanfront::kOwnExports) == 9);
static_assert(std::size(scanfront::kTwainExports) == 32);

// Each forwarded slot names the TWAIN library's function of that ordinal.
#define SCANFRONT_FORWARD_CHECK(ordinal, twainOrdinal, name) \
    static_assert(TWAINPORT_ORDINAL_##name == twainOrdinal, #name);
SCANFRONT_TWAIN_EXPORTS(SCANFRONT_FORWARD_CHECK)
#undef SCANFRONT_FORWARD_CHECK

// Runs the call with the application's windows; what it throws becomes
// `failed`.
template <typename Call>
int Guarded(int failed, Call call) noexcept {
    try {
        scanfront::InstallQtOwnerWindow();
        scanfront::InstallQtScanSeams();
        return call();
    } catch (...) {
        return failed;
    }
}

scanfront::ScanCall Call(void* owner, void* parent, int mode, int colorMask) {
    return {.owner = owner, .parent = parent, .mode = mode, .colorMask = colorMask};
}

}  // namespace

extern "C" {

int GetSourceNameAPI(int) {
    return 0;
}

int ReadTwainScannerAPI(void* owner, void* parent, const char* source, int mode, int colorMask) {
    return Guarded(-1, [&] {
        return scanfront::ReadTwainScanner(Call(owner, parent, mode, colorMask), source,
                                           scanfront::TwainEntry::OwnDialog);
    });
}

int ReadTwainScannerWithTwainGUI(void* owner, void* parent, const char* source, int mode,
                                 int colorMask) {
    return Guarded(-1, [&] {
        return scanfront::ReadTwainScanner(Call(owner, parent, mode, colorMask), source,
                                           scanfront::TwainEntry::SourceUi);
    });
}

int ReadScannerAPI(void* owner, void* parent, int mode, int colorMask) {
    return Guarded(-1,
                   [&] { return scanfront::ReadScanner(Call(owner, parent, mode, colorMask)); });
}

int SetScanPageLimitAPI(int pages) {
    return scanfront::SetScanPageLimit(scanfront::CurrentScanState(), pages);
}

int GetScannerDllNameAndModel(char* name, char* dllName, int* model) {
    return Guarded(-1, [&] {
        return scanfront::ReadScannerSetInto(scanfront::ScannerSettings::InSettingsFolder(),
                                             {name, dllName, model});
    });
}

int SetScannerDlgAPI(int* type, char* name, char* dllName, int* model) {
    return Guarded(-1, [&] {
        if (type == nullptr || name == nullptr || dllName == nullptr || model == nullptr) return -1;
        scanfront::CurrentScanSeams().RunDriverDialog();
        *type = scanfront::ReadScannerSetInto(scanfront::ScannerSettings::InSettingsFolder(),
                                              {name, dllName, model});
        return *type;
    });
}

int GetDefaultGUIStat(int* dpi, int* adf) {
    return Guarded(0, [&] {
        return scanfront::GetDefaultGuiStat(scanfront::ScannerSettings::InSettingsFolder(), dpi,
                                            adf);
    });
}

int SetScanTypeOption(unsigned type, int flags, int option) {
    return scanfront::SetScanTypeOption(scanfront::CurrentScanState(), type, flags, option);
}

}  // extern "C"
