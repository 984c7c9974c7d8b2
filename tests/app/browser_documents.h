// The documents of the browser tests: a folder's rows of a stack and two
// items, and selecting documents by name in the main view's pane that shows
// before a command on the selection.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/document/fb3_doc.h"
#include "app/fb3_view.h"
#include "panes/list_pane.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "store/item_holder.h"
#include "tests/panes/pane_fixture.h"

namespace testing_support {

// A stack "束" of two pages "p1.png" and "p2.png", and the single items
// "single.png" and "other.png", each placed.
inline std::vector<std::string> MixedRows() {
    using pane_testing::Insert;
    using pane_testing::ItemRow;
    using pane_testing::StackRow;
    return {Insert(StackRow{.stackNo = 1, .title = "束", .position = {10, 200}}),
            Insert(ItemRow{.itemNo = 1, .title = "p1", .stackNo = 1, .pageNo = 1}),
            Insert(ItemRow{.itemNo = 2, .title = "p2", .stackNo = 1, .pageNo = 2}),
            Insert(ItemRow{.itemNo = 3, .title = "single", .position = {10, 10}}),
            Insert(ItemRow{.itemNo = 4, .title = "other", .position = {200, 10}})};
}

// The holder entry of the document shown as `name`; -1, and a failure of the
// test, when there is none.
inline int EntryNamed(ItemHolder& holder, const std::string& name) {
    for (int i = 0; i < holder.GetSize(); ++i)
        if (holder.GetAt(i).Name == name) return i;
    ADD_FAILURE() << name;
    return -1;
}

// Selects the documents named, and no others, in the pane that shows.
inline void SelectDocuments(CFB3View& view, CFB3Doc& document,
                            const std::vector<std::string>& names) {
    ItemHolder& holder = document.Holder();
    if (document.PaneMode() == PaneMode::Thumbnails) {
        CThumbnailPane& pane = view.ThumbnailPane();
        pane.SelectOnly(-1);
        for (const std::string& name : names)
            pane.Cell(EntryNamed(holder, name))->SetSelected(true);
        return;
    }
    CListPane& list = view.ListPane();
    list.clearSelection();
    for (const std::string& name : names) {
        for (int row = 0; row < list.RowCount(); ++row) {
            if (list.EntryAt(row) != EntryNamed(holder, name)) continue;
            list.selectionModel()->select(list.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
}

// Each command's states, per selection ('1' enabled), in thumbnail mode and
// in list mode.
using EnableTable = std::map<int, std::pair<const char*, const char*>>;

// Selects each of `selections` in the thumbnail pane, then in the list
// pane, and checks every command of `expected` by `enabled`; the view is
// left in list mode.
inline void ExpectEnableTable(CFB3View& view, CFB3Doc& document,
                              const std::vector<std::vector<std::string>>& selections,
                              const EnableTable& expected,
                              const std::function<bool(int id)>& enabled) {
    for (const bool list : {false, true}) {
        if (list) view.OnListMode();
        for (std::size_t s = 0; s < selections.size(); ++s) {
            SelectDocuments(view, document, selections[s]);
            for (const auto& [id, states] : expected) {
                const char want = (list ? states.second : states.first)[s];
                EXPECT_EQ(enabled(id), want == '1')
                    << (list ? "list" : "thumbnails") << " mode, command " << id << ", selection "
                    << s;
            }
        }
    }
}

}  // namespace testing_support
