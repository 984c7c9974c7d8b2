// The stored position of a document in its folder's pane, cleared for a
// document copied in from another folder so that the pane places it as a
// new cell after the placed ones.
#pragma once

#include <cstdint>

#include "store/records.h"

class CFolderDB;

// Clears the position of the stack or single item `key` in `db`; the
// result of SetStackInfo or SetItemInfo.
std::int32_t ClearStoredPosition(CFolderDB& db, const ObjectKey& key);
