// The folders the system knows by role: the program folder (read-only inputs
// beside the executable), the per-user data folder, the samples folder, the
// settings folder that stands where Windows programs kept their profile files
// ("the Windows folder"), the user's shell folders, and the set of system
// folders that no desktop or walk may enter. Folder paths end in "/".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.h"

// The program folder, fixed once at start-up.
const std::string& ProgramFolder();
void SetProgramFolder(std::string_view folder);

// The program folder that belongs to an executable: <exe dir>/../share/mortenab/.
std::string ProgramFolderForExecutable(std::string_view executablePath);

// Shell folder numbers that `GetSpecialFolderPath` answers.
inline constexpr int kCsidlPersonal = 0x05;
inline constexpr int kCsidlDesktopDirectory = 0x10;
inline constexpr int kCsidlAppData = 0x1A;

// The path of a shell folder (without a trailing "/"); nothing when the
// system has none for that number.
std::optional<std::string> GetSpecialFolderPath(int csidl);

// The maker's folder in the application-data folder, created (mode 0700)
// when missing; no trailing "/". Nothing when it cannot be created.
std::optional<std::string> GetMakerDataFolder();

// The program's per-user data folder, created (mode 0700) when missing,
// ending in "/". Nothing when it cannot be created.
std::optional<std::string> GetDataFolder();

// The samples folder: the data folder's "Samples/" (not created here).
std::string GetSamplesFolder();

// The settings folder for the program's own profile files, created (mode
// 0700) when missing, ending in "/"; nothing when it cannot be created.
std::optional<std::string> GetWindowsFolder();

// The system folders (the operating system's own trees); settable for tests.
const std::vector<std::string>& SystemFolders();
void SetSystemFolders(std::vector<std::string> folders);

// How a path relates to the program folder and the system folders.
enum PathRelation : int {
    kPathUnknown = -1,  // the path does not exist or is too long
    kPathUnrelated = 0,
    kPathIsProgramFolder = 1,
    kPathContainsProgramFolder = 2,
    kPathInsideProgramFolder = 3,
    kPathIsSystemFolder = 4,
    kPathContainsSystemFolder = 5,
    kPathInsideSystemFolder = 6,
};

// The program-folder relations are tested first, then the system folders.
int GetPathRelation(std::string_view path);

// The same for a path already in canonical form (absolute, no links, no "."
// or ".." parts, no trailing "/"), as a walk that never follows links makes
// them from its root's canonical form.
int GetCanonicalPathRelation(const std::string& canonicalPath);

// A sub-folder the tree shows and a walk enters: a real folder (never a
// link), not hidden, not the program folder or a system folder nor inside
// one. `canonicalFolder` is the canonical form of the folder listed.
bool IsBrowsableSubfolder(const std::string& canonicalFolder, const platform::FolderEntry& entry);
