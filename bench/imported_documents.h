// What the import benchmarks check after an import: how many documents the
// open folder holds.
#pragma once

#include <cstdint>

#include "store/folder_db.h"
#include "store/result_codes.h"

// The items of the open folder, counting only those with a thumbnail when
// `withThumbnails` is set; 0 when none can be read.
inline int ImportedDocuments(CFolderDB& db, bool withThumbnails) {
    if (db.GetFirstItem() != fdb::kOk) return 0;
    int count = 0;
    ItemInfo item;
    std::int32_t end = 0;
    while (db.GetSingleItemNextInfo(item, end) == fdb::kOk && end == 0) {
        ThumbInfo thumb;
        std::int32_t found = 0;
        if (!withThumbnails || (db.GetThumbInfo(item.ItemNo, thumb, found) == fdb::kOk && found))
            ++count;
    }
    static_cast<void>(db.PostSingleItem());
    return count;
}
