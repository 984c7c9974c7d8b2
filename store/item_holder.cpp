/*
 * Holds each entry in its own allocation, so a reference from GetAt stays good while others are
 * added, removed or reordered, until its own entry is deleted. Bad indices are caught before the
 * list is touched.
 */
#include "store/item_holder.h"

#include "platform/prompter.h"

namespace {

// One message per run, whichever holder meets the first bad index.
bool badIndexNotShownYet = true;

void ReportBadIndex(int index) {
    if (!badIndexNotShownYet) return;
    badIndexNotShownYet = false;
    platform::Warn("データが不正です。HOL(" + std::to_string(index) + ")");
}

}  // namespace

void ItemHolder::Add(ItemEntry entry) {
    entries_.push_back(std::make_unique<ItemEntry>(std::move(entry)));
}

ItemEntry& ItemHolder::GetAt(int index) {
    if (IsValidIndex(index)) return *entries_[static_cast<std::size_t>(index)];
    ReportBadIndex(index);
    // Reset on each bad access, so values written through an earlier one do not reappear; all such
    // accesses share this one object.
    blank_ = ItemEntry{};
    return blank_;
}

void ItemHolder::RemoveAt(int index) {
    if (!IsValidIndex(index)) {
        ReportBadIndex(index);
        return;
    }
    entries_.erase(entries_.begin() + index);
}

bool ItemHolder::Reorder(std::span<const int> order) {
    if (order.size() != entries_.size()) return false;
    // With equal sizes, no index out of range and none repeated, every entry is named once. This
    // is settled before the first move, since a later failure would leave emptied pointers.
    std::vector<bool> taken(entries_.size(), false);
    for (const int index : order) {
        if (!IsValidIndex(index) || taken[static_cast<std::size_t>(index)]) return false;
        taken[static_cast<std::size_t>(index)] = true;
    }
    std::vector<std::unique_ptr<ItemEntry>> reordered;
    reordered.reserve(entries_.size());
    // For entries A, B, C the order 2, 0, 1 gives C, A, B.
    for (const int index : order)
        reordered.push_back(std::move(entries_[static_cast<std::size_t>(index)]));
    entries_ = std::move(reordered);
    return true;
}
