// The order in which the viewer steps through a folder's documents: the
// folder store's sort for the browser's title and date orders, or the
// thumbnail pane's arrangement read in rows, left to right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace viewer {

// The thumbnail pane's order code, which also stands for the list pane's
// page-title and page-count columns.
inline constexpr int kPositionOrder = 13;

// The folder store's sort mask for a browser order code (1/2 title, 7/8
// issue date, 9/10 modified date, 11/12 referenced date, the even code
// descending); none for the codes read in position order.
std::optional<std::int32_t> SortMaskOfOrder(int orderCode);

struct DocumentPlace {
    int x = 0;
    int y = 0;
};

// The indexes of `places` in reading order: by y in rows, a place more than
// 16 pixels below the first place of its row starting the next row; by x
// within a row; equal places in index order. A strict ordering, so every
// arrangement gives one answer.
std::vector<std::size_t> PositionOrder(std::span<const DocumentPlace> places);

}  // namespace viewer
