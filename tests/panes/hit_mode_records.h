// Records as the search sheet gives them for its hits, over a real folder:
// every read and write goes to the folder's records, but like the search
// database's they report no failure texts, and the test sees which calls
// the pane made.
#pragma once

#include <string>
#include <vector>

#include "panes/thumbnail_records.h"

namespace pane_testing {

// Stands between a pane and another ThumbnailRecords and sorts the calls into three kinds.
// Lookups, thumbnails and settings pass straight through unlogged. Changes to a record, a word or
// a registration are first noted by name in calls, then carried out by the wrapped records, whose
// result code comes back unchanged. Storing positions, sorted keys, merging and transferring are
// noted and answered with 0 without reaching the wrapped records, so a test can assert that the
// pane did or did not ask for them.
class HitModeRecords final : public ThumbnailRecords {
public:
    // Keeps a reference and takes no ownership, so the wrapped records must outlive this object.
    explicit HitModeRecords(ThumbnailRecords& folder) : folder_(folder) {}

    ItemHolder& Holder() override { return folder_.Holder(); }
    const SettingsBlock& Settings() const override { return folder_.Settings(); }
    // Answers without asking the wrapped records, so a pane is not held back here whatever state
    // the folder is in.
    bool CanReadNow() const override { return true; }
    // Notes the call and reports success without making the folder current. A test that expects
    // the pane to skip this step in hit mode can look for the name in calls.
    bool KeepFolderCurrent() override { return Called("KeepFolderCurrent"), true; }
    std::string FolderOf(const ItemEntry& entry) override { return folder_.FolderOf(entry); }
    std::int32_t GetObjectInfo(const ItemEntry& entry, StackInfo& stack, ItemInfo& item) override {
        return folder_.GetObjectInfo(entry, stack, item);
    }
    std::int32_t GetStackInfo(const ItemEntry& entry, StackInfo& stack) override {
        return folder_.GetStackInfo(entry, stack);
    }
    std::int32_t Stack2Item(const ItemEntry& entry, std::int32_t pageNo, ItemInfo& page) override {
        return folder_.Stack2Item(entry, pageNo, page);
    }
    std::int32_t GetShownPage(const ItemEntry& entry, ItemInfo& page, ThumbInfo& thumb,
                              std::int32_t& hasThumb) override {
        return folder_.GetShownPage(entry, page, thumb, hasThumb);
    }
    std::int32_t GetPages(const ItemEntry& entry, std::vector<ItemInfo>& pages) override {
        return folder_.GetPages(entry, pages);
    }
    std::int32_t HasAnnBox(const ItemEntry& entry, std::int32_t itemNo,
                           std::int32_t& has) override {
        return folder_.HasAnnBox(entry, itemNo, has);
    }
    std::int32_t SetCurrentPage(const ItemEntry& entry, const StackInfo& stack) override {
        // The comma operator finishes the logging before the wrapped call starts, so the name is
        // in calls even when the write fails. The value returned is the wrapped one's.
        return Called("SetCurrentPage"), folder_.SetCurrentPage(entry, stack);
    }
    std::int32_t FindStack(const ItemEntry& entry, std::string_view title, std::int32_t& found,
                           std::int32_t& stackNo) override {
        return folder_.FindStack(entry, title, found, stackNo);
    }
    std::int32_t FindItem(const ItemEntry& entry, std::string_view title,
                          std::string_view extension, std::int32_t& found,
                          std::int32_t& itemNo) override {
        return folder_.FindItem(entry, title, extension, found, itemNo);
    }
    std::int32_t SetStackInfo(const ItemEntry& entry, const StackInfo& stack,
                              std::int32_t mask) override {
        // Pushed before the write, so a failed write leaves its mask too. SetStackInfo and
        // SetItemInfo are the two calls that add to masks, so an index into masks does not match
        // the same index in calls.
        masks.push_back(mask);
        return Called("SetStackInfo"), folder_.SetStackInfo(entry, stack, mask);
    }
    std::int32_t SetItemInfo(const ItemEntry& entry, const ItemInfo& item,
                             std::int32_t mask) override {
        masks.push_back(mask);
        return Called("SetItemInfo"), folder_.SetItemInfo(entry, item, mask);
    }
    std::int32_t SetItemInfos(const ItemEntry& entry, std::span<const ItemInfo> items,
                              std::int32_t mask) override {
        // Logged by name alone; the mask goes on to the folder but not into masks. One call gives
        // one entry in calls, however many items the span holds.
        return Called("SetItemInfos"), folder_.SetItemInfos(entry, items, mask);
    }
    std::int32_t GetWord(const ItemEntry& entry, std::int32_t itemNo, std::string_view kind,
                         std::string& text) override {
        return folder_.GetWord(entry, itemNo, kind, text);
    }
    std::int32_t SetWord(const ItemEntry& entry, std::int32_t itemNo, std::string_view kind,
                         std::string_view text) override {
        return Called("SetWord"), folder_.SetWord(entry, itemNo, kind, text);
    }
    imaging::ImagingControl* PrepareImagingControl() override {
        return folder_.PrepareImagingControl();
    }
    // Gives no text for any code, so the pane has to cope with a failed call that it cannot
    // explain to the user.
    std::optional<std::string> FailureText(std::int32_t) const override { return std::nullopt; }
    // Reports success and drops the positions, so the folder's stored order stays as it was.
    std::int32_t StoreItemPositions(std::span<const ItemInfo>) override {
        return Called("StoreItemPositions"), 0;
    }
    std::int32_t StoreStackPositions(std::span<const StackInfo>) override {
        return Called("StoreStackPositions"), 0;
    }
    // Leaves the caller's vector as it was passed in: an empty one stays empty although the result
    // is 0.
    std::int32_t SortedKeys(std::int32_t, std::vector<ObjectKey>&) override {
        return Called("SortedKeys"), 0;
    }
    std::int32_t StorePageTitle(const ItemEntry& entry, const StackInfo* stack,
                                const ItemInfo& item) override {
        return Called("StorePageTitle"), folder_.StorePageTitle(entry, stack, item);
    }
    // The stack passed in is not changed and nothing is merged, despite the 0.
    std::int32_t MergeN(StackInfo&, std::span<const ObjectKey>) override {
        return Called("MergeN"), 0;
    }
    // The key meant to receive the result is left untouched, so after the 0 the caller still holds
    // the value it passed in.
    std::int32_t TransferTo(const ItemEntry&, CFolderDB&, bool, ObjectKey&) override {
        return Called("TransferTo"), 0;
    }
    // Unlike the merge and the transfer this really changes the folder, so a test can check the
    // records afterwards as well as the log.
    std::int32_t UnregisterStack(const ItemEntry& entry) override {
        return Called("UnregisterStack"), folder_.UnregisterStack(entry);
    }
    std::int32_t UnregisterItem(const ItemEntry& entry) override {
        return Called("UnregisterItem"), folder_.UnregisterItem(entry);
    }
    std::int32_t Unstack1(const ItemEntry& entry, UnstackResult& result) override {
        return Called("Unstack1"), folder_.Unstack1(entry, result);
    }
    std::int32_t UnstackAll(const ItemEntry& entry) override {
        return Called("UnstackAll"), folder_.UnstackAll(entry);
    }
    bool ItemThumbSize(const ItemInfo& item, std::int32_t& width, std::int32_t& height) override {
        return folder_.ItemThumbSize(item, width, height);
    }
    bool StackThumbSize(const StackInfo& stack, std::int32_t& width,
                        std::int32_t& height) override {
        return folder_.StackThumbSize(stack, width, height);
    }
    Made MakeThumbnail(const ItemEntry& entry, const ItemInfo& page,
                       imaging::Image& thumbnail) override {
        return folder_.MakeThumbnail(entry, page, thumbnail);
    }

    // The writes and folder-mode calls the pane made, in order.
    std::vector<std::string> calls;
    // The masks of the record writes, in order.
    std::vector<std::int32_t> masks;

private:
    // Builds a std::string from the name, so the entries own their text and compare by value.
    void Called(const char* name) { calls.emplace_back(name); }

    ThumbnailRecords& folder_;
};

}  // namespace pane_testing
