// ItemDuplicator: copies a page or item of the open folder as a new single
// item under its copy name. The files go first, never over an existing
// file, then the record (with its words, annotations and thumbnail), placed
// and dated. It works inside the caller's FolderTransaction: a copy that
// fails removes the files it made, tells the user why and leaves its rows
// to the transaction's rollback. Made per duplicate command over the
// document's folder database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/records.h"

class CFolderDB;

class ItemDuplicator {
public:
    // `folder` without a trailing "/"; `today` as yyyymmdd.
    ItemDuplicator(CFolderDB& db, std::string folder, std::int32_t today);

    struct Copy {
        ItemInfo item;  // the new record
        std::vector<std::string> files;
    };

    // The copy of `source` placed at (x, y); nothing when it failed.
    std::optional<Copy> Duplicate(const ItemInfo& source, std::int32_t x, std::int32_t y);

private:
    CFolderDB& db_;
    std::string folder_;
    std::int32_t today_;
};
