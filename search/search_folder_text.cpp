/*
 * Converts between the folder text shown to the user and real paths, and decides whether a search
 * may walk the result. A chosen path becomes text by replacing the desktop root with its display
 * name, and normalizing reverses that. Neither conversion checks that the folder exists or is
 * allowed, so a normalized path still has to pass the final check, which returns a message to show
 * or nothing when the folder is accepted.
 */
#include "search/search_folder_text.h"

#include "platform/paths.h"
#include "store/known_folders.h"

namespace search {
namespace {

constexpr std::string_view kRetype = "\n入力し直してください。";

std::string_view WithoutTrailingSeparators(std::string_view path) {
    // Stops at one character so that the root path "/" is not reduced to an empty string.
    while (path.size() > 1 && path.ends_with('/'))
        path.remove_suffix(1);
    return path;
}

}  // namespace

std::string ChosenFolderText(std::string_view chosen, std::string_view desktopRoot) {
    const std::string_view root = WithoutTrailingSeparators(desktopRoot);
    const std::string_view path = WithoutTrailingSeparators(chosen);
    if (root.empty() || !path.starts_with(root)) return std::string(chosen);
    const std::string_view rest = path.substr(root.size());
    if (rest.empty()) return std::string(kDesktopFolderName);
    // The root "/" has already taken the separator, so for "/a" the rest is "a" and the slash must
    // be put back.
    if (root == "/") return std::string(kDesktopFolderName) + "/" + std::string(rest);
    // Rejects a sibling that merely shares the prefix: with root "/u/Desk", "/u/Desk2" leaves "2"
    // and is returned unchanged, while "/u/Desk/a" leaves "/a".
    if (!rest.starts_with('/')) return std::string(chosen);
    return std::string(kDesktopFolderName) + std::string(rest);
}

std::string NormalizeSearchFolder(std::string_view text, std::string_view desktopRoot) {
    if (text.size() > 1 && text.ends_with('/')) text.remove_suffix(1);
    if (text == kDesktopFolderName) return std::string(desktopRoot);
    if (text.starts_with(kDesktopFolderName) &&
        text.substr(kDesktopFolderName.size()).starts_with('/')) {
        // The extra 1 skips the separator, so JoinPath receives a relative remainder.
        return platform::JoinPath(desktopRoot, text.substr(kDesktopFolderName.size() + 1));
    }
    return std::string(text);
}

std::optional<std::string> SearchFolderError(const std::string& path,
                                             const std::string& desktopRoot) {
    const std::string invalid = "検索対象フォルダが不正です。" + std::string(kRetype);
    if (path.empty() || desktopRoot.empty() || !platform::IsSameOrInside(path, desktopRoot)) {
        return invalid;
    }
    const std::string canonical = platform::CanonicalPath(path);
    if (platform::KindOf(canonical) != platform::EntryKind::Folder) {
        return "検索対象フォルダを発見出来ませんでした。" + std::string(kRetype);
    }
    // Lying below the desktop root is not enough, since a program or system folder may lie there
    // too.
    switch (GetCanonicalPathRelation(canonical)) {
        case kPathIsProgramFolder:
        case kPathInsideProgramFolder:
        case kPathIsSystemFolder:
        case kPathInsideSystemFolder:
            return invalid;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace search
