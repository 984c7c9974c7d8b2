/*
 * Turns a page range into an ordered list of print steps by clamping both ends to the list and
 * choosing an action for each page; it prints nothing itself.
 */
#include "app/core/print_walk.h"

#include <algorithm>
#include <optional>

namespace {

// The step for a page; none for a page that is passed.
std::optional<PrintStep::Action> ActionOf(PrintList::Kind kind, PrintKinds kinds) {
    if (kind == PrintList::Kind::Image && kinds.images) return PrintStep::Action::DrawImage;
    if (kind == PrintList::Kind::Other && kinds.others) return PrintStep::Action::HandOver;
    return std::nullopt;
}

}  // namespace

std::vector<PrintStep> PrintWalk(const std::vector<PrintList::Page>& pages, int first, int last,
                                 PrintKinds kinds) {
    const int count = static_cast<int>(pages.size());
    std::vector<PrintStep> steps;
    // Must come before the clamps, since std::clamp is undefined when its upper bound, here 0,
    // lies below 1.
    if (count == 0) return steps;
    const int from = std::clamp(first, 1, count);
    const int to = std::clamp(last, 1, count);
    const int step = to < from ? -1 : 1;
    // The end test stands after the work, so the last page is included in both directions: 3 to 1
    // gives 3, 2, 1, and 8 to 9 in a list of 6 visits page 6 once.
    for (int page = from;; page += step) {
        if (const auto action = ActionOf(pages[static_cast<std::size_t>(page - 1)].kind, kinds))
            steps.push_back({page, *action});
        if (page == to) break;
    }
    return steps;
}
