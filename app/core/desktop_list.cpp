/*
 * Reads, writes and checks the list of desktop folders. Loading closes gaps between the stored
 * keys, and saving writes every key again. CheckNewDesktop runs a typed path through text checks,
 * the program and system folder check, DriveProblem and two searches for duplicates, and gives
 * back the line to add; it neither changes the list nor saves it. Lines end in "/", which is taken
 * off for several of the path calls and put back afterwards.
 */
#include "app/core/desktop_list.h"

#include "app/core/profile_store.h"
#include "platform/drive_kind.h"
#include "platform/paths.h"
#include "store/folder_files.h"
#include "store/known_folders.h"

namespace {

using platform::DriveKind;

std::string HistoryKey(int index) {
    return "DesktopHistory" + std::to_string(index);
}

// The line as it is to be stored: spelt as the file system spells it, or
// unchanged when the folder cannot be found now.
std::string StoredLine(const std::string& line) {
    std::string path = platform::WithoutTrailingSeparator(line);
    if (path == "/") return path;
    // A true result means failure. Otherwise the call has respelled `path` in place, and that
    // spelling is stored.
    if (GetTruePathName(path)) return line;
    return platform::WithTrailingSeparator(path);
}

bool IsMountRoot(const std::string& path, const platform::DriveInfo& drive) {
    // The path is compared with its trailing "/" on, so "/media/usb" and "/media/usb/" both match
    // a root "/media/usb/"; an empty root matches nothing.
    return !drive.root.empty() && platform::WithTrailingSeparator(path) == drive.root;
}

bool IsShownDriveKind(DriveKind kind) {
    return kind == DriveKind::Removable || kind == DriveKind::Fixed || kind == DriveKind::Remote ||
           kind == DriveKind::RamDisk;
}

std::string WithoutTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(" \t\r\n\v\f");
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

NewDesktop Refused(std::string message) {
    return {{}, std::move(message)};
}

// What the path names, a link taken for what it leads to: a desktop may be
// reached through a link.
platform::EntryKind KindFollowingLinks(const std::string& path) {
    return platform::KindOf(platform::CanonicalPath(path));
}

// The rules for a mount root and for a folder below one.
std::string DriveProblem(const std::string& path) {
    // An empty result means no problem. A mount root is judged by its drive alone; a folder below
    // one must also exist and not lie on a removable drive.
    const platform::DriveInfo drive = platform::DriveOf(path);
    if (IsMountRoot(path, drive)) {
        if (drive.floppy) return "フロッピードライブはデスクトップとして登録できません。";
        return IsShownDriveKind(drive.kind) ? "" : "パスが無効です。";
    }
    switch (KindFollowingLinks(path)) {
        case platform::EntryKind::Missing:
            return "パスが存在しません。";
        case platform::EntryKind::Folder:
            break;
        default:
            return "ディレクトリではありません。";
    }
    if (drive.kind == DriveKind::Removable) {
        return "リムーバブルメディアは、ルートディレクトリのみ登録できます。";
    }
    return IsShownDriveKind(drive.kind) ? "" : "パスが無効です。";
}

}  // namespace

DesktopHistory LoadDesktopHistory(const ProfileStore& profile) {
    DesktopHistory history;
    const int current = profile.GetInt("CurrentDesktopIndex", 0);
    for (int index = 0; index < kMaxDesktops; ++index) {
        const std::string line = profile.GetString(HistoryKey(index), "");
        if (line.empty()) continue;
        // The selection counts lines kept, not keys: with keys 0 and 2 filled and 2 current,
        // `selected` becomes 1. The size is the new line's index only while this stays ahead of
        // push_back.
        if (index == current) history.selected = static_cast<int>(history.lines.size());
        history.lines.push_back(line);
    }
    return history;
}

void SaveDesktopHistory(ProfileStore& profile, const std::vector<std::string>& lines,
                        int selected) {
    // Runs over all ten keys whatever the number of lines, so that values left from a longer list
    // are emptied; lines past the tenth are not stored.
    for (int index = 0; index < kMaxDesktops; ++index) {
        const auto at = static_cast<std::size_t>(index);
        profile.WriteString(HistoryKey(index), at < lines.size() ? StoredLine(lines[at]) : "");
    }
    profile.WriteInt("CurrentDesktopIndex", selected);
}

bool RebaseDesktops(std::vector<std::string>& lines, std::string_view oldPath,
                    std::string_view newPath) {
    bool changed = false;
    for (std::string& line : lines) {
        const auto moved =
            platform::RebasedPath(platform::WithoutTrailingSeparator(line), oldPath, newPath);
        if (!moved) continue;
        line = platform::WithTrailingSeparator(*moved);
        changed = true;
    }
    return changed;
}

bool IsUsableDesktop(const std::string& path) {
    const platform::DriveInfo drive = platform::DriveOf(path);
    if (IsMountRoot(path, drive)) return IsShownDriveKind(drive.kind);
    // The drive kind is not asked here, so a folder on a removable drive passes, though
    // CheckNewDesktop would not add it.
    return !path.empty() && KindFollowingLinks(platform::WithoutTrailingSeparator(path)) ==
                                platform::EntryKind::Folder;
}

bool RemovableMediaFlag(const std::string& path, bool current) {
    const DriveKind kind = platform::DriveOf(path).kind;
    if (kind == DriveKind::Removable) return true;
    // Any other kind says nothing about the medium, so the flag in hand is kept.
    return IsShownDriveKind(kind) ? false : current;
}

NewDesktop CheckNewDesktop(std::string_view text, const std::vector<std::string>& lines) {
    if (lines.size() >= kMaxDesktops) return Refused("これ以上登録できません。");
    const std::string typed = WithoutTrailingBlanks(text);
    if (typed.empty()) return Refused("パスが入力されていません。");
    if (typed.starts_with("//") || typed.find("://") != std::string::npos) {
        return Refused("ネットワークはデスクトップとして登録できません。");
    }
    if (!typed.starts_with('/')) return Refused("フルパスで入力してください。");
    std::string path = platform::WithoutTrailingSeparator(typed);
    // A path that does not exist cannot be compared; it is refused below as
    // missing.
    const int relation = GetPathRelation(path);
    switch (relation == kPathUnknown && platform::KindOf(path) == platform::EntryKind::Missing
                ? kPathUnrelated
                : relation) {
        // Unknown at this point means that the path is there but could not be compared, so it is
        // refused along with the protected folders.
        case kPathUnknown:
        case kPathIsProgramFolder:
        case kPathInsideProgramFolder:
        case kPathIsSystemFolder:
        case kPathInsideSystemFolder:
            return Refused("このディレクトリはデスクトップとして登録できません。");
        default:
            break;
    }
    if (std::string problem = DriveProblem(path); !problem.empty()) return Refused(problem);
    const std::string line = platform::WithTrailingSeparator(path);
    // An exact match is reported as already listed even when GetTruePathName would fail.
    for (const std::string& listed : lines) {
        if (listed == line) return Refused("すでに登録済みです。");
    }
    // This respells `path` only; `line` was built before and keeps the typed spelling until
    // SaveDesktopHistory stores it.
    if (path != "/" && GetTruePathName(path)) return Refused("パスが無効です。");
    for (const std::string& listed : lines) {
        if (platform::SamePath(listed, line)) return Refused("すでに登録済みです。");
    }
    return {line, {}};
}
