// Gathers the image pages of the documents selected in a pane, in the current
// folder or among search hits, for OCR and the hand-offs, and stamps the
// documents taken with today's reference date.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CFolderDB;
namespace search {
class CSearchDB;
}
class ItemHolder;
class PaneSelection;

// The image pages of a selection in the current folder, in selection order.
struct GatheredPages {
    std::vector<std::string> paths;
    std::vector<std::int32_t> itemNos;
    std::vector<std::int32_t> pageNos;  // filled when asked for; 0 for a single item
};

struct PageGathering {
    CFolderDB& db;
    ItemHolder& holder;  // the pane's documents and their folder
    const PaneSelection& selection;
    int limit = 0;  // gathering stops as soon as more pages than this are taken
    bool wantPageNos = false;
};

// The image pages of the selected stacks (in page order) and single items.
// At most limit + 1 pages: a caller recognises "too many" by a count above
// its limit. The stacks and items that gave pages are stamped, the stacks in
// one update and the pages and items in another. A document the folder
// database cannot read is skipped after its error is shown.
GatheredPages CollectSelectedImagePages(const PageGathering& request);

// The image pages of selected search hits, each with its folder.
struct GatheredHitPages {
    std::vector<std::string> paths;
    std::vector<std::int32_t> folderNos;
    std::vector<std::int32_t> pageFlags;  // 1 for a stack's page, 0 for a single item
    std::vector<std::int32_t> objectNos;  // the stack's number, or the item's
    std::vector<std::int32_t> pageNos;    // 0 for a single item
};

// The same over the hit pane's selection through the search database's
// hit-folder operations, without a limit; every stack that gave a page is
// stamped with all its pages, and every single item taken. Failures of the
// search database skip the document silently.
GatheredHitPages CollectSelectedHitImagePages(search::CSearchDB& searchDb, ItemHolder& hits,
                                              const PaneSelection& selection);
