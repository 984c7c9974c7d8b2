/*
 * Finds the path of the program's INI file, fills its installation keys and reads one flag from
 * it; the path is passed into each call, so no state is kept here.
 */
#include "app/core/settings_file.h"

#include "platform/app_title.h"
#include "platform/paths.h"
#include "platform/private_profile.h"
#include "store/known_folders.h"

namespace {

constexpr std::string_view kVersion = "1.0";

void FillWhenEmpty(const std::string& file, std::string_view key, const std::string& value) {
    namespace profile = platform::profile;
    // The default "" makes a missing key and an empty one look the same, so both are filled.
    if (profile::GetString(platform::kAppTitle, key, "", file).empty()) {
        profile::WriteString(platform::kAppTitle, key, value, file);
    }
}

}  // namespace

std::string SettingsFilePath() {
    const auto folder = GetWindowsFolder();
    return folder ? platform::JoinPath(*folder, "MortenaB.ini") : std::string{};
}

void FillInstallationKeys(const std::string& settingsFile, const std::string& programFolder) {
    FillWhenEmpty(settingsFile, "VERSION", std::string(kVersion));
    // The inner call strips a trailing separator first, so that FolderOf goes up from the program
    // folder itself: "/opt/app/bin/" gives "/opt/app".
    const std::string parent = platform::WithoutTrailingSeparator(
        platform::FolderOf(platform::WithoutTrailingSeparator(programFolder)));
    FillWhenEmpty(settingsFile, "INSTPATH", parent);
}

bool NewTwainRows(const std::string& settingsFile) {
    return platform::profile::GetInt(platform::kAppTitle, "NewTWAIN", 0, settingsFile) != 0;
}
