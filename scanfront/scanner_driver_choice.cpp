/*
 * Supplies the scanner driver dialog with its opening state and turns the user's picks into stored
 * settings. Open loads choice_ and portKind_, which the later calls build on, so it has to run
 * first. Select changes choice_ in memory only; Accept and AcceptDirect complete it and hand it to
 * WriteScannerSet. chosenSource_ is filled by Open while it is still empty and by a successful
 * Accept.
 */
#include "scanfront/scanner_driver_choice.h"

#include <algorithm>
#include <cstring>

#include "platform/global_block.h"
#include "scanfront/device_workarounds.h"
#include "scanfront/twain_source.h"
#include "twainport/saved_test_states.h"
#include "twainport/twain_port.h"

namespace scanfront {
namespace {

// ASCII letters compared without regard to case, ties in byte order.
bool ListsBefore(const std::string& a, const std::string& b) {
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    const bool blindLess =
        std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                     [&](char x, char y) { return lower(x) < lower(y); });
    const bool blindMore =
        std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                     [&](char x, char y) { return lower(x) < lower(y); });
    // When neither name is less without regard to case, they differ at most in case and byte order
    // decides: "SCAN" comes before "scan", while "scan" still comes before "Tray".
    return blindLess || (!blindMore && a < b);
}

// The manager's sources, sorted; empty when it gives no list.
std::vector<std::string> ListSources(void* window) {
    void* list = nullptr;
    if (GetTwainSource(window, &list) < 0 || list == nullptr) return {};
    // SortedSourceNames copies the names into strings, so none of them points into the block when
    // `owner` lets it go.
    const platform::UniqueGlobalBlock owner(list);
    return SortedSourceNames(list);
}

bool IsRegistered(const std::string& source) {
    return IsRegisteredTwainSource(source.c_str()) != 0;
}

}  // namespace

std::vector<std::string> SortedSourceNames(const void* block) {
    std::vector<std::string> names;
    if (block == nullptr) return names;
    const auto* bytes = static_cast<const char*>(GlobalBlockData(block));
    const size_t size = GlobalBlockSize(block);
    size_t at = 0;
    while (at < size && bytes[at] != '\0') {
        // strnlen stops at the end of the block, so a last name without its NUL is still taken
        // whole. A block holding "B", "a" and an empty name returns a, B.
        const size_t length = strnlen(bytes + at, size - at);
        names.emplace_back(bytes + at, length);
        at += length + 1;
    }
    std::sort(names.begin(), names.end(), ListsBefore);
    return names;
}

bool MayUseOwnDialog(const std::string& source) {
    return IsRegistered(source) || twainport::HasDefaultStatePrefix(source);
}

ScannerDriverChoice::ScannerDriverChoice(ScannerSettings settings, std::string twainLibraryFile,
                                         std::string libraryFolder)
    : settings_(std::move(settings)),
      twainLibraryFile_(std::move(twainLibraryFile)),
      libraryFolder_(std::move(libraryFolder)) {}

DriverDialogView ScannerDriverChoice::Open(void* window) {
    choice_ = ReadDriverChoice(settings_);
    portKind_ = PortKindIn(libraryFolder_);
    // A source accepted earlier through this object stays chosen; the default source is asked for
    // only while there is none.
    if (chosenSource_.empty()) chosenSource_ = DefaultTwainSource().value_or("");

    DriverDialogView view;
    view.sources = ListSources(window);
    if (choice_.selectItem == kTwainSelection && !chosenSource_.empty()) {
        view.entry = chosenSource_;
        view.checkEnabled = IsRegistered(chosenSource_);
        view.checked = view.checkEnabled && choice_.check == 1;
    } else {
        view.checkEnabled = false;
        view.okEnabled = false;
        view.focusOnCancel = true;
    }
    // The stored check survives only as far as the view shows it: a 1 for an unregistered source
    // or a direct-drive choice becomes 0 here, and so does the -1 of a missing key.
    choice_.check = view.checked ? 1 : 0;

    information_ = ReadTwainLibraryInformation(twainLibraryFile_);
    view.versionText = VersionText(information_.version);
    return view;
}

EntryControls ScannerDriverChoice::Select(const std::string& entry) {
    choice_.selectItem = kTwainSelection;
    choice_.check = 0;
    if (entry.empty()) return {};
    return {.checkEnabled = MayUseOwnDialog(entry), .okEnabled = true};
}

bool ScannerDriverChoice::Accept(const std::string& entry, bool checked) {
    choice_.check = checked ? 1 : 0;
    // The settings are written before the default source is changed, so a failed write leaves that
    // source alone; choice_ keeps the new check all the same.
    if (!WriteScannerSet(settings_, choice_, portKind_)) return false;
    chosenSource_ = entry;
    SetTwainDefSource(entry.c_str());
    CurrentDeviceWorkarounds().ThresholdDefault(entry);
    return true;
}

int ScannerDriverChoice::directSelection() const {
    return IsDirectDriveSelection(choice_.selectItem) ? choice_.selectItem : kNoDirectDrive;
}

bool ScannerDriverChoice::AcceptDirect(int selection, const std::string& port, bool checked) {
    // Refused before choice_ is touched, so a wrong selection leaves the earlier choice in place.
    if (!IsDirectDriveSelection(selection)) return false;
    choice_.selectItem = selection;
    choice_.port = port;
    choice_.check = checked ? 1 : 0;
    return WriteScannerSet(settings_, choice_, portKind_);
}

}  // namespace scanfront
