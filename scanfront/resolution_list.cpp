/*
 * Builds the resolutions to offer from the source's unsupported bits and its table of nearest
 * values, then picks the entry to select. BuildResolutionList adds entries in ascending order of
 * their standards, removes duplicates last and also writes to the state it is given.
 * SelectedResolution works on the finished list, because the index it returns is a position after
 * duplicates are gone.
 */
#include "scanfront/resolution_list.h"

#include <algorithm>
#include <cstdint>

namespace scanfront {
namespace {

constexpr std::uint32_t k75Bit = 0x1000;
constexpr std::uint32_t k150Bit = 0x2000;

// A standard resolution: its bit in word 12, its entry in the table of
// nearest resolutions and whether it becomes the default choice.
struct Standard {
    std::uint32_t bit;
    int index;
    int dpi;
    bool candidate;
};
constexpr Standard k100{0x1, 0, 100, false};
constexpr Standard k200{0x2, 1, 200, true};
constexpr Standard k300{0x4, 2, 300, true};
constexpr Standard k400{0x8, 3, 400, true};
constexpr Standard k600{0x20, 5, 600, false};

bool HasAll(std::uint32_t word, std::uint32_t bits) {
    return (word & bits) == bits;
}

// One supported resolution is enough to enable the list. Outside option 1 just 300, 400 and 600
// count, so a word of 0x2c disables it while 0xc does not; nearest values play no part here.
bool IsEnabled(const twainport::TwainTestState& state, int option) {
    const std::uint32_t word = state.unsupportedResolutions;
    if (option == 1) return !HasAll(word, 0x1 | 0x2 | 0x4 | 0x8 | 0x20 | k75Bit | k150Bit);
    return !HasAll(word, 0x4 | 0x8 | 0x20);
}

// Adds the standard resolution, or the source's nearest one when the
// standard is unsupported (nothing when the source has none).
void Add(twainport::TwainTestState& state, const Standard& standard, ResolutionList& list) {
    int value = standard.dpi;
    if ((state.unsupportedResolutions & standard.bit) != 0) {
        value = state.nearestResolutions[standard.index];
        // Returning here also leaves the default choice as an earlier standard set it.
        if (value == 0) return;
    } else {
        state.nearestResolutions[standard.index] = standard.dpi;
    }
    list.values.push_back(value);
    // A later candidate overwrites an earlier one, so 400 wins over 300 and 200. If 400 is
    // unsupported and its nearest is 360, the default becomes 360.
    if (standard.candidate) list.defaultChoice = value;
}

void AddUnlessUnsupported(const twainport::TwainTestState& state, std::uint32_t bit, int dpi,
                          ResolutionList& list) {
    if ((state.unsupportedResolutions & bit) == 0) list.values.push_back(dpi);
}

// Drops every value that appears again later in the list.
void KeepLaterCopies(std::vector<int>& values) {
    // When 100 is replaced by 300, the values 300, 200, 300, 400 become 200, 300, 400, so the copy
    // standing in its usual place survives.
    std::vector<int> kept;
    for (size_t i = 0; i < values.size(); ++i) {
        if (std::find(values.begin() + static_cast<long>(i) + 1, values.end(), values[i]) ==
            values.end())
            kept.push_back(values[i]);
    }
    values = std::move(kept);
}

}  // namespace

ResolutionList BuildResolutionList(twainport::TwainTestState& state, int option) {
    ResolutionList list;
    if (!IsEnabled(state, option)) return list;
    list.enabled = true;
    if (option == 1) {
        AddUnlessUnsupported(state, k75Bit, 75, list);
        Add(state, k100, list);
        AddUnlessUnsupported(state, k150Bit, 150, list);
        Add(state, k200, list);
    }
    for (const Standard& standard : {k300, k400, k600})
        Add(state, standard, list);
    KeepLaterCopies(list.values);
    return list;
}

int SelectedResolution(const ResolutionList& list, std::optional<int> saved) {
    if (!list.enabled || list.values.empty()) return -1;
    const auto index = [&](int value) {
        const auto found = std::find(list.values.begin(), list.values.end(), value);
        return found == list.values.end() ? -1 : static_cast<int>(found - list.values.begin());
    };
    if (saved) {
        if (const int at = index(*saved); at >= 0) return at;
    }
    // A default that is not in the list gives -1, which the maximum lifts to 0, the first entry.
    return std::max(index(list.defaultChoice), 0);
}

}  // namespace scanfront
