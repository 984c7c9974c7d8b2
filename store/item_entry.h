// One document as a pane shows it: its key, picture size, hit folder, display
// name and dates. Entries are owned by an `ItemHolder`.
#pragma once

#include <cstdint>
#include <string>

#include "store/records.h"

struct ItemEntry {
    std::int32_t Kind = ObjectKey::kItem;  // with Number, the document's key
    std::int32_t Number = 0;
    std::int32_t ThumbSizeX = 0;  // picture area; the filler raises it to kMinThumbSide
    std::int32_t ThumbSizeY = 0;
    std::int32_t FolderNo = 0;  // the hit's folder in the search database; 0 in a folder
    std::string Name;           // the stack's title, or an item's title "." extension
    std::int32_t OfficialDate = 0;
    std::int32_t LastModifiedDate = 0;
    std::int32_t LastAccessedDate = 0;

    static constexpr std::int32_t kMinThumbSide = 77;

    ObjectKey Key() const { return {Kind, Number}; }

    // The entry of a stack or of a single item, picture size left 0.
    static ItemEntry ForStack(const StackInfo& stack);
    static ItemEntry ForItem(const ItemInfo& item);

    friend bool operator==(const ItemEntry&, const ItemEntry&) = default;
};

// The name of an item's page file in its folder: the title, "." and the
// extension, or the title alone when it has no extension.
std::string ItemFileName(const ItemInfo& item);
