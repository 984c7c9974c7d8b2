/*
 * Loads the scanner library and passes the program's calls on to it. The constructor looks up
 * eight functions and keeps them in `entries_` only when all were found; otherwise `entries_`
 * stays null and `unavailable_` holds the message for the user. The forwarding calls test that one
 * pointer and answer 0 or -1 without a library. Scan and HotScan both go through RunScan, which
 * lets Usable warn the user before it sets the page limit and reads.
 */
#include "app/new_scanner.h"

#include <dlfcn.h>

#include "platform/paths.h"
#include "platform/prompter.h"
#include "scanfront/scan_front.h"

namespace {

constexpr int kDialogMode = -1;
constexpr int kFeederPageMode = -220;
// Passed as `colorMask` by both scan commands; 15 has the four lowest bits set.
constexpr int kEveryColorType = 15;
constexpr int kNameBytes = 100;

}  // namespace

// The types here must match the library's functions exactly: Bind casts what dlsym returns, so
// neither compiler nor loader notices a difference.
struct CNewScanner::Entries {
    int (*readScanner)(void*, void*, int, int) = nullptr;
    int (*setPageLimit)(int) = nullptr;
    int (*setScannerDlg)(int*, char*, char*, int*) = nullptr;
    int (*setScanTypeOption)(unsigned, int, int) = nullptr;
    int (*closeTwain)() = nullptr;
    int (*abortTwain)(int) = nullptr;
    int (*lockedSource)() = nullptr;
    int (*setWorkTempDir)(const char*) = nullptr;
};

namespace {

// The name of `ordinal` in the front end's table.
std::string NameOfOrdinal(int ordinal) {
    for (const scanfront::ExportEntry& entry : scanfront::kOwnExports) {
        if (entry.ordinal == ordinal) return entry.name;
    }
    for (const scanfront::ForwardEntry& entry : scanfront::kTwainExports) {
        if (entry.ordinal == ordinal) return entry.name;
    }
    return {};
}

// Stores the function's address, or null, in `function`. `missing` keeps the first name that
// failed: if the fourth and sixth lookups fail, the message names the fourth.
template <typename Function>
bool Bind(void* library, int ordinal, Function& function, std::string& missing) {
    const std::string name = NameOfOrdinal(ordinal);
    function = reinterpret_cast<Function>(::dlsym(library, name.c_str()));
    if (function == nullptr && missing.empty()) missing = name;
    return function != nullptr;
}

}  // namespace

CNewScanner::CNewScanner(const std::string& libraryPath) {
    // RTLD_NOW resolves the library's undefined symbols here, so an incomplete installation fails
    // at start-up and not in the middle of a scan.
    library_ = ::dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) {
        // Read before any other dl call, which could replace the text; it may be null, hence the
        // test below.
        const char* error = ::dlerror();
        unavailable_ = "スキャナ制御ライブラリを読み込めませんでした。\n" + libraryPath +
                       (error != nullptr ? "\n" + std::string(error) : std::string());
        return;
    }
    auto entries = std::make_unique<Entries>();
    std::string missing;
    Bind(library_, SCANFRONT_ORDINAL_ReadScannerAPI, entries->readScanner, missing);
    Bind(library_, SCANFRONT_ORDINAL_SetScanPageLimitAPI, entries->setPageLimit, missing);
    Bind(library_, SCANFRONT_ORDINAL_SetScannerDlgAPI, entries->setScannerDlg, missing);
    Bind(library_, SCANFRONT_ORDINAL_SetScanTypeOption, entries->setScanTypeOption, missing);
    Bind(library_, SCANFRONT_ORDINAL_CloseTwain, entries->closeTwain, missing);
    Bind(library_, SCANFRONT_ORDINAL_AbortTwain, entries->abortTwain, missing);
    Bind(library_, SCANFRONT_ORDINAL_LockedSourceOfTwainPortDLL, entries->lockedSource, missing);
    Bind(library_, SCANFRONT_ORDINAL_SetTwainPortWorkTempDir, entries->setWorkTempDir, missing);
    if (!missing.empty()) {
        // The local `entries` is dropped on return, so no pointer into the unloaded library is
        // kept.
        unavailable_ = "スキャナ制御ライブラリに " + missing + " がありません。\n" + libraryPath;
        ::dlclose(library_);
        library_ = nullptr;
        return;
    }
    // Set last, so a non-null `entries_` means that every pointer in it can be called.
    entries_ = std::move(entries);
}

