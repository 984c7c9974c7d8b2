// What the search sheet hands back when the user chose a hit: the action, the
// hit's folder and which document of it. Read from the search database's
// folder of the hit, so that a document deleted meanwhile is told apart.
#pragma once

#include <cstdint>
#include <string>

#include "store/item_entry.h"

namespace search {

class CSearchDB;

struct HitChoice {
    // 1 open (a double click), 2 show in the viewer, 3 show the hit's folder.
    int action = 0;
    std::string folder;  // the hit's folder; empty when the search no longer knows it
    std::int32_t kind = ObjectKey::kItem;
    // The stack's or item's number as its folder holds it; 0 when its record
    // cannot be read.
    std::int32_t number = 0;
};

// The choice of the hit `entry` for `action`. Reads the hit's folder, so no
// enumeration may be open.
HitChoice ReadHitChoice(CSearchDB& db, const ItemEntry& entry, int action);

}  // namespace search
