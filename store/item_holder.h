// The documents one pane shows, in display order, with the folder they belong
// to. One index names the same document in the holder, among the list pane's
// rows and among the thumbnail pane's cells. The document owns the current
// folder's holder; the search sheet owns one for its hits.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "store/item_entry.h"

class ItemHolder {
public:
    ItemHolder() = default;
    ItemHolder(const ItemHolder&) = delete;
    ItemHolder& operator=(const ItemHolder&) = delete;

    int GetSize() const { return static_cast<int>(entries_.size()); }
    // True when the index names an entry.
    bool IsValidIndex(int index) const { return index >= 0 && index < GetSize(); }

    // Appends an entry at the end.
    void Add(ItemEntry entry);

    // The entry at the index; callers may change its fields in place. A bad
    // index means a pane and its holder disagree: the user is told once per
    // run ("データが不正です。HOL(%d)") and the access yields a blank entry
    // that belongs to no list, so that nothing acts on another document.
    ItemEntry& GetAt(int index);

    // Deletes the entry at the index; later entries move one place forward.
    // A bad index changes nothing (and is reported as for `GetAt`).
    void RemoveAt(int index);

    void RemoveAll() { entries_.clear(); }

    // Puts the entries in a new order: entry i becomes the one that stood at
    // order[i]. False, with nothing changed, when `order` is not an
    // arrangement of all the indices.
    bool Reorder(std::span<const int> order);

    void SetPath(std::string path) { path_ = std::move(path); }
    std::string GetPath() const { return path_; }

private:
    std::vector<std::unique_ptr<ItemEntry>> entries_;
    std::string path_;
    ItemEntry blank_;
};
