// The conditions panel's resolution list: the standard resolutions a source
// supports, the source's nearest ones standing in for those it does not, and
// the entry chosen first.
#pragma once

#include <optional>
#include <vector>

#include "twainport/twain_test_state.h"

namespace scanfront {

struct ResolutionList {
    bool enabled = false;     // false: the list is disabled and empty
    std::vector<int> values;  // the entries in list order, no value twice
    int defaultChoice = 0;    // the entry chosen without a saved one
};

// The list for the source's test state and the library's option (1 adds 75,
// 100, 150 and 200). Each standard resolution the source supports is stored
// in the state's table of nearest resolutions, as its own class value.
ResolutionList BuildResolutionList(twainport::TwainTestState& state, int option);

// The index of the saved resolution ([CTL PANEL] "SCAN DPI") when the list
// holds it, else of the default choice; -1 for a disabled list.
int SelectedResolution(const ResolutionList& list, std::optional<int> saved);

}  // namespace scanfront
