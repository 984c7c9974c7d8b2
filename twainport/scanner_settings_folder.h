// The folder of the scanner libraries' settings files ("TwainScanner.ini",
// "TwainPort.kvr", "RegParam.prm"): $XDG_CONFIG_HOME/Corvanta/scanner/, made
// on first use and seeded from the program folder's "scanner/", whose files
// it lacks are copied into it. The files are read and written through the
// project's INI layer (platform/private_profile.h), "RegParam.prm" as records.
#pragma once

#include <optional>
#include <string>

namespace twainport {

enum class ScannerSettingsFile { TwainScannerIni, TwainPortKvr, RegParam };

// The folder (ending in "/"), made and seeded from `seedFolder` when
// missing; nothing when it cannot be made.
std::optional<std::string> PrepareScannerSettingsFolder(const std::string& seedFolder);

// The same, seeded from the program folder beside the module holding this
// code (libTwainPort.so in lib/: lib/../share/mortenab/scanner/).
std::optional<std::string> ScannerSettingsFolder();

// The path of one settings file in that folder; nothing when the folder
// cannot be made.
std::optional<std::string> ScannerSettingsPath(ScannerSettingsFile file);

}  // namespace twainport
