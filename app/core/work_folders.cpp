/*
 * Finds, makes, empties and rescues the folders below the data folder. Paths come from WorkFolder
 * or GetTempDir, which make the folder on demand and check it on each call, so callers need no
 * set-up step. An empty string stands for failure throughout and has to be tested before a path is
 * built on it. Rescuing lists a folder first, then makes the dated target, then renames the
 * entries into it.
 */
#include "app/core/work_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "app/core/app_folders.h"
#include "platform/ole_date.h"
#include "platform/paths.h"
#include "store/folder_files.h"

namespace {

constexpr std::string_view kRescueWorkFolder = "rescue";

// One flag for the whole process; ClearTempDir is its only user.
bool tempDirToBeCleared = true;

// Makes the folder (mode 0700) when missing; false unless it is a real
// folder afterwards.
bool EnsureRealFolder(const std::string& folder) {
    // EEXIST says only that the name is taken, perhaps by a file or a link, so the kind is checked
    // afterwards in either case.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return platform::KindOf(folder) == platform::EntryKind::Folder;
}

// The local date and time now as "yyyymmdd-hhmmss".
std::string DatedName() {
    const platform::DateTimeParts now =
        platform::OleDate::Now().parts().value_or(platform::DateTimeParts{});
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    return text;
}

}  // namespace

std::string MakeRescueFolder() {
    const std::string root = WorkFolder(kRescueWorkFolder);
    if (root.empty()) return {};
    const std::string name = DatedName();
    std::string folder = platform::JoinPath(root, name);
    // mkdir both tests and claims the name, so two callers in the same second cannot get the same
    // folder: the second one gets the suffix "-2", the next "-3". Any error other than a taken
    // name ends the loop, which would otherwise not stop.
    for (int n = 2; ::mkdir(folder.c_str(), 0700) != 0; ++n) {
        if (errno != EEXIST) return {};
        folder = platform::JoinPath(root, name + "-" + std::to_string(n));
    }
    return folder;
}

namespace {

// What `folder` holds; empty when it holds nothing or cannot be listed.
std::vector<platform::FolderEntry> Contents(const std::string& folder) {
    // A failed listing counts as empty, so the rescue functions leave such a folder alone.
    return platform::ListFolder(folder).value_or(std::vector<platform::FolderEntry>{});
}

// Renames each of `entries` from `from` into `to`; one that cannot be
// renamed stays.
void MoveEntries(const std::vector<platform::FolderEntry>& entries, const std::string& from,
                 const std::string& to) {
    for (const platform::FolderEntry& entry : entries) {
        std::rename(platform::JoinPath(from, entry.name).c_str(),
                    platform::JoinPath(to, entry.name).c_str());
    }
}

}  // namespace

std::string ScanPageFileName(int page) {
    // The number is not padded: page 12 is "12.bmp".
    return std::to_string(page) + ".bmp";
}

std::string WorkFolder(std::string_view name) {
    if (DataFolder().empty()) return {};
    const std::string work = platform::JoinPath(DataFolder(), "work");
    const std::string folder = platform::JoinPath(work, name);
    // "work" has to come first, since mkdir makes one level only.
    if (!EnsureRealFolder(work) || !EnsureRealFolder(folder)) return {};
    return platform::WithTrailingSeparator(folder);
}

std::string GetTempDir() {
    if (DataFolder().empty()) return {};
    const std::string folder = platform::JoinPath(DataFolder(), "TmpDir");
    return EnsureRealFolder(folder) ? folder : std::string{};
}

void ClearTempDir() {
    if (!tempDirToBeCleared) return;
    // Set before the work is done, so a failed attempt is not repeated later in the run, when the
    // folder may already hold files in use.
    tempDirToBeCleared = false;
    const std::string folder = GetTempDir();
    if (!folder.empty()) DeleteFolderContents(folder);
}

std::string ResetOcrInFolder() {
    const std::string folder = WorkFolder(kOcrInWorkFolder);
    // The path is handed out only after the emptying succeeded, so page images of an earlier run
    // cannot mix with the new ones.
    if (folder.empty() || !DeleteFolderContents(folder)) return {};
    return folder;
}

std::string MoveIntoRescueFolder(const std::string& folder) {
    const auto entries = Contents(folder);
    // Leaving before the rescue folder is made avoids an empty dated folder for nothing.
    if (entries.empty()) return {};
    const std::string rescue = MakeRescueFolder();
    if (!rescue.empty()) MoveEntries(entries, folder, rescue);
    return rescue;
}

std::vector<std::string> RescueWorkFolders(std::initializer_list<std::string_view> names) {
    std::vector<std::string> moved;
    std::string rescue;  // made for the first work folder that holds something
    for (const std::string_view name : names) {
        const std::string folder = WorkFolder(name);
        const auto entries = Contents(folder);
        if (folder.empty() || entries.empty()) continue;
        if (rescue.empty()) rescue = MakeRescueFolder();
        const std::string target = platform::JoinPath(rescue, name);
        // Without a target nothing more is moved: the folders already rescued are answered, and
        // this one and those after it keep their files.
        if (rescue.empty() || ::mkdir(target.c_str(), 0700) != 0) return moved;
        MoveEntries(entries, folder, target);
        moved.push_back(target);
    }
    return moved;
}
