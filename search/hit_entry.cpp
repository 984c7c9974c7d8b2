#include "search/hit_entry.h"

#include <algorithm>

#include "search/search_db.h"

namespace search {
namespace {

// The picture size of a hit without a thumbnail of its own.
constexpr std::int32_t kNoThumbSide = 32;

}  // namespace

ItemEntry MakeHitEntry(const HitRecord& hit) {
    const bool stack = hit.Kind == ObjectKey::kStack;
    ItemEntry entry = stack ? ItemEntry::ForStack(hit.Stack) : ItemEntry::ForItem(hit.Item);
    const bool sized = stack || hit.HasThumb != 0;
    entry.ThumbSizeX = std::max(sized ? hit.ThumbSizeX : kNoThumbSide, ItemEntry::kMinThumbSide);
    entry.ThumbSizeY = std::max(sized ? hit.ThumbSizeY : kNoThumbSide, ItemEntry::kMinThumbSide);
    entry.FolderNo = hit.FolderNo;
    return entry;
}

}  // namespace search
