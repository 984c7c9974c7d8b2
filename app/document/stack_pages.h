// Reading the pages of a stack from any open folder database.
#pragma once

#include <cstdint>
#include <vector>

#include "store/records.h"

class CFolderDB;

// Appends the pages of stack `stackNo` in page order to `pages`; the folder
// store's result (the first failure of the enumeration or of its close).
std::int32_t ReadStackPages(CFolderDB& db, std::int32_t stackNo, std::vector<ItemInfo>& pages);
