// The conditions panel's resolution list: which entries a source's word 12
// and nearest resolutions give under each option, the default choice, the
// duplicates, and the entry a saved resolution selects.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "scanfront/resolution_list.h"

namespace {

using scanfront::BuildResolutionList;
using scanfront::ResolutionList;
using scanfront::SelectedResolution;

// A replacement for one standard resolution. The index is a position in nearestResolutions and
// pairs with bit 1 << index of the unsupported word, so index 3 goes with 0x8, the bit for 400.
struct Nearest {
    int index;
    int dpi;
};

struct ListCase {
    // Becomes part of the test's name, so it must be unique and free of spaces and punctuation.
    const char* name;
    int option;
    // A set bit rules a resolution out, so 0 means all are supported.
    std::uint32_t unsupported;
    std::vector<Nearest> nearest;
    bool enabled;
    std::vector<int> values;
    int defaultChoice;
};

twainport::TwainTestState StateWith(const ListCase& c) {
    // Positions the case does not mention stay 0, which means there is no nearest resolution to
    // offer.
    twainport::TwainTestState state{};
    state.unsupportedResolutions = c.unsupported;
    for (const Nearest& n : c.nearest)
        state.nearestResolutions[n.index] = n.dpi;
    return state;
}

class ResolutionListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ResolutionListTest, GivesTheEntriesAndTheDefaultChoice) {
    const ListCase& c = GetParam();
    // Not const, because BuildResolutionList writes into the state's nearest table as it builds
    // the list.
    twainport::TwainTestState state = StateWith(c);
    const ResolutionList list = BuildResolutionList(state, c.option);
    EXPECT_EQ(list.enabled, c.enabled);
    EXPECT_EQ(list.values, c.values);
    // A disabled list has no default worth comparing, so the 0 in those rows is not checked.
    if (c.enabled) {
        EXPECT_EQ(list.defaultChoice, c.defaultChoice);
    }
}

// The default is looked for at 400, then 300, then 200, taking a replacement where there is one.
// With 0x2, 0x4 and 0x8 set and 240 standing in for 200, the first two give nothing and 240 wins,
// although 600 is listed. With just 75 left it stays 0. For duplicates, 300 replaced by 600 first
// gives 600, 400, 600; dropping the earlier copy leaves 400, 600 in rising order, where dropping
// the later would not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolutionListTest,
    ::testing::Values(
        ListCase{"Option0AllSupported", 0, 0, {}, true, {300, 400, 600}, 400},
        ListCase{"Option1AllSupported", 1, 0, {}, true, {75, 100, 150, 200, 300, 400, 600}, 400},
        ListCase{"Option0Without300To600IsDisabled", 0, 0x4 | 0x8 | 0x20, {}, false, {}, 0},
        ListCase{"Option0IgnoresTheLowBits",
                 0,
                 0x1 | 0x2 | 0x1000 | 0x2000,
                 {},
                 true,
                 {300, 400, 600},
                 400},
        ListCase{"Option1WithEveryBitIsDisabled",
                 1,
                 0x1 | 0x2 | 0x4 | 0x8 | 0x20 | 0x1000 | 0x2000,
                 {},
                 false,
                 {},
                 0},
        ListCase{
            "Option1WithOnly75Left", 1, 0x1 | 0x2 | 0x4 | 0x8 | 0x20 | 0x2000, {}, true, {75}, 0},
        ListCase{
            "Option1Without75And150", 1, 0x1000 | 0x2000, {}, true, {100, 200, 300, 400, 600}, 400},
        ListCase{"Unsupported400TakesTheNearestAsDefault",
                 0,
                 0x8,
                 {{3, 480}},
                 true,
                 {300, 480, 600},
                 480},
        ListCase{"Unsupported400WithoutNearestIsLeftOut", 0, 0x8, {}, true, {300, 600}, 300},
        ListCase{"Unsupported200NearestIsTheDefaultWhenNothingHigherIs",
                 1,
                 0x2 | 0x4 | 0x8,
                 {{1, 240}},
                 true,
                 {75, 100, 150, 240, 600},
                 240},
        ListCase{"Nearest100Of150KeepsTheLaterCopy",
                 1,
                 0x1,
                 {{0, 150}},
                 true,
                 {75, 150, 200, 300, 400, 600},
                 400},
        ListCase{"Nearest300Of600KeepsTheLaterCopy", 0, 0x4, {{2, 600}}, true, {400, 600}, 400},
        ListCase{"Nearest600Of400IsOneEntry", 0, 0x20, {{5, 400}}, true, {300, 400}, 400}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResolutionListStoreTest, SupportedStandardsBecomeTheirOwnClassValues) {
    twainport::TwainTestState state{};
    state.unsupportedResolutions = 0x8;
    // 7 is no standard resolution, so a position still holding it was not written.
    for (int& value : state.nearestResolutions)
        value = 7;
    BuildResolutionList(state, 1);
    const std::vector<int> table(std::begin(state.nearestResolutions),
                                 std::end(state.nearestResolutions));
    // Positions 0, 1, 2 and 5 take their standard values. Position 3 keeps its 7 because 0x8 marks
    // 400 unsupported, and position 4 and those from 6 on are left alone under either outcome.
    EXPECT_EQ(table, (std::vector<int>{100, 200, 300, 7, 7, 600, 7, 7, 7, 7}));

    twainport::TwainTestState option0{};
    BuildResolutionList(option0, 0);
    EXPECT_EQ(option0.nearestResolutions[0], 0) << "option 0 leaves 100 alone";
    EXPECT_EQ(option0.nearestResolutions[1], 0) << "option 0 leaves 200 alone";
    EXPECT_EQ(option0.nearestResolutions[2], 300);
}

TEST(ResolutionListSelectionTest, SavedResolutionInTheListElseTheDefault) {
    const ResolutionList list{true, {300, 400, 600}, 400};
    struct Row {
        const char* name;
        std::optional<int> saved;
        int index;
    } rows[] = {
        {"saved and listed", 600, 2},
        {"500 is not listed", 500, 1},
        {"none saved", std::nullopt, 1},
        {"junk reads 0", 0, 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SelectedResolution(list, row.saved), row.index) << row.name;
    // A default of 0 matches no entry, so the selection falls to the first one.
    EXPECT_EQ(SelectedResolution(ResolutionList{true, {600}, 0}, std::nullopt), 0)
        << "no default choice";
    // With no entries there is nothing to select, and -1 says so even when a resolution was saved.
    EXPECT_EQ(SelectedResolution(ResolutionList{}, 300), -1) << "disabled list";
}

}  // namespace
