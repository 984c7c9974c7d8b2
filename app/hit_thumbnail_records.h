// HitThumbnailRecords: what the search sheet's hit pane shows: the sheet's
// holder of hits, whose entries each name their folder by its number in the
// search database, read and written through the search database's
// operations on a hit's folder. Failures are not told (the cells show what
// they could read). The folder-mode members answer a failure.
#pragma once

#include <functional>

#include "panes/thumbnail_records.h"

namespace search {
class CSearchDB;
}

// Where the hit pane's records come from.
struct HitRecordSources {
    search::CSearchDB& db;
    ItemHolder& hits;
    const SettingsBlock& settings;
    // The document's hidden imaging control, made anew; null when there is
    // none.
    std::function<imaging::ImagingControl*()> imagingControl;
};

class HitThumbnailRecords final : public ThumbnailRecords {
public:
    explicit HitThumbnailRecords(HitRecordSources sources);

    ItemHolder& Holder() override;
    const SettingsBlock& Settings() const override;
    // False while the sheet enumerates the hits: the search database then
    // opens no hit folder, so the cells read once the enumeration ended.
    bool CanReadNow() const override;
    // A hit's folder needs no making current: every operation opens its own.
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
    // None: failures are not told in hit mode.
    std::optional<std::string> FailureText(std::int32_t code) const override;
    std::int32_t StorePageTitle(const ItemEntry& entry, const StackInfo* stack,
                                const ItemInfo& item) override;
    std::int32_t UnregisterStack(const ItemEntry& entry) override;
    std::int32_t UnregisterItem(const ItemEntry& entry) override;

    // Folder mode only: each answers a failure.
    std::int32_t StoreItemPositions(std::span<const ItemInfo> items) override;
    std::int32_t StoreStackPositions(std::span<const StackInfo> stacks) override;
    std::int32_t SortedKeys(std::int32_t sortMask, std::vector<ObjectKey>& keys) override;
    std::int32_t MergeN(StackInfo& stack, std::span<const ObjectKey> keys) override;
    std::int32_t TransferTo(const ItemEntry& entry, CFolderDB& destination, bool move,
                            ObjectKey& key) override;
    std::int32_t Unstack1(const ItemEntry& entry, UnstackResult& result) override;
    std::int32_t UnstackAll(const ItemEntry& entry) override;
    bool ItemThumbSize(const ItemInfo& item, std::int32_t& width, std::int32_t& height) override;
    bool StackThumbSize(const StackInfo& stack, std::int32_t& width, std::int32_t& height) override;
    Made MakeThumbnail(const ItemEntry& entry, const ItemInfo& page,
                       imaging::Image& thumbnail) override;

private:
    HitRecordSources sources_;
};
