/*
 * Looks the work folder up in the ini file and falls back to the settings folder, storing that
 * choice for later runs.
 */
#include "twainport/scan_work_folder.h"

#include <optional>

#include "platform/paths.h"
#include "platform/private_profile.h"
#include "twainport/scanner_settings_folder.h"

namespace twainport {
namespace {

std::string ReadWorkFolder() {
    const std::optional<std::string> ini =
        ScannerSettingsPath(ScannerSettingsFile::TwainScannerIni);
    if (!ini) return {};
    const std::string stored =
        platform::profile::GetString("SCANWORKDIR", "TMPSCANFILEDIR", "", *ini);
    if (!stored.empty()) return platform::WithTrailingSeparator(stored);
    const std::string folder = ScannerSettingsFolder().value_or("");
    if (!folder.empty())
        platform::profile::WriteString("SCANWORKDIR", "TMPSCANFILEDIR", folder, *ini);
    return folder;
}

}  // namespace

std::string ScanWorkFolder() {
    // The first call's answer is kept until the process ends, even an empty one, so later edits of
    // the ini file go unseen.
    static const std::string folder = ReadWorkFolder();
    return folder;
}

}  // namespace twainport
