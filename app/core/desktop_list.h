// The desktops: the root folders the user keeps documents under, at most ten,
// as the desktop bar lists them (each path ending in "/"). Their storage in
// the profile ("DesktopHistory0" to "DesktopHistory9", "CurrentDesktopIndex"),
// the checks of a desktop to be added or shown, and the list following a
// folder that was renamed or moved.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ProfileStore;

inline constexpr int kMaxDesktops = 10;

struct DesktopHistory {
    std::vector<std::string> lines;
    int selected = 0;  // the line "CurrentDesktopIndex" names
};

// The stored desktops in order. An empty value is skipped, so a gap left by
// an earlier version does not lose the desktops after it; the selection is
// the line of the key "CurrentDesktopIndex" names, or 0 when it names none.
DesktopHistory LoadDesktopHistory(const ProfileStore& profile);

// Stores the lines, each spelt as the file system spells it, and the
// selected index; keys beyond the lines are emptied. A desktop whose folder
// is absent now (its medium unplugged, its share not mounted) keeps its line
// as it is.
void SaveDesktopHistory(ProfileStore& profile, const std::vector<std::string>& lines, int selected);

// The lines naming the folder `oldPath` or a folder in it follow it to
// `newPath` (both without a trailing "/"). True when a line changed.
bool RebaseDesktops(std::vector<std::string>& lines, std::string_view oldPath,
                    std::string_view newPath);

// True when the desktop can be shown: the root of a mount on a removable,
// fixed, network or RAM drive, or a folder below it that exists.
bool IsUsableDesktop(const std::string& path);

// The removable-media flag with `path` as the desktop: set on a removable
// drive, cleared on a fixed, network or RAM drive, else left as `current`.
bool RemovableMediaFlag(const std::string& path, bool current);

struct NewDesktop {
    std::string path;   // the line to add, ending in "/"
    std::string error;  // not empty: the desktop is refused with this message
};

// Checks a desktop the user asks to add (`text` as typed) against the
// listed ones.
NewDesktop CheckNewDesktop(std::string_view text, const std::vector<std::string>& lines);
