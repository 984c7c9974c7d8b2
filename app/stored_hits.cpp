#include "app/stored_hits.h"

#include <QString>
#include <algorithm>
#include <memory>

#include "app/dlg_message.h"
#include "panes/thumbnail_pane.h"
#include "search/hit_entry.h"
#include "search/search_db.h"
#include "store/item_holder.h"

namespace {

// From this largest number on, the enumeration may take a moment: a waiting
// window shows meanwhile.
constexpr int kWaitingFrom = 100;

// The waiting window, shown over `owner` for its lifetime.
class WaitingWindow {
public:
    explicit WaitingWindow(QWidget* owner) {
        dialog_.Create(owner);
        dialog_.SetText(0, QStringLiteral("検索結果の再表示処理中..."));
        dialog_.SetText(1, QString());
    }
    ~WaitingWindow() { dialog_.DestroyWindow(); }
    WaitingWindow(const WaitingWindow&) = delete;
    WaitingWindow& operator=(const WaitingWindow&) = delete;

private:
    CDlgMessage dialog_;
};

// Adds a cell for every stored hit up to `largest`; true when more hits
// were stored than that.
bool FillCells(const StoredHitsView& view, int& shown) {
    for (;;) {
        search::HitRecord hit;
        std::int32_t end = 1;
        if (!view.db.GetNextHit(hit, end) || end != 0) return false;
        if (shown >= view.largest) return true;
        AddHitCell(view.pane, view.hits, hit);
        ++shown;
    }
}

}  // namespace

void AddHitCell(CThumbnailPane& pane, ItemHolder& hits, const search::HitRecord& hit) {
    hits.Add(search::MakeHitEntry(hit));
    const bool stack = hit.Kind == ObjectKey::kStack;
    pane.AddCell(hits.GetSize() - 1, stack ? &hit.Stack : nullptr, &hit.Item,
                 hit.HasThumb != 0 ? &hit.Thumb : nullptr, hit.FolderPath, hit.HasAnnBox != 0);
}

StoredHits ShowStoredHits(const StoredHitsView& view) {
    std::unique_ptr<WaitingWindow> waiting;
    if (view.largest >= kWaitingFrom) waiting = std::make_unique<WaitingWindow>(view.owner);
    view.pane.SetRedraw(false);
    view.pane.ClearCells();
    view.hits.RemoveAll();
    int shown = 0;
    const bool truncated = view.db.GetFirstHit() && FillCells(view, shown);
    view.db.PostHit();
    waiting.reset();
    view.pane.SetRedraw(true);
    view.pane.ArrangeThumbnails(0, true, false);

    StoredHits result{.shown = shown, .hitCount = shown};
    if (truncated) result.hitCount = view.storedCount < shown ? -1 : view.storedCount;
    result.narrowing = result.hitCount != 0;
    return result;
}

int LowerHitCount(int count, int removed) {
    if (count < 0) return count;
    return std::max(0, count - removed);
}
