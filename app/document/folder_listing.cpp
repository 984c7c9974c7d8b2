/*
 * Lists a folder's browsable subfolders or tells whether there are some. Both functions share one
 * walk and differ only in their callback: one collects each name, the other stops at the first.
 */
#include "app/document/folder_listing.h"

#include <algorithm>

#include "platform/paths.h"
#include "platform/utf8.h"
#include "store/known_folders.h"

namespace {

// Calls `take` with each listable folder's name until it answers false.
template <typename Take>
void ForEachListable(const std::string& folder, Take&& take) {
    const auto entries = platform::ListFolder(folder);
    // A folder that cannot be listed looks the same as one without subfolders.
    if (!entries) return;
    const std::string canonical =
        platform::WithoutTrailingSeparator(platform::CanonicalPath(folder));
    for (const platform::FolderEntry& entry : *entries) {
        if (IsBrowsableSubfolder(canonical, entry) && !take(entry.name)) return;
    }
}

}  // namespace

std::vector<std::string> ListableSubfolders(const std::string& folder) {
    std::vector<std::string> names;
    ForEachListable(folder, [&](const std::string& name) {
        names.push_back(name);
        return true;
    });
    // Ignores ASCII case first, then compares the exact bytes, so names differing only in case
    // keep a fixed order: "b", "a", "A" sorts to "A", "a", "b".
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string upperA = platform::ToUpperAscii(a);
        const std::string upperB = platform::ToUpperAscii(b);
        return upperA != upperB ? upperA < upperB : a < b;
    });
    return names;
}

bool HasSubfolders(const std::string& folder) {
    bool found = false;
    ForEachListable(folder, [&](const std::string&) {
        found = true;
        // Answering false ends the walk, so later entries are not tested.
        return false;
    });
    return found;
}
