/*
 * Reads and writes single values of a settings file as text, with conversions for integers and
 * rectangles on top. The typed calls go through Read and Write, so the length cut and the handling
 * of an empty path apply to them too. No value is cached between calls.
 */
#include "scanfront/scanner_settings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

#include "platform/private_profile.h"
#include "platform/utf8.h"
#include "twainport/scanner_settings_folder.h"

namespace scanfront {

int LeadingInt(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // Where a long is wider than an int, "3000000000" is held to 2147483647 instead of losing its
    // upper bits.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

ScannerSettings::ScannerSettings(std::string file) : file_(std::move(file)) {}

ScannerSettings ScannerSettings::InSettingsFolder() {
    // Without a settings path the object can still be used: reads find nothing and writes return
    // false.
    return ScannerSettings(
        twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainScannerIni)
            .value_or(""));
}

std::string ScannerSettings::Read(std::string_view section, std::string_view key) const {
    if (file_.empty()) return {};
    const std::string value = platform::profile::GetString(section, key, "", file_);
    return std::string(platform::CutToBytes(value, kSettingBytes));
}

bool ScannerSettings::IsPresent(std::string_view section, std::string_view key) const {
    return !Read(section, key).empty();
}

std::optional<int> ScannerSettings::ReadInt(std::string_view section, std::string_view key) const {
    const std::string value = Read(section, key);
    if (value.empty()) return std::nullopt;
    // A present text without digits gives 0 rather than nullopt, so the `missing` value of the
    // other overload does not replace it.
    return LeadingInt(value);
}

int ScannerSettings::ReadInt(std::string_view section, std::string_view key, int missing) const {
    return ReadInt(section, key).value_or(missing);
}

std::optional<PreviewRect> ScannerSettings::ReadRect(std::string_view section,
                                                     std::string_view key) const {
    const std::string value = Read(section, key);
    std::array<int, 4> parts{};
    size_t start = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The last part runs to the end of the text: "1,2,3" gives nothing, "1,2,3," gives 0 as
        // the fourth number, and "1,2,3,4,5" gives 4.
        const size_t comma = i + 1 < parts.size() ? value.find(',', start) : value.size();
        if (comma == std::string::npos) return std::nullopt;
        parts[i] = LeadingInt(value.substr(start, comma - start));
        start = comma + 1;
    }
    return PreviewRect{parts[0], parts[1], parts[2], parts[3]};
}

bool ScannerSettings::Write(std::string_view section, std::string_view key, std::string_view text) {
    return !file_.empty() && platform::profile::WriteString(section, key, text, file_);
}

bool ScannerSettings::WriteInt(std::string_view section, std::string_view key, int value) {
    return Write(section, key, std::to_string(value));
}

bool ScannerSettings::WriteRect(std::string_view section, std::string_view key,
                                const PreviewRect& rect) {
    // Right is written before top, matching the member order that ReadRect fills by position.
    return Write(section, key,
                 std::to_string(rect.left) + "," + std::to_string(rect.right) + "," +
                     std::to_string(rect.top) + "," + std::to_string(rect.bottom));
}

}  // namespace scanfront
