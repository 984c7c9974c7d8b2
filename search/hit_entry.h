// The pane's entry of a hit as the enumeration hands it out.
#pragma once

#include "store/item_entry.h"

namespace search {

struct HitRecord;

// Kind and number, the picture size (a stack's largest page thumbnail, an
// item's own thumbnail, 32 x 32 without one; each side at least
// ItemEntry::kMinThumbSide), the folder number, the name and the dates of
// the stack or item.
ItemEntry MakeHitEntry(const HitRecord& hit);

}  // namespace search