CNewScanner::~CNewScanner() {
    if (library_ != nullptr) ::dlclose(library_);
}

std::string CNewScanner::LibraryPath(const std::string& executable) {
    // Without its trailing separator, the folder's own FolderOf is its parent: /opt/x/bin/prog
    // gives /opt/x/bin, then /opt/x, and so /opt/x/lib/libScanFront.so.
    const std::string bin = platform::WithoutTrailingSeparator(platform::FolderOf(executable));
    return platform::JoinPath(platform::JoinPath(platform::FolderOf(bin), "lib"),
                              "libScanFront.so");
}

bool CNewScanner::Usable() const {
    if (entries_ == nullptr) platform::Warn(unavailable_, {}, platform::Raise::MainWindow);
    return entries_ != nullptr;
}

int CNewScanner::LockedSourceOfTwainPortDLL() {
    return entries_ != nullptr ? entries_->lockedSource() : 0;
}

int CNewScanner::SetTwainPortWorkTempDir(const std::string& folder) {
    return entries_ != nullptr ? entries_->setWorkTempDir(folder.c_str()) : 0;
}

unsigned CNewScanner::SetScanTypeOption(unsigned type, int flags, int option) {
    return entries_ != nullptr
               ? static_cast<unsigned>(entries_->setScanTypeOption(type, flags, option))
               : 0;
}

int CNewScanner::AbortTwain(int pendingOnly) {
    return entries_ != nullptr ? entries_->abortTwain(pendingOnly) : 0;
}

int CNewScanner::CloseTwain() {
    return entries_ != nullptr ? entries_->closeTwain() : 0;
}

int CNewScanner::SetScanPageLimitAPI(int pages) {
    return entries_ != nullptr ? entries_->setPageLimit(pages) : 0;
}

// Unbound, this answers -1 and not 0, because RunScan counts 0 as success.
int CNewScanner::ReadScannerAPI(void* owner, void* parent, int mode, int colorMask) {
    return entries_ != nullptr ? entries_->readScanner(owner, parent, mode, colorMask) : -1;
}

int CNewScanner::SetScannerDlgAPI(int* type, char* name, char* libraryName, int* model) {
    return entries_ != nullptr ? entries_->setScannerDlg(type, name, libraryName, model) : -1;
}

bool CNewScanner::RunScan(QWidget& owner, QWidget* parent, int mode, int pageLimit) {
    if (!Usable()) return false;
    // ReadScannerAPI has no parameter for the limit, so it must be set beforehand, on each scan.
    SetScanPageLimitAPI(pageLimit);
    const int result = ReadScannerAPI(&owner, parent, mode, kEveryColorType);
    // Both 1 and 0 count as success; any other result, such as -1, makes the scan command return
    // false.
    return result == 1 || result == 0;
}

bool CNewScanner::Scan(QWidget& owner, QWidget* parent, int pageLimit) {
    return RunScan(owner, parent, kDialogMode, pageLimit);
}

bool CNewScanner::HotScan(QWidget& owner, QWidget* parent, int pageLimit) {
    return RunScan(owner, parent, kFeederPageMode, pageLimit);
}

int CNewScanner::SelectScanner(QWidget&) {
    if (!Usable()) return 0;
    // The choice record: its contents after the call are not used, since
    // the front end stores the choice in its own settings.
    struct {
        int type = 0;
        int model = 0;
        // The call passes no length, so kNameBytes must cover whatever the front end writes.
        char libraryName[kNameBytes] = {};
        char name[kNameBytes] = {};
    } choice;
    SetScannerDlgAPI(&choice.type, choice.name, choice.libraryName, &choice.model);
    return 0;
}
