// Where a thumbnail pane and its cells find the documents they show: the
// item holder, the settings, and the records and thumbnails of each element,
// read and written in the current folder's database (folder mode) or
// through the search database (hit mode). Failures come back as folder-store
// result codes; FailureText gives what the user is to be told, so that the
// caller decides when (never while painting). The pane's owner provides it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/item_holder.h"
#include "store/records.h"

class CFolderDB;
struct SettingsBlock;

namespace imaging {
struct Image;
class ImagingControl;
}  // namespace imaging

class ThumbnailRecords {
public:
    virtual ~ThumbnailRecords() = default;

    virtual ItemHolder& Holder() = 0;
    virtual const SettingsBlock& Settings() const = 0;

    // True when the records can be read now without making a folder current
    // first.
    virtual bool CanReadNow() const = 0;
    // Makes the holder's folder current when it is not; false when that was
    // refused (the user was told why).
    virtual bool KeepFolderCurrent() = 0;
    // The folder that holds the element's files, without a trailing "/".
    virtual std::string FolderOf(const ItemEntry& entry) = 0;

    // The records behind the element: a stack's with the page it shows, or
    // an item's.
    virtual std::int32_t GetObjectInfo(const ItemEntry& entry, StackInfo& stack,
                                       ItemInfo& item) = 0;
    virtual std::int32_t GetStackInfo(const ItemEntry& entry, StackInfo& stack) = 0;
    // Page `pageNo` of the element's stack.
    virtual std::int32_t Stack2Item(const ItemEntry& entry, std::int32_t pageNo,
                                    ItemInfo& page) = 0;
    // The page the element shows (a stack's current page, or the item) with
    // its stored thumbnail; `hasThumb` 0 when it has none.
    virtual std::int32_t GetShownPage(const ItemEntry& entry, ItemInfo& page, ThumbInfo& thumb,
                                      std::int32_t& hasThumb) = 0;
    // Every page of the element's stack, in page order.
    virtual std::int32_t GetPages(const ItemEntry& entry, std::vector<ItemInfo>& pages) = 0;
    // `has` 1 when the item has annotations.
    virtual std::int32_t HasAnnBox(const ItemEntry& entry, std::int32_t itemNo,
                                   std::int32_t& has) = 0;
    // Stores the stack's CurPageNo.
    virtual std::int32_t SetCurrentPage(const ItemEntry& entry, const StackInfo& stack) = 0;

    // Renames and date stamps: the stack, or the item named title "."
    // extension (ASCII case ignored), that another document of the
    // element's folder would clash with (`found` 1 and its number), and
    // writes of the fields of a fieldmask.
    virtual std::int32_t FindStack(const ItemEntry& entry, std::string_view title,
                                   std::int32_t& found, std::int32_t& stackNo) = 0;
    virtual std::int32_t FindItem(const ItemEntry& entry, std::string_view title,
                                  std::string_view extension, std::int32_t& found,
                                  std::int32_t& itemNo) = 0;
    virtual std::int32_t SetStackInfo(const ItemEntry& entry, const StackInfo& stack,
                                      std::int32_t mask) = 0;
    virtual std::int32_t SetItemInfo(const ItemEntry& entry, const ItemInfo& item,
                                     std::int32_t mask) = 0;
    // The fields of a fieldmask of several items (the pages of the
    // element's stack) in one transaction: everything or nothing changes.
    virtual std::int32_t SetItemInfos(const ItemEntry& entry, std::span<const ItemInfo> items,
                                      std::int32_t mask) = 0;

    // An item's or a page's word of a kind (attribute::k...), empty when it
    // has none; SetWord refuses a word over the kind's byte limit.
    virtual std::int32_t GetWord(const ItemEntry& entry, std::int32_t itemNo, std::string_view kind,
                                 std::string& text) = 0;
    virtual std::int32_t SetWord(const ItemEntry& entry, std::int32_t itemNo, std::string_view kind,
                                 std::string_view text) = 0;
    // The hidden imaging control of the document, made anew for examining
    // a file; null when there is none.
    virtual imaging::ImagingControl* PrepareImagingControl() = 0;

    // What the user is told of a failure `code` of the latest call; none for
    // success, and none where failures are not reported (hit mode).
    virtual std::optional<std::string> FailureText(std::int32_t code) const = 0;
    // Tells the user of a failure `code` (where failures are told); true for
    // a failure.
    bool ShowFailure(std::int32_t code) const;

    // Folder mode only.
    // Writes the anchors of items (SingleItemPosX/Y) or of stacks
    // (StackPosX/Y) in one transaction.
    virtual std::int32_t StoreItemPositions(std::span<const ItemInfo> items) = 0;
    virtual std::int32_t StoreStackPositions(std::span<const StackInfo> stacks) = 0;
    // The keys of the folder's documents in the order of a sort mask.
    virtual std::int32_t SortedKeys(std::int32_t sortMask, std::vector<ObjectKey>& keys) = 0;
    // Stores a page's or an item's new title with its dates and, for a page
    // (`stack` not null), the dates of its stack. Everything or nothing
    // changes.
    virtual std::int32_t StorePageTitle(const ItemEntry& entry, const StackInfo* stack,
                                        const ItemInfo& item) = 0;
    // Makes one stack of the documents `keys` in that order, titled, dated
    // and placed as `stack` says; writes back its StackNo, CurPageNo 1 and
    // PageCount. Everything or nothing changes.
    virtual std::int32_t MergeN(StackInfo& stack, std::span<const ObjectKey> keys) = 0;
    // The records of the element copied (or moved, `move`) into another
    // folder's open database, `key` naming the copy there; a move whose
    // removal here failed leaves the copy there and `key` names it.
    virtual std::int32_t TransferTo(const ItemEntry& entry, CFolderDB& destination, bool move,
                                    ObjectKey& key) = 0;

    // Removes the element's records, the files left to the caller: a stack
    // with its pages, or a single item.
    virtual std::int32_t UnregisterStack(const ItemEntry& entry) = 0;
    virtual std::int32_t UnregisterItem(const ItemEntry& entry) = 0;
    // Folder mode: takes the page the element's stack shows out as a single
    // item (`result` tells whether the stack was dissolved), or makes every
    // page a single item and removes the stack.
    virtual std::int32_t Unstack1(const ItemEntry& entry, UnstackResult& result) = 0;
    virtual std::int32_t UnstackAll(const ItemEntry& entry) = 0;
    // Folder mode: the picture size of an item, or the largest over a
    // stack's pages (made now for an image without a thumbnail); false when
    // the imaging control could not be made (the user was told).
    virtual bool ItemThumbSize(const ItemInfo& item, std::int32_t& width, std::int32_t& height) = 0;
    virtual bool StackThumbSize(const StackInfo& stack, std::int32_t& width,
                                std::int32_t& height) = 0;

    // What making an image page's thumbnail from its file came to.
    enum class Made { Picture, FileMissing, Failed };
    // Makes and stores the thumbnail of an image page from its file; with
    // Picture, `thumbnail` is the image made.
    virtual Made MakeThumbnail(const ItemEntry& entry, const ItemInfo& page,
                               imaging::Image& thumbnail) = 0;
};
