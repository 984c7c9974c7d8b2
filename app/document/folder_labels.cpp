/*
 * Cleans an edited folder label, checks it and finds unused names for new folders.
 * FolderLabelProblem expects a label that CleanFolderLabel has already trimmed, since it tests
 * only for emptiness and forbidden characters.
 */
#include "app/document/folder_labels.h"

#include "platform/paths.h"

namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";
constexpr std::string_view kForbidden = "\\/:*?\"<>|";
constexpr std::string_view kNewFolder = "新しいフォルダ";

}  // namespace

std::string CleanFolderLabel(std::string_view label) {
    const std::size_t first = label.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // A character other than a blank was found above, so the search from the end succeeds too. "
    // ..a.b.. " becomes "..a.b.." here and "a.b" at the end.
    label = label.substr(first, label.find_last_not_of(kBlanks) - first + 1);
    // A point is one byte and never part of a longer UTF-8 character.
    label = label.substr(0, label.find_last_not_of('.') + 1);
    // A label of points alone is already empty here and comes back empty.
    const std::size_t text = label.find_first_not_of('.');
    return text == std::string_view::npos ? std::string() : std::string(label.substr(text));
}

std::string FolderLabelProblem(std::string_view label) {
    if (label.empty()) return "フォルダ名を入力して下さい。";
    if (label.find_first_of(kForbidden) == std::string_view::npos) return {};
    return "フォルダ名には次の文字は使えません。\n\t\\ / : * ? \" < > |";
}

std::string NewFolderName(const std::string& folder) {
    std::string name(kNewFolder);
    // Files block a name as folders do; numbering starts at 2 because the plain name counts as the
    // first.
    for (int n = 2;
         platform::KindOf(platform::JoinPath(folder, name)) != platform::EntryKind::Missing; ++n) {
        name = std::string(kNewFolder) + " (" + std::to_string(n) + ")";
    }
    return name;
}
