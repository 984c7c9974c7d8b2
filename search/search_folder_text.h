// The folder box of the file page names folders of the desktop as
// "デスクトップ" followed by their path below the desktop root. Here are the
// two directions between such a text and a path, and the check of the folder
// a search may walk.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace search {

inline constexpr std::string_view kDesktopFolderName = "デスクトップ";

// The box text for a folder chosen in the folder browser: the desktop root
// itself gives "デスクトップ", a folder below it (compared at a separator)
// "デスクトップ" and its path below the root; any other folder stays as it is,
// so that the search refuses it rather than searching some folder below the
// root.
std::string ChosenFolderText(std::string_view chosen, std::string_view desktopRoot);

// The path a folder text names: one trailing "/" dropped, "デスクトップ"
// becoming the desktop root and "デスクトップ/rest" the root's "rest"; any
// other text is taken as a path as it is.
std::string NormalizeSearchFolder(std::string_view text, std::string_view desktopRoot);

// The message for a folder path a search may not walk, or nothing: it must
// be the desktop root or lie below it after canonicalisation (so that ".."
// cannot leave the desktop), must exist as a folder, and must not be or lie
// in the program folder or a system folder.
std::optional<std::string> SearchFolderError(const std::string& path,
                                             const std::string& desktopRoot);

}  // namespace search
