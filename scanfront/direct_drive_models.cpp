/*
 * Matches scanner selections and port names against fixed lists and turns the library names of the
 * model table into file paths. PortKindIn derives the port kind from one library file in a folder,
 * and that kind then picks the list PortsOf and PortIndexOf work on. The functions keep no state
 * of their own, so they can be called in any order.
 */
#include "scanfront/direct_drive_models.h"

#include <unistd.h>

#include <algorithm>

#include "platform/paths.h"
#include "platform/standard_folders.h"

namespace scanfront {
namespace {

constexpr const char* kPcPorts[] = {"3BC", "378", "278"};
// PortIndexOf returns positions in this list, so inserting or moving an entry changes the index of
// others.
constexpr const char* kPc98Ports[] = {
    "00EC-ED/01EC-ED", "00EE-EF/01EE-EF", "00DE-DF/01DE-DF", "00DC-DD/01DC-DD", "00DA-DB/01DA-DB",
    "00D8-D9/01D8-D9", "00D6-D7/01D6-D7", "00D4-D5/01D4-D5", "00D2-D3/01D2-D3", "00EA-EB/01EA-EB",
    "00E8-E9/01E8-E9", "00E6-E7/01E6-E7", "00E4-E5/01E4-E5", "00E2-E3/01E2-E3", "00E0-E1/01E0-E1"};

constexpr std::string_view kWindowsLibrary = ".dll";
constexpr std::string_view kSharedLibrary = ".so";

}  // namespace

bool IsDirectDriveSelection(int selection) {
    return selection >= kFirstDirectDrive && selection <= kParallelSelection;
}

std::span<const char* const> PortsOf(PortKind kind) {
    if (kind == PortKind::Pc98) return kPc98Ports;
    return kPcPorts;
}

std::optional<int> PortIndexOf(PortKind kind, std::string_view port) {
    const std::span<const char* const> ports = PortsOf(kind);
    const auto found = std::find(ports.begin(), ports.end(), port);
    if (found == ports.end()) return std::nullopt;
    return static_cast<int>(found - ports.begin());
}

bool IsKnownPort(std::string_view port) {
    return PortIndexOf(PortKind::Pc, port) || PortIndexOf(PortKind::Pc98, port);
}

std::string DirectDriveLibraryPath(std::string_view folder, std::string_view dllName) {
    std::string name(dllName);
    // Only a lower-case ".dll" at the very end is replaced, so "ddsep3.dll" becomes "ddsep3.so"; a
    // name without it is joined to the folder unchanged.
    if (name.ends_with(kWindowsLibrary)) {
        name.replace(name.size() - kWindowsLibrary.size(), kWindowsLibrary.size(), kSharedLibrary);
    }
    return platform::JoinPath(folder, name);
}

// Row 7 of the table, one past the parallel selection, names the PC-98 library. Only its existence
// is tested, not whether it can be loaded.
PortKind PortKindIn(std::string_view folder) {
    const std::string library =
        DirectDriveLibraryPath(folder, kDirectDriveModels[kParallelSelection + 1].dllName);
    return ::access(library.c_str(), F_OK) == 0 ? PortKind::Pc98 : PortKind::Pc;
}

std::string ScanFrontFolder() {
    // The address of a static object identifies the module this code is linked into, which need
    // not be the executable.
    static const int anchor = 0;
    return std::string(platform::FolderOf(platform::ModulePathOf(&anchor)));
}

}  // namespace scanfront
