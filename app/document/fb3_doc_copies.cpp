// CFB3Doc: the file side of copying or moving a document of the current
// folder into another folder. The checks come first, then the files are
// copied beside the sources; the caller moves the records and only then
// removes the sources (or the copies, when the records could not follow).
#include "app/document/document_files.h"
#include "app/document/fb3_doc.h"
#include "platform/paths.h"
#include "store/item_entry.h"
#include "store/show_folder_db_error.h"

namespace {

// A name of the destination's folder may grow by the attached text's ".TXT"
// and a separator; the whole must stay below this many bytes.
constexpr std::size_t kPathRoom = 260;

bool Exists(const std::string& path) {
    return platform::KindOf(path) != platform::EntryKind::Missing;
}

// Code 2 or 5 of CopyObjectToFolder for one page, else 0.
std::int32_t CheckPageName(CFolderDB& destinationDb, const ItemInfo& page,
                           const std::string& destination, std::string& name) {
    std::int32_t found = 0;
    std::int32_t itemNo = 0;
    if (ShowFolderDbErrorIfAny(destinationDb.FindItem(page.Title, page.ItemExt, found, itemNo)))
        return -1;
    std::int32_t code = 0;
    if (found != 0) {
        code = 2;
    } else if (destination.size() + page.Title.size() + page.ItemExt.size() + 6 >= kPathRoom) {
        code = 5;
    }
    if (code != 0) name = ItemFileName(page);
    return code;
}

// Code 3 or 4 of CopyObjectToFolder for the pages' files, else 0.
std::int32_t CheckFiles(const std::vector<ItemInfo>& pages, const std::string& source,
                        const std::string& destination, std::string& name) {
    for (const ItemInfo& page : pages) {
        for (const std::string& file : PageFileNames(page)) {
            const std::int32_t code = !Exists(platform::JoinPath(source, file))       ? 3
                                      : Exists(platform::JoinPath(destination, file)) ? 4
                                                                                      : 0;
            if (code != 0) {
                name = file;
                return code;
            }
        }
    }
    return 0;
}

}  // namespace

std::int32_t CFB3Doc::CopyObjectToFolder(int index, CFolderDB& destinationDb, std::string& name,
                                         const std::string& source,
                                         const std::string& destination) {
    name.clear();
    if (!holder_.IsValidIndex(index)) return -1;
    const ObjectKey key = holder_.GetAt(index).Key();
    if (key.Kind == ObjectKey::kStack) {
        StackInfo stack;
        if (ShowFolderDbErrorIfAny(folderDb_.GetStackInfo(key.Number, stack))) return -1;
        std::int32_t found = 0;
        std::int32_t stackNo = 0;
        if (ShowFolderDbErrorIfAny(destinationDb.FindStack(stack.StackTitle, found, stackNo)))
            return -1;
        if (found != 0) {
            name = stack.StackTitle;
            return 1;
        }
    }
    std::vector<ItemInfo> pages;
    if (!ReadDocumentPages(key, pages)) return -1;
    for (const ItemInfo& page : pages) {
        if (const std::int32_t code = CheckPageName(destinationDb, page, destination, name))
            return code;
    }
    return CheckFiles(pages, source, destination, name);
}

std::optional<TransferredFiles> CFB3Doc::MoveObjectToFolder(int index, const std::string& source,
                                                            const std::string& destination) {
    if (!holder_.IsValidIndex(index)) return std::nullopt;
    std::vector<ItemInfo> pages;
    if (!ReadDocumentPages(holder_.GetAt(index).Key(), pages)) return std::nullopt;
    TransferredFiles files = FilesBetween(pages, source, destination);
    if (const auto failure = CopyAllOrNone(files)) {
        ReportCopyFailure("ファイルをコピーできませんでした。", *failure);
        return std::nullopt;
    }
    return files;
}

void CFB3Doc::RemoveTransferredCopies(const TransferredFiles& files) {
    RemoveFilesTellingKept(files.copies);
}

bool CFB3Doc::RemoveTransferredSources(const TransferredFiles& files) {
    return RemoveFilesTellingKept(files.sources);
}

bool CFB3Doc::ReadDocumentPages(const ObjectKey& key, std::vector<ItemInfo>& pages) {
    if (key.Kind == ObjectKey::kStack) return ReadStackPages(key.Number, pages);
    ItemInfo item;
    if (ShowFolderDbErrorIfAny(folderDb_.GetItemInfo(key.Number, item))) return false;
    pages.push_back(std::move(item));
    return true;
}
