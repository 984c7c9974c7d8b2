#include "search/search_folder_text.h"

namespace search {
namespace {

std::string_view WithoutTrailingSeparators(std::string_view path) {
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
    if (root == "/") return std::string(kDesktopFolderName) + "/" + std::string(rest);
    if (!rest.starts_with('/')) return std::string(chosen);
    return std::string(kDesktopFolderName) + std::string(rest);
}

}  // namespace search
