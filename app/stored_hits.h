// Filling the search sheet's hit pane from the search database's stored
// hits: one holder entry and one cell per hit, up to the largest number the
// sheet shows, and the hit count the sheet then shows.
#pragma once

#include <string>

class CThumbnailPane;
class ItemHolder;
class QWidget;

namespace search {
class CSearchDB;
struct HitRecord;
}  // namespace search

// Appends the hit's entry (search::MakeHitEntry) to `hits` and its cell to
// `pane`.
void AddHitCell(CThumbnailPane& pane, ItemHolder& hits, const search::HitRecord& hit);

// What ShowStoredHits works on.
struct StoredHitsView {
    search::CSearchDB& db;
    ItemHolder& hits;  // emptied first
    CThumbnailPane& pane;
    // The window the waiting window is centred over (the sheet's parent).
    QWidget* owner = nullptr;
    int largest = 100;     // the largest number of hits shown
    int storedCount = -1;  // the count kept when the sheet last ended, -1 when none
};

// What the sheet shows afterwards.
struct StoredHits {
    int shown = 0;
    // The count of hits: the number shown, or when more were stored, the
    // kept count (-1, drawn blank, when none is known or it is below the
    // number shown).
    int hitCount = 0;
    // True when hits are shown: the next search narrows them.
    bool narrowing = false;
};

// Shows the hits the last search on this desktop left, behind a waiting
// window ("検索結果の再表示処理中...") when `largest` is 100 or more; the
// cells read their records once the enumeration ended, laid out without
// re-sorting.
StoredHits ShowStoredHits(const StoredHitsView& view);

// The hit count after `removed` hits were deleted: never below 0, and an
// unknown count (-1) stays unknown.
int LowerHitCount(int count, int removed);
