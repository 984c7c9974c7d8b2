/*
 * Looks for the office executable in the absolute folders of PATH, in their order, then in two
 * fixed LibreOffice folders, and returns the first hit. Both document kinds lead to the same
 * program; the kind only decides whether a search happens.
 */
#include "store/office_lookup.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/paths.h"

namespace {

// The folders of $PATH, then the places LibreOffice installs itself.
std::vector<std::string> OfficeSearchFolders() {
    std::vector<std::string> folders;
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest = path;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view folder = rest.substr(0, colon);
            // Empty and relative entries, which would depend on the current directory, are passed
            // over.
            if (folder.starts_with('/')) folders.emplace_back(folder);
            rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
        }
    }
    folders.emplace_back("/usr/lib/libreoffice/program");
    folders.emplace_back("/opt/libreoffice/program");
    return folders;
}

}  // namespace

std::string FindExecutableIn(std::string_view name, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        const std::string candidate = platform::JoinPath(folder, name);
        // The kind is tested on the canonical path, so a link is judged by its target. Without the
        // kind test a searchable directory would pass X_OK.
        if (platform::KindOf(platform::CanonicalPath(candidate)) == platform::EntryKind::File &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

std::string FindOfficeServer(int kind) {
    if (kind != kOfficeWord && kind != kOfficeExcel) return {};
    return FindExecutableIn("soffice", OfficeSearchFolders());
}

std::string GetWordPath() {
    return FindOfficeServer(kOfficeWord);
}

std::string GetExcelPath() {
    return FindOfficeServer(kOfficeExcel);
}
