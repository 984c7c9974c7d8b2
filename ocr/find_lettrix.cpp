/*
 * Detects the installed product by reading its folder and version from the settings file and
 * checking that the executable is really there. The version text becomes a number and then a
 * class, and the caller's folder is written only on success.
 */
#include "ocr/find_lettrix.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "platform/private_profile.h"
#include "store/known_folders.h"

namespace ocr {
namespace {

constexpr const char* kSection = "E_LETTRIX";
constexpr const char* kExecutable = "e_lettrix.exe";

// The leading decimal number of `text` ("9.5" is 9.5); 0 without one.
double VersionNumber(const std::string& text) {
    double version = 0;
    // When no number can be read, `version` keeps its 0, which VersionClass reports as absent.
    std::from_chars(text.data(), text.data() + text.size(), version);
    return version;
}

int VersionClass(double version) {
    if (version <= 0) return kLettrixAbsent;
    // Goes from high to low so that the first match is the largest: 6.5 gives 6, and 3.2 matches
    // none and gives 1.
    for (int versionClass : {7, 6, 5, 4}) {
        if (version >= versionClass) return versionClass;
    }
    return 1;
}

}  // namespace

int FindLettrix(std::string* folder) {
    const std::optional<std::string> windows = GetWindowsFolder();
    if (!windows) return kLettrixAbsent;
    const std::string file = platform::JoinPath(*windows, "E_Lettrix.ini");
    const std::string installed = platform::profile::GetString(kSection, "INSTPATH", "", file);
    std::error_code error;
    if (installed.empty() ||
        !std::filesystem::is_regular_file(platform::JoinPath(installed, kExecutable), error))
        return kLettrixAbsent;
    const int versionClass =
        VersionClass(VersionNumber(platform::profile::GetString(kSection, "VERSION", "0", file)));
    if (versionClass != kLettrixAbsent && folder != nullptr) *folder = installed;
    return versionClass;
}

}  // namespace ocr
