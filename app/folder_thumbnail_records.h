// FolderThumbnailRecords: what the main view's thumbnail pane shows, reached
// through the document: its item holder, the current folder's database, the
// settings, and the hidden imaging control with the import's thumbnail
// maker. Made by the main view for its pane.
#pragma once

#include "panes/thumbnail_records.h"

// Declares the bridge between a thumbnail pane, which works through the ThumbnailRecords
// interface, and one document with its current folder. The pane hands in an entry; the methods
// read or change what the database keeps for it, mostly answering with a result code and filling
// reference parameters. KeepFolderCurrent is the call that selects the holder's folder again, so
// that the database calls reach that folder; CanReadNow merely asks whether it is current.
class CFB3Doc;

// Holds no records of its own; the document is the single source, so two calls see whatever it
// holds at that moment.
class FolderThumbnailRecords : public ThumbnailRecords {
public:
    // Keeps a reference only, so the document must outlive this object.
    explicit FolderThumbnailRecords(CFB3Doc& document) : document_(document) {}

    ItemHolder& Holder() override;
    const SettingsBlock& Settings() const override;
    bool CanReadNow() const override;
    bool KeepFolderCurrent() override;
    std::string FolderOf(const ItemEntry& entry) override;
    std::int32_t GetObjectInfo(const ItemEntry& entry, StackInfo& stack, ItemInfo& item) override;
    std::int32_t GetStackInfo(const ItemEntry& entry, StackInfo& stack) override;
    std::int32_t Stack2Item(const ItemEntry& entry, std::int32_t pageNo, ItemInfo& page) override;
    std::int32_t GetShownPage(const ItemEntry& entry, ItemInfo& page, ThumbInfo& thumb,
                              std::int32_t& hasThumb) override;
    std::int32_t GetPages(const ItemEntry& entry, std::vector<ItemInfo>& pages) override;
    std::int32_t HasAnnBox(const ItemEntry& entry, std::int32_t itemNo, std::int32_t& has) override;
    std::int32_t SetCurrentPage(const ItemEntry& entry, const StackInfo& stack) override;
    std::int32_t FindStack(const ItemEntry& entry, std::string_view title, std::int32_t& found,
                           std::int32_t& stackNo) override;
    std::int32_t FindItem(const ItemEntry& entry, std::string_view title,
                          std::string_view extension, std::int32_t& found,
                          std::int32_t& itemNo) override;
    std::int32_t SetStackInfo(const ItemEntry& entry, const StackInfo& stack,
                              std::int32_t mask) override;
    std::int32_t SetItemInfo(const ItemEntry& entry, const ItemInfo& item,
                             std::int32_t mask) override;
    std::int32_t SetItemInfos(const ItemEntry& entry, std::span<const ItemInfo> items,
                              std::int32_t mask) override;
    std::int32_t GetWord(const ItemEntry& entry, std::int32_t itemNo, std::string_view kind,
                         std::string& text) override;
    std::int32_t SetWord(const ItemEntry& entry, std::int32_t itemNo, std::string_view kind,
                         std::string_view text) override;
    imaging::ImagingControl* PrepareImagingControl() override;
    // Nothing for the success code; otherwise the message of the latest database error, whatever
    // the code was.
    std::optional<std::string> FailureText(std::int32_t code) const override;
    // This call and the next store positions alone, so the other fields of the passed records are
    // not written.
    std::int32_t StoreItemPositions(std::span<const ItemInfo> items) override;
    std::int32_t StoreStackPositions(std::span<const StackInfo> stacks) override;
    // Appends to `keys`; on a failure the keys read so far remain, so check the code before using
    // them.
    std::int32_t SortedKeys(std::int32_t sortMask, std::vector<ObjectKey>& keys) override;
    std::int32_t StorePageTitle(const ItemEntry& entry, const StackInfo* stack,
                                const ItemInfo& item) override;
    std::int32_t MergeN(StackInfo& stack, std::span<const ObjectKey> keys) override;
    // With `move` the entry goes over to `destination`; without it the entry stays and is
    // duplicated there.
    std::int32_t TransferTo(const ItemEntry& entry, CFolderDB& destination, bool move,
                            ObjectKey& key) override;
    std::int32_t UnregisterStack(const ItemEntry& entry) override;
    std::int32_t UnregisterItem(const ItemEntry& entry) override;
    std::int32_t Unstack1(const ItemEntry& entry, UnstackResult& result) override;
    std::int32_t UnstackAll(const ItemEntry& entry) override;
    bool ItemThumbSize(const ItemInfo& item, std::int32_t& width, std::int32_t& height) override;
    bool StackThumbSize(const StackInfo& stack, std::int32_t& width, std::int32_t& height) override;
    // Answers Picture only with `thumbnail` set; on the other answers it is left as it was.
    Made MakeThumbnail(const ItemEntry& entry, const ItemInfo& page,
                       imaging::Image& thumbnail) override;

private:
    CFB3Doc& document_;
};
