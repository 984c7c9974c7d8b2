/*
 * Checks the order in which documents are shown, either by their place in the folder window or by
 * a sort code. PositionOrder returns indices into the places it was given, so each expected list
 * names input positions and not coordinates. The order is checked on small hand-made layouts first
 * and then on a large jittered grid that is shuffled again and again.
 */
#include "viewer/document_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace viewer {
namespace {

// The expected list holds, for each output position, the index of the input place: {1, 0} means
// that the second place comes first.
struct OrderCase {
    std::string name;
    std::vector<DocumentPlace> places;
    std::vector<std::size_t> expected;
};

TEST(DocumentOrderTest, PositionsAreReadInRowsSixteenPixelsTallLeftToRight) {
    const std::vector<OrderCase> cases = {
        {"empty folder", {}, {}},
        {"y less than 16 apart sorts by x", {{100, 0}, {10, 5}}, {1, 0}},
        {"more than 16 lower comes later whatever its x", {{100, 0}, {10, 17}}, {0, 1}},
        {"exactly 16 lower is still the same row", {{100, 0}, {10, 16}}, {1, 0}},
        {"the higher one first when its x is smaller", {{10, 10}, {100, 0}}, {0, 1}},
        {"equal places keep the enumeration order", {{5, 5}, {5, 5}, {5, 5}}, {0, 1, 2}},
        {"same x in one row keeps the enumeration order", {{40, 12}, {40, 3}}, {0, 1}},
        {"a row is measured from its first place, not its neighbour",
         {{0, 0}, {50, 10}, {20, 20}},
         {0, 1, 2}},
        {"a row starts where a place is more than 16 below the row's first",
         {{300, 0}, {200, 12}, {100, 24}, {0, 30}},
         {1, 0, 3, 2}},
        {"a grid given bottom row first",
         {{0, 200}, {150, 198}, {300, 205}, {0, 2}, {150, 0}, {300, 5}},
         {3, 4, 5, 0, 1, 2}},
    };
    for (const OrderCase& c : cases)
        EXPECT_EQ(PositionOrder(c.places), c.expected) << c.name;
}

// The order is the same whatever order the folder store enumerates the
// documents in: the comparison is a real ordering, also where rows of near
// ties chain into each other.
TEST(DocumentOrderTest, NearTiesGiveOneOrderWhateverTheEnumerationOrder) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> jitter(-12, 12);
    std::vector<DocumentPlace> places;
    // Rows lie 30 apart and y moves by up to 12 either way, so one grid row can spread over 24
    // pixels, more than the 16 of a row, while neighbouring rows can come within 6 pixels of each
    // other.
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 25; ++column)
            places.push_back({column * 97 + jitter(random), row * 30 + jitter(random)});
    // Shuffling changes the indices, so the runs are compared by the coordinates the indices lead
    // to.
    const auto ordered = [](const std::vector<DocumentPlace>& input) {
        std::vector<std::pair<int, int>> result;
        for (const std::size_t index : PositionOrder(input))
            result.emplace_back(input[index].x, input[index].y);
        return result;
    };
    const auto first = ordered(places);
    ASSERT_EQ(first.size(), places.size());
    for (int round = 0; round < 5; ++round) {
        std::shuffle(places.begin(), places.end(), random);
        EXPECT_EQ(ordered(places), first) << "round " << round;
    }
}

TEST(DocumentOrderTest, OrderCodesGiveTheFolderSortOrThePositionOrder) {
    // Codes with a mask come in pairs that differ in the lowest bit, such as 7 and 8 with 0x200
    // and 0x201. The others give no value, so a caller has to test for one before using the mask.
    const std::vector<std::pair<int, std::optional<std::int32_t>>> cases = {
        {1, 0x100},        {2, 0x101},        {7, 0x200},        {8, 0x201},
        {9, 0x400},        {10, 0x401},       {11, 0x800},       {12, 0x801},
        {3, std::nullopt}, {4, std::nullopt}, {5, std::nullopt}, {6, std::nullopt},
        {13, std::nullopt}};
    for (const auto& [code, mask] : cases)
        EXPECT_EQ(SortMaskOfOrder(code), mask) << code;
}

}  // namespace
}  // namespace viewer
