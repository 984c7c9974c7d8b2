/*
 * Maps browser order codes to store sort masks, and works out a reading order from thumbnail
 * positions for the codes that have no mask.
 */
#include "viewer/document_order.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "store/records.h"

namespace viewer {

namespace {

// How far below the first thumbnail of a row another may stand in that row.
constexpr int kRowHeight = 16;

}  // namespace

// Code 1 gives the title mask alone and code 2 the same mask with kDescending added. Codes such as
// 3 or 13 give nothing.
std::optional<std::int32_t> SortMaskOfOrder(int orderCode) {
    const auto descending = [orderCode](std::int32_t mask) {
        return orderCode % 2 == 0 ? mask | sortmask::kDescending : mask;
    };
    switch (orderCode) {
        case 1:
        case 2:
            return descending(sortmask::kTitle);
        case 7:
        case 8:
            return descending(sortmask::kOfficialDate);
        case 9:
        case 10:
            return descending(sortmask::kLastModifiedDate);
        case 11:
        case 12:
            return descending(sortmask::kLastAccessedDate);
        default:
            return std::nullopt;
    }
}

// Rows are fixed in a first pass from top to bottom, then the places are sorted by row and x.
// Comparing pairs by "within 16 pixels" would not do: with y at 0, 10 and 20, the first two and
// the last two would share a row but 0 and 20 would not, which std::sort cannot handle.
std::vector<std::size_t> PositionOrder(std::span<const DocumentPlace> places) {
    std::vector<std::size_t> order(places.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto byY = [places](std::size_t a, std::size_t b) {
        return std::tie(places[a].y, places[a].x, a) < std::tie(places[b].y, places[b].x, b);
    };
    std::sort(order.begin(), order.end(), byY);
    std::vector<int> rowOf(places.size());
    int row = 0;
    int rowTop = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int y = places[order[i]].y;
        // Measured from the row's first place, not the previous one: y values 0, 10, 16 and 20 put
        // only 20 in a new row.
        if (i == 0 || y > rowTop + kRowHeight) {
            rowTop = y;
            ++row;
        }
        rowOf[order[i]] = row;
    }
    const auto inRows = [&](std::size_t a, std::size_t b) {
        return std::tie(rowOf[a], places[a].x, a) < std::tie(rowOf[b], places[b].x, b);
    };
    std::sort(order.begin(), order.end(), inRows);
    return order;
}

}  // namespace viewer
