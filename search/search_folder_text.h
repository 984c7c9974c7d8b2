// The folder box of the file page names folders of the desktop as
// "デスクトップ" followed by their path below the desktop root.
#pragma once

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

}  // namespace search
