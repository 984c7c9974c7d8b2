/*
 * Folders are worked out from environment variables and module paths, and those the program writes
 * to are created on the way. SettingsFolder builds on XdgFolder and EnsurePrivateFolder, while
 * ProgramRuntimeFolder, whose fallback lies in the shared /tmp, goes through the stricter
 * EnsureOwnPrivateFolder. Failure comes back as nullopt or an empty string, and nothing is cached,
 * so a later call reads the environment again.
 */
#include "platform/standard_folders.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // stat follows links, so a link to a folder passes here; the mode of a folder that already
    // existed stays as it was.
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

namespace {

// Makes the folder (0700) when missing; true when it is then a real folder
// owned by this user, its mode brought to 0700.
bool EnsureOwnPrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat status {};
    // lstat looks at the name itself, so a link fails the folder check below even when it points
    // to a folder of this user.
    if (::lstat(folder.c_str(), &status) != 0) return false;
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) return false;
    return (status.st_mode & 0777) == 0700 || ::chmod(folder.c_str(), 0700) == 0;
}

}  // namespace

std::optional<std::string> ProgramRuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime != nullptr && runtime[0] == '/'
                                   ? JoinPath(runtime, "Corvanta-MortenaB")
                                   : "/tmp/Corvanta-MortenaB-" + std::to_string(::getuid());
    if (!EnsureOwnPrivateFolder(folder)) return std::nullopt;
    return folder;
}

std::optional<std::string> SettingsFolder() {
    const auto config = XdgFolder("XDG_CONFIG_HOME", ".config");
    if (!config) return std::nullopt;
    std::error_code error;
    // `error` keeps this call from throwing; if the parent is still missing afterwards, the mkdir
    // in EnsurePrivateFolder fails and the result is nullopt.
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
