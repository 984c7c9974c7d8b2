// The folders every module finds from its environment: the per-user folders
// named by the XDG variables, the settings folder that stands where Windows
// programs kept their profile files ("the Windows folder"), and the program
// folder of read-only inputs beside a module's own folder. Folder paths
// returned end in "/" unless said otherwise.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// $variable when it holds an absolute path, else $HOME joined with
// `fallback`; no trailing "/". Nothing when neither is usable.
std::optional<std::string> XdgFolder(const char* variable, std::string_view fallback);

// Creates the folder (mode 0700) when it is missing; false when it cannot be
// created or is not a folder.
bool EnsurePrivateFolder(const std::string& folder);

// The program's private per-user folder of sockets and locks:
// $XDG_RUNTIME_DIR/Corvanta-MortenaB, or /tmp/Corvanta-MortenaB-<uid> when
// there is no runtime folder; no trailing "/". Made with mode 0700 when
// missing; nothing when it is not a folder of this user's own (a link,
// another user's folder) or cannot be made.
std::optional<std::string> ProgramRuntimeFolder();

// $XDG_CONFIG_HOME/Corvanta/, created (mode 0700) when missing; nothing when
// it cannot be created.
std::optional<std::string> SettingsFolder();

// The program folder that belongs to a module (the program in bin/, a
// library in lib/): <module dir>/../share/mortenab/.
std::string ProgramFolderBeside(std::string_view modulePath);

// The file of the loaded module (the program or a shared library) that holds
// `address`; empty when it cannot be told.
std::string ModulePathOf(const void* address);

}  // namespace platform
