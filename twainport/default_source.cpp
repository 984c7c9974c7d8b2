/*
 * Reads and writes one key of the scanner settings file, finding the file's path anew on each
 * call.
 */
#include "twainport/default_source.h"

#include "platform/private_profile.h"
#include "platform/utf8.h"
#include "twainport/scanner_settings_folder.h"

namespace twainport {
namespace {

constexpr const char* kSection = "Current Source Sec";
constexpr const char* kKey = "SourceName";

}  // namespace

std::optional<std::string> ReadDefaultSource() {
    const auto file = ScannerSettingsPath(ScannerSettingsFile::TwainScannerIni);
    if (!file) return std::nullopt;
    // The empty default makes a missing key and an empty value look alike, so both end as no name.
    const std::string name = platform::profile::GetString(kSection, kKey, "", *file);
    if (name.empty()) return std::nullopt;
    return std::string(platform::CutToBytes(name, kDefaultSourceBytes));
}

bool WriteDefaultSource(std::string_view name) {
    const auto file = ScannerSettingsPath(ScannerSettingsFile::TwainScannerIni);
    // Without a path the write is skipped and the result is false.
    return file && platform::profile::WriteString(kSection, kKey, name, *file);
}

}  // namespace twainport
