/*
 * Looks for a clash in the folder's database first and on its disk second, and stops at the first
 * one found. Refused sets that order: DocumentClash puts its questions through HasItem, then
 * FileExists looks for the page's file and its attached text. A failed look-up comes back as
 * nullopt and refuses the page, since a clash cannot be ruled out.
 */
#include "app/document/paste_clash_check.h"

#include <utility>

#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/utf8.h"
#include "store/folder_db.h"
#include "store/item_entry.h"
#include "store/result_codes.h"
#include "store/show_folder_db_error.h"

namespace {

constexpr std::string_view kTextExtension = "TXT";

}  // namespace

// label_ is taken from folder_ because the parameter has been moved from by then; this relies on
// folder_ being declared before label_.
PasteClashCheck::PasteClashCheck(CFolderDB& db, std::string folder, std::string caption)
    : db_(db),
      folder_(std::move(folder)),
      label_(platform::FileNameOf(folder_)),
      caption_(std::move(caption)) {}

bool PasteClashCheck::Refused(const ItemInfo& page, FileClash fileClash) {
    const std::string name = ItemFileName(page);
    const std::optional<std::string> clash = DocumentClash(page, name);
    // Nothing means a failed look-up that was already shown, a name means a clash still to be
    // told, and an empty string means the database holds none.
    if (!clash) return true;
    if (!clash->empty()) {
        TellDocumentClash(*clash);
        return true;
    }
    if (FileExists(name)) {
        if (fileClash == FileClash::AsDocument) {
            TellDocumentClash(name);
        } else {
            TellFileClash(name);
        }
        return true;
    }
    // A file standing where the attached text would go belongs to someone:
    // it is never replaced.
    const std::string text = name + "." + page.TextExt;
    if (!page.TextExt.empty() && FileExists(text)) {
        TellFileClash(text);
        return true;
    }
    return false;
}

std::optional<std::string> PasteClashCheck::DocumentClash(const ItemInfo& page,
                                                          const std::string& name) const {
    // The page itself, then an item whose file would be the page's attached
    // text.
    for (const auto& [title, extension] :
         {std::pair{page.Title, page.ItemExt}, std::pair{name, std::string(kTextExtension)}}) {
        // For title "a" and extension "JPG" this asks for item "a" with "JPG", then for item
        // "a.JPG" with "TXT".
        const std::optional<bool> has = HasItem(title, extension);
        if (!has) return std::nullopt;
        if (*has) return name;
    }
    // A text page "t.e.TXT" would be the attached text of an item "t.e".
    const std::size_t dot = page.Title.rfind('.');
    // The split is at the last dot: a text page titled "a.b.JPG" asks for item "a.b" with
    // extension "JPG". A title without a dot names no such item.
    if (platform::ToUpperAscii(page.ItemExt) == kTextExtension && dot != std::string::npos) {
        const std::optional<bool> has =
            HasItem(page.Title.substr(0, dot), page.Title.substr(dot + 1));
        if (!has) return std::nullopt;
        if (*has) return name;
    }
    return std::string();
}

std::optional<bool> PasteClashCheck::HasItem(const std::string& title,
                                             const std::string& extension) const {
    std::int32_t found = 0;
    std::int32_t itemNo = 0;
    const std::int32_t code = db_.FindItem(title, extension, found, itemNo);
    // This comes before the general error check, which would turn the code into a failed look-up
    // and refuse the page.
    if (code == fdb::kBadArgument) return false;
    if (ShowFolderDbError(code, false, &db_) != fdb::kOk) return std::nullopt;
    return found != 0;
}

bool PasteClashCheck::FileExists(const std::string& name) const {
    // Whatever stands under the name counts, a folder as well as a file.
    return platform::KindOf(platform::JoinPath(folder_, name)) != platform::EntryKind::Missing;
}

void PasteClashCheck::TellDocumentClash(const std::string& name) const {
    platform::Warn("フォルダ「 " + label_ + " 」内に同名の文書「 " + name +
                       " 」が存在します。\n貼り付けを中止します。",
                   caption_, platform::Raise::MainWindow);
}

void PasteClashCheck::TellFileClash(const std::string& name) const {
    platform::Warn("フォルダ「 " + label_ + " 」内に同名のファイル「 " + name +
                       " 」が存在します。\n貼り付けを中止します。",
                   caption_, platform::Raise::MainWindow);
}
