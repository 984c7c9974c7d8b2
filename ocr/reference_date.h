// Brings the last-referenced date of documents up to today when their pages
// leave the system (OCR, hand-off, launch): in the current folder through its
// database, or among search hits through the search database's folders.
#pragma once

#include <cstdint>
#include <span>

class CFolderDB;
namespace search {
class CSearchDB;
}

// Today as yyyymmdd in local time.
std::int32_t TodayYmd();

// Sets LastAccessedDate of the stacks in one update and of the items (pages
// or single items) in another; a failing update is shown to the user. An
// empty list makes no update.
void StampReferenceDate(CFolderDB& db, std::span<const std::int32_t> stackNos,
                        std::span<const std::int32_t> itemNos);

// A document among the hits: its folder in the search database and its
// number there.
struct HitDocument {
    std::int32_t folderNo = 0;
    std::int32_t number = 0;
    friend bool operator==(const HitDocument&, const HitDocument&) = default;
};

// Sets LastAccessedDate of each stack, then of every page of each stack, then
// of each single item, each in its own folder. Failures are not reported.
void StampReferenceDateInSearch(search::CSearchDB& searchDb, std::span<const HitDocument> stacks,
                                std::span<const HitDocument> items);
