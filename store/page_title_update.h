// Storing a title typed for a page or a single item: its renamed columns and
// dates and, for a page, its stack's dates, as one change.
#pragma once

#include <cstdint>

#include "store/records.h"

class CFolderDB;

// The item's renamed columns (fieldmask::kItemRenamed) and, when `stack` is
// given, the stack's last-modified and last-accessed dates, in one
// transaction: everything or nothing changes. The folder store's result.
std::int32_t StorePageTitle(CFolderDB& db, const StackInfo* stack, const ItemInfo& item);
