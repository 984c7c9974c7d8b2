// What a title retyped in a thumbnail cell's caption comes to: the title
// rules, the refusal of a title another document or item of the folder
// carries, the renaming of a page's files on disk and the records stored.
// Refusals and failures are told in message boxes captioned
// "タイトルの変更".
#pragma once

#include <optional>
#include <string>

#include "store/records.h"

class ThumbnailRecords;
struct ItemEntry;

namespace cell_title {

enum class Ending {
    Unchanged,  // the title typed is the one stored: nothing was touched
    Stored,     // the new title is stored (and the page's files renamed)
    Refused,    // the title was refused: the editor opens again
    Closed,     // nothing was changed and the editor stays closed
};

// The outcome, with the page or item the cell shows as now stored.
struct Renamed {
    Ending ending = Ending::Unchanged;
    ItemInfo shown;
};

// The text an editor opens with: the document's title (`documentTitle`) or
// the page's or item's title without its extension. Nothing when the
// records cannot be read (the user was told).
std::optional<std::string> StoredTitle(ThumbnailRecords& records, const ItemEntry& entry,
                                       bool documentTitle);

// A document's title: `typed` as the user left it, `initial` the text the
// editor opened with. `today` is yyyymmdd.
Renamed RenameDocument(ThumbnailRecords& records, ItemEntry& entry, bool folderMode,
                       const std::string& typed, const std::string& initial, std::int32_t today);

// A page's or a single item's title; its extension never changes. Its page
// file and attached text are renamed first; when the records cannot be
// stored then, they are moved back.
Renamed RenamePage(ThumbnailRecords& records, ItemEntry& entry, bool folderMode,
                   const std::string& typed, const std::string& initial, std::int32_t today);

}  // namespace cell_title
