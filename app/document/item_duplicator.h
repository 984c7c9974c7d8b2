// ItemDuplicator: copies a page or item of the open folder as a new single
// item under its copy name. The files go first, never over an existing
// file, then the record (with its words, annotations and thumbnail), placed
// and dated; a step that fails undoes the ones before it and tells the user
// why. Made per duplicate command over the document's folder database.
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
    // Removes a copy made: its record, then its files. False when something
    // stays (the user was told); a record that stays keeps its files.
    bool Remove(const Copy& copy);

private:
    // Stores the copy's position and dates; false (told) when that failed.
    bool PlaceAndDate(const ItemInfo& copy);

    CFolderDB& db_;
    std::string folder_;
    std::int32_t today_;
};
