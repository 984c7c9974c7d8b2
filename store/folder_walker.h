// Lists a folder and the folders below it, depth first, and hands them out one
// by one, optionally only those of one folder colour ("info.ini"). The search
// uses it to choose the folders whose databases it examines. Hidden folders,
// symbolic links, the program folder and the system folders are never
// entered.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FolderWalker {
public:
    // The colour (0 to 15) to hand out, or -1 for every folder; applies from
    // the next folder examined. Returns 0.
    int SetFilter(int colour);

    // Starts a walk at `start` (its trailing "/" dropped), with or without its
    // sub-folders, and hands out the first matching folder: 1, or 0 when none
    // matches. Without a start folder the previous walk's list is walked
    // again (empty once a walk has reached its end).
    int GetFirstFolder(std::optional<std::string_view> start, bool includeSubFolders,
                       std::string& path);

    // The next matching folder: 1, or 0 (and an empty path) at the end.
    int GetNextFolder(std::string& path);

    // Appends the sub-folders of `folder`, each followed by its own, in the
    // order of their names upper-cased; returns how many it found directly in
    // `folder`.
    int CollectSubFolders(const std::string& folder);

private:
    int CollectSubFolders(const std::string& folder, const std::string& canonicalFolder);

    std::string root_;
    std::vector<std::string> list_;
    std::size_t cursor_ = 0;
    int filter_ = -1;
};
