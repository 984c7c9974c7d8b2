/*
 * Gathers the whole folder list before handing anything out, then filters it lazily.
 * GetFirstFolder fills the list and rewinds the cursor; GetNextFolder moves the cursor on and
 * reads a folder's colour file only when its turn comes. Folders created after the gathering are
 * therefore not seen by that walk.
 */
#include "store/folder_walker.h"

#include <algorithm>

#include "platform/paths.h"
#include "platform/utf8.h"
#include "store/folder_info.h"
#include "store/known_folders.h"

int FolderWalker::SetFilter(int colour) {
    filter_ = colour;
    return 0;
}

int FolderWalker::GetFirstFolder(std::optional<std::string_view> start, bool includeSubFolders,
                                 std::string& path) {
    if (start) {
        root_ = platform::WithoutTrailingSeparator(*start);
        // The start folder heads the list and must pass the filter like its sub-folders.
        list_.assign(1, root_);
        if (includeSubFolders) CollectSubFolders(root_);
    }
    cursor_ = 0;
    return GetNextFolder(path);
}

int FolderWalker::GetNextFolder(std::string& path) {
    while (cursor_ < list_.size()) {
        const std::string& folder = list_[cursor_++];
        // The default 0 makes a folder without a readable colour file count as colour 0.
        const int value = ReadFolderInfo(platform::JoinPath(folder, "info.ini"), 0);
        if (filter_ == -1 || filter_ == FolderColourOf(value)) {
            path = folder;
            return 1;
        }
    }
    list_.clear();
    path.clear();
    return 0;
}

int FolderWalker::CollectSubFolders(const std::string& folder) {
    // The canonical form is obtained once here and then extended name by name, beside the path as
    // the caller spelled it.
    return CollectSubFolders(folder, platform::CanonicalPath(folder));
}

int FolderWalker::CollectSubFolders(const std::string& folder, const std::string& canonicalFolder) {
    const auto entries = platform::ListFolder(folder);
    if (!entries) return 0;
    struct Named {
        std::string sortKey;
        std::string name;
    };
    std::vector<Named> taken;
    for (const platform::FolderEntry& entry : *entries) {
        if (IsBrowsableSubfolder(canonicalFolder, entry)) {
            taken.push_back({platform::ToUpperAscii(entry.name), entry.name});
        }
    }
    std::sort(taken.begin(), taken.end(), [](const Named& a, const Named& b) {
        // Names equal but for ASCII case fall back to byte order, so "A" comes before "a" whatever
        // order the listing had.
        return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.name < b.name;
    });
    for (const Named& sub : taken) {
        const std::string path = platform::JoinPath(folder, sub.name);
        // Added before descending, so a parent precedes its sub-folders in the walk.
        list_.push_back(path);
        CollectSubFolders(path, platform::JoinPath(canonicalFolder, sub.name));
    }
    return static_cast<int>(taken.size());
}
