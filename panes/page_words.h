// The three words of an item or page (creator, keyword, comment) as the
// property dialogs show and edit them, read and written through the pane's
// records. A failure is shown to the user and the reading goes on, leaving
// that word empty.
#pragma once

#include <cstdint>
#include <string>

class ThumbnailRecords;
struct ItemEntry;

struct PageWords {
    std::string creator;
    std::string keyword;
    std::string comment;

    friend bool operator==(const PageWords&, const PageWords&) = default;
};

// The words of item `itemNo` (a page of the stack `entry`, or the item
// `entry` itself).
PageWords ReadPageWords(ThumbnailRecords& records, const ItemEntry& entry, std::int32_t itemNo);
void WritePageWords(ThumbnailRecords& records, const ItemEntry& entry, std::int32_t itemNo,
                    const PageWords& words);

// Shows what the records tell of a failed call `code`; true when it failed.
bool ShowRecordsFailure(ThumbnailRecords& records, std::int32_t code);
