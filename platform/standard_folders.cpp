#include "platform/standard_folders.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace platform {

std::optional<std::string> XdgFolder(const char* variable, std::string_view fallback) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') return WithoutTrailingSeparator(value);
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return std::nullopt;
    return JoinPath(home, fallback);
}

bool EnsurePrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::optional<std::string> SettingsFolder() {
    const auto config = XdgFolder("XDG_CONFIG_HOME", ".config");
    if (!config) return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(*config, error);
    const std::string folder = JoinPath(*config, "Corvanta");
    if (!EnsurePrivateFolder(folder)) return std::nullopt;
    return WithTrailingSeparator(folder);
}

std::string ProgramFolderBeside(std::string_view modulePath) {
    const std::string moduleFolder = WithoutTrailingSeparator(FolderOf(CanonicalPath(modulePath)));
    return JoinPath(FolderOf(moduleFolder), "share/mortenab/");
}

std::string ModulePathOf(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    return CanonicalPath(info.dli_fname);
}

}  // namespace platform
