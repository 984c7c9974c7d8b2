/*
 * Moves a folder's entries, one rename each, into a newly made folder under the work area. The
 * source is listed first and the rescue folder is made only when there is something to move, so an
 * empty source leaves no empty folder behind.
 */
#include "import/rescue_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "app/core/work_folders.h"
#include "platform/ole_date.h"
#include "platform/paths.h"

namespace {

constexpr std::string_view kRescueWorkFolder = "rescue";

// The local date and time now as "yyyymmdd-hhmmss".
std::string DatedName() {
    const platform::DateTimeParts now =
        platform::OleDate::Now().parts().value_or(platform::DateTimeParts{});
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    return text;
}

// A new rescue folder named after the time now; empty when none can be
// made.
std::string MakeRescueFolder() {
    const std::string root = WorkFolder(kRescueWorkFolder);
    if (root.empty()) return {};
    const std::string name = DatedName();
    std::string folder = platform::JoinPath(root, name);
    // mkdir itself tests whether the name is free, which leaves no gap between checking and
    // making. Names are tried as name, name-2, name-3; an error other than EEXIST ends the loop,
    // since another number would not cure it.
    for (int n = 2; ::mkdir(folder.c_str(), 0700) != 0; ++n) {
        if (errno != EEXIST) return {};
        folder = platform::JoinPath(root, name + "-" + std::to_string(n));
    }
    return folder;
}

}  // namespace

std::string MoveIntoRescueFolder(const std::string& folder) {
    const auto entries = platform::ListFolder(folder);
    if (!entries || entries->empty()) return {};
    const std::string rescue = MakeRescueFolder();
    if (rescue.empty()) return {};
    for (const platform::FolderEntry& entry : *entries) {
        std::rename(platform::JoinPath(folder, entry.name).c_str(),
                    platform::JoinPath(rescue, entry.name).c_str());
    }
    return rescue;
}
