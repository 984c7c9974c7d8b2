// Thumbnails of printed documents (PDF and office files) made from the page
// the virtual printer renders, and the registration of the PDF files the PDF
// conversion wrote into the current folder.
#include "app/document/fb3_doc.h"

#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/item_entry.h"
#include "store/result_codes.h"
#include "store/show_folder_db_error.h"

namespace {

constexpr const char* kPdfCaption = "PDF";
// The levels of a registered PDF: printed (its thumbnail from the virtual
// printer), no OLE, its text searchable.
constexpr std::int32_t kPrintedLevel = 2;
constexpr std::int32_t kSearchableText = 1;

}  // namespace

bool CFB3Doc::MakePrintedThumbnail(const ItemInfo& item, const std::string& path,
                                   const PrinterCapture& capture) {
    imaging::ImagingControl* control = PrepareLeadControl(false);
    if (control == nullptr) return false;
    return UseCapturedFirstPage(*control, capture, path, {},
                                [&] { import_.CreateThumbnail(folderDb_, *control, item); });
}

// The row is checked before anything else is done for it, so that a failed
// registration leaves no thumbnail and no entry behind (an entry of item 0
// would name no document).
bool CFB3Doc::RegisterMadePdf(const std::string& name, const PrinterCapture& capture) {
    const std::string path = platform::JoinPath(holder_.GetPath(), name);
    if (platform::KindOf(path) != platform::EntryKind::File) {
        platform::Warn("ファイル " + name + " を発見できませんでした。", kPdfCaption);
        return false;
    }
    const std::size_t dot = name.rfind('.');
    const std::int32_t today = today_();
    ItemInfo item{.Title = name.substr(0, dot),
                  .ItemExt = dot == std::string::npos ? std::string() : name.substr(dot + 1),
                  .ImageLevel = kPrintedLevel,
                  .FullTextLevel = kSearchableText,
                  .OfficialDate = today,
                  .LastModifiedDate = today,
                  .LastAccessedDate = today};
    const std::int32_t registered = folderDb_.RegisterItem(item);
    // The store leaves no message of its own for a title that is taken.
    if (registered == fdb::kDuplicateItem) {
        platform::Warn(
            "ファイル " + name + " を登録できませんでした。\n同名のタイトルが存在します。",
            kPdfCaption);
        return false;
    }
    if (ShowFolderDbErrorIfAny(registered)) return false;
    SetCreatorToUserName(item.ItemNo);
    MakePrintedThumbnail(item, path, capture);
    ItemEntry entry = ItemEntry::ForItem(item);
    std::int32_t found = 0;
    platform::OleDate stamped;
    if (ShowFolderDbErrorIfAny(folderDb_.GetThumbSizeDate(item.ItemNo, entry.ThumbSizeX,
                                                          entry.ThumbSizeY, stamped, found)) ||
        found == 0) {
        entry.ThumbSizeX = entry.ThumbSizeY = ItemEntry::kMinThumbSide;
    }
    AddEntryToPane(std::move(entry), nullptr, item, true);
    return true;
}
