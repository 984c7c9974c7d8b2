/*
 * Finds a title for the copy of an item or a stack by trying numbered candidates in turn. Each
 * candidate is first looked up, for items in the folder's files as well as its database, and then
 * put to the title rules. A taken name leads to the next number, while a failed lookup or a title
 * that is too long ends the search.
 */
#include "app/document/copy_names.h"

#include "app/document/document_files.h"
#include "import/import_names.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "store/folder_db.h"
#include "store/result_codes.h"
#include "store/show_folder_db_error.h"

namespace {

// Failed is kept apart from Taken so that a database error ends the search instead of leading to
// the next number.
enum class Lookup { Free, Taken, Failed };

// A name no record can carry (refused by the title rule) is free.
Lookup FindName(CFolderDB& db, std::string_view title, std::string_view extension) {
    std::int32_t found = 0;
    std::int32_t itemNo = 0;
    const std::int32_t code = db.FindItem(title, extension, found, itemNo);
    if (code == fdb::kBadArgument) return Lookup::Free;
    if (ShowFolderDbErrorIfAny(code)) return Lookup::Failed;
    return found != 0 ? Lookup::Taken : Lookup::Free;
}

Lookup FindStackTitle(CFolderDB& db, std::string_view title) {
    std::int32_t found = 0;
    std::int32_t stackNo = 0;
    const std::int32_t code = db.FindStack(title, found, stackNo);
    if (code == fdb::kBadArgument) return Lookup::Free;
    if (ShowFolderDbErrorIfAny(code)) return Lookup::Failed;
    return found != 0 ? Lookup::Taken : Lookup::Free;
}

bool AnyFileExists(const std::string& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (platform::KindOf(platform::JoinPath(folder, name)) != platform::EntryKind::Missing)
            return true;
    return false;
}

// The checks on one candidate, in order; the first that is not Free
// decides.
Lookup ItemNameLookup(CFolderDB& db, const std::string& folder, const ItemInfo& source,
                      const std::string& copy) {
    // The disk is checked as well as the database, since a file can exist that no record names.
    if (AnyFileExists(folder, PageFileNames(source, copy))) return Lookup::Taken;
    if (const Lookup item = FindName(db, copy, source.ItemExt); item != Lookup::Free) return item;
    // An item whose file would be the copy's attached text.
    if (const Lookup text = FindName(db, copy + "." + source.ItemExt, "TXT"); text != Lookup::Free)
        return text;
    // A text item ("a.doc.TXT") copied: an item whose attached text the copy's
    // file would be ("a.docのコピー").
    const std::size_t dot = source.Title.rfind('.');
    if (platform::ToLowerAscii(source.ItemExt) != "txt" || dot == std::string::npos)
        return Lookup::Free;
    // The copy begins with the source's title, so the rest is the added suffix. For title "a.doc"
    // and copy "a.docのコピー", the lookup is for title "a" with extension "docのコピー".
    const std::string suffix = copy.substr(source.Title.size());
    return FindName(db, std::string_view(source.Title).substr(0, dot),
                    source.Title.substr(dot + 1) + suffix);
}

int ValidateItemName(const std::string& title, const std::string& extension,
                     std::size_t nameLimit) {
    // Without an extension only the title rule applies; otherwise title and extension are checked
    // together against the folder's name limit.
    return extension.empty() ? ValidateTitle(title)
                             : ValidateTitleAndExt(title, extension, nameLimit);
}

}  // namespace

std::string CopyTitle(std::string_view title, int n) {
    // For "a" the first try gives "aのコピー" and the second "aのコピーその2".
    return std::string(title) + (n == 1 ? "のコピー" : "のコピーその" + std::to_string(n));
}

CopyName ChooseItemCopyName(CFolderDB& db, const std::string& folder, const ItemInfo& source) {
    const std::size_t nameLimit = FileNameLimit(folder);
    for (int n = 1; n <= kCopyNameTries; ++n) {
        std::string copy = CopyTitle(source.Title, n);
        const Lookup lookup = ItemNameLookup(db, folder, source, copy);
        if (lookup == Lookup::Failed) return {CopyNameOutcome::LookupFailed, {}};
        if (lookup == Lookup::Taken) continue;
        // Free does not yet mean usable: a name the database refused as an argument also arrives
        // as Free, and this check decides on it.
        const int valid = ValidateItemName(copy, source.ItemExt, nameLimit);
        if (valid == 0) return {CopyNameOutcome::Chosen, std::move(copy)};
        // Later candidates are never shorter, so trying on would not help. Any other refusal moves
        // on to the next number.
        if (valid == kNameTitleTooLong || valid == kNameTooLongForTextFile)
            return {CopyNameOutcome::TooLong, {}};
    }
    return {CopyNameOutcome::UsedUp, {}};
}

CopyName ChooseStackCopyName(CFolderDB& db, std::string_view title) {
    for (int n = 1; n <= kCopyNameTries; ++n) {
        std::string copy = CopyTitle(title, n);
        // Stacks are looked up by title in the database only, with no check of files or
        // extensions.
        const Lookup lookup = FindStackTitle(db, copy);
        if (lookup == Lookup::Failed) return {CopyNameOutcome::LookupFailed, {}};
        if (lookup == Lookup::Taken) continue;
        const int valid = ValidateTitle(copy);
        if (valid == 0) return {CopyNameOutcome::Chosen, std::move(copy)};
        if (valid == kNameTitleTooLong) return {CopyNameOutcome::TooLong, {}};
    }
    // Reached when every number up to kCopyNameTries was taken or refused.
    return {CopyNameOutcome::UsedUp, {}};
}
