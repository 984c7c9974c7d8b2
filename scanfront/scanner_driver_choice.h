// What the scanner driver dialog does, without its widgets: the opening that
// lists the TWAIN sources and reads [SCANNER SET], the rules a chosen list
// entry enables the controls by, and the choices OK and the direct-drive
// selection write. The dialog owns one for each time it is shown.
#pragma once

#include <string>
#include <vector>

#include "scanfront/direct_drive_models.h"
#include "scanfront/scanner_set.h"
#include "scanfront/scanner_settings.h"
#include "scanfront/twain_library_information.h"

namespace scanfront {

// What the dialog shows when it opens.
struct DriverDialogView {
    std::vector<std::string> sources;  // the TWAIN sources, sorted
    std::string entry;                 // the entry to select and take
    bool checked = false;              // "use ScanFront's own dialog"
    bool checkEnabled = true;
    bool okEnabled = true;
    bool focusOnCancel = false;
    std::string versionText;
};

// The controls a list entry enables.
struct EntryControls {
    bool checkEnabled = false;
    bool okEnabled = false;
};

class ScannerDriverChoice {
public:
    // Over the settings file and the folder the direct-drive libraries lie
    // in; the TWAIN library's information is read from `twainLibraryFile`.
    ScannerDriverChoice(ScannerSettings settings, std::string twainLibraryFile,
                        std::string libraryFolder);

    // Reads [SCANNER SET], lists the sources with `window` as the manager's
    // parent (a non-null handle) and works out the opening controls.
    DriverDialogView Open(void* window);

    // A list entry was chosen: the choice becomes TWAIN with the source's
    // own user interface.
    EntryControls Select(const std::string& entry);

    // OK with the entry and the check as shown: writes [SCANNER SET], makes
    // the entry the default source and runs the threshold default for it;
    // false, with nothing else done, when [SCANNER SET] could not be
    // written.
    bool Accept(const std::string& entry, bool checked);

    // The direct-drive selection the selection dialog starts with, or
    // kNoDirectDrive.
    int directSelection() const;
    PortKind portKind() const { return portKind_; }
    const std::string& port() const { return choice_.port; }

    // The selection dialog ended with OK on `selection` and `port`: writes
    // [SCANNER SET] with it. Whether it was written.
    bool AcceptDirect(int selection, const std::string& port, bool checked);

    const TwainLibraryInformation& information() const { return information_; }

private:
    ScannerSettings settings_;
    std::string twainLibraryFile_;
    std::string libraryFolder_;
    DriverChoice choice_;
    PortKind portKind_ = PortKind::Pc;
    std::string chosenSource_;
    TwainLibraryInformation information_;
};

// The names of a source list block of the TWAIN library: NUL-terminated
// names up to the first empty one or the block's end, sorted as the list
// shows them (ASCII letters without regard to case, then byte order).
std::vector<std::string> SortedSourceNames(const void* block);

// Whether ScanFront's own dialog may be chosen for the source: it is
// registered, or its name has the prefix that gets a default state.
bool MayUseOwnDialog(const std::string& source);

}  // namespace scanfront
