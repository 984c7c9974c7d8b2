// The folder of a document whose titles the title change dialog renames,
// reached through the pane's records (folder or hit mode): what holds names
// there besides the document's own pages, which page files are
// write-protected, and the storing of a plan: the pages' files renamed
// first, then their records in one transaction, and every file moved back
// when the records cannot follow. Made by the dialog for the document it
// shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "panes/title_change_plan.h"
#include "store/records.h"
#include "store/rename_page_files.h"

class ThumbnailRecords;
struct ItemEntry;

class TitleChangeFolder final : public title_change::ForeignNames {
public:
    // `pages`: the document's pages as the dialog opened, whose names are
    // left to the plan.
    TitleChangeFolder(ThumbnailRecords& records, const ItemEntry& entry,
                      const std::vector<ItemInfo>& pages);

    // Reads the names of the folder's files anew.
    void Rescan();

    bool Holds(const title_change::PageName& name) const override;
    // Whether the page's file is there and write-protected.
    bool IsReadOnly(const ItemInfo& page) const;
    std::size_t NameLimit() const { return nameLimit_; }

    // Carries out `moves` on `pages` (updated as their records are): the
    // renames of the pages' files, then the records of the pages renamed,
    // with `today` as their dates. The names (title "." extension) that
    // could not be given.
    std::vector<std::string> Store(std::vector<ItemInfo>& pages,
                                   const std::vector<title_change::Move>& moves,
                                   std::int32_t today);

private:
    // A rename of a page's files that was carried out.
    struct Renamed {
        std::size_t row;
        std::string title;
        std::string from;
        std::string to;
        PageRename rename;
    };
    // Stores the titles of the renames `done` in the pages' records; false
    // (the user told) when they cannot be written.
    bool StoreRecords(std::vector<ItemInfo>& pages, const std::vector<Renamed>& done,
                      std::int32_t today);

    ThumbnailRecords& records_;
    const ItemEntry& entry_;
    std::string folder_;
    std::size_t nameLimit_;
    std::set<std::int32_t> ownItems_;
    std::set<std::string> ownNames_;
    std::set<std::string> onDisk_;
};
