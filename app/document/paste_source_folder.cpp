/*
 * Checks a folder path by its spelling first and on disk second, and gives back its canonical form
 * or nothing.
 */
#include "app/document/paste_source_folder.h"

#include "platform/paths.h"

namespace {

constexpr std::string_view kDatabaseFile = "info.mdb";

// True when every step between the separators of the absolute `path` is a
// name: no ".", "..", nor an empty step.
bool HasOnlyNamedSteps(std::string_view path) {
    // Starts behind the leading "/", which the caller has checked. In "/a//b" the second step,
    // from index 3, is empty and the path is refused.
    std::size_t start = 1;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view step = path.substr(start, end - start);
        if (step.empty() || step == "." || step == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::optional<std::string> PasteSourceFolder(std::string_view folder) {
    const std::string path = platform::WithoutTrailingSeparator(folder);
    if (!path.starts_with('/') || path == "/" || !HasOnlyNamedSteps(path)) return std::nullopt;
    std::string canonical = platform::CanonicalPath(path);
    // Both looks use the canonical path, the very one returned.
    if (platform::KindOf(canonical) != platform::EntryKind::Folder ||
        platform::KindOf(platform::JoinPath(canonical, kDatabaseFile)) !=
            platform::EntryKind::File) {
        return std::nullopt;
    }
    return canonical;
}
