/*
 * Finds the best stack and the best single item in one pass, then prefers the stack, whose title
 * is kept even if `taken` would report it.
 */
#include "panes/stack_title_choice.h"

#include "panes/stack_title.h"

namespace {

constexpr int kRowTolerance = 16;

// Whether `candidate` lies further up, or in the same row further left,
// than `chosen`.
bool LiesBefore(const StackTitleSource& candidate, const StackTitleSource& chosen) {
    // For a candidate at y 100, a chosen y of 117 is a lower row; 85 to 116 count as the same row,
    // where x decides.
    if (chosen.y > candidate.y + kRowTolerance) return true;
    return chosen.y > candidate.y - kRowTolerance && chosen.x > candidate.x;
}

}  // namespace

StackTitleChoice ChooseStackTitle(const std::vector<StackTitleSource>& documents,
                                  const std::function<bool(const std::string&)>& taken) {
    int stack = -1;
    int item = -1;
    for (int i = 0; i < static_cast<int>(documents.size()); ++i) {
        const StackTitleSource& document = documents[static_cast<std::size_t>(i)];
        // A reference, so the assignment below updates the winner of the document's own kind.
        int& chosen = document.stack ? stack : item;
        if (chosen < 0 || LiesBefore(document, documents[static_cast<std::size_t>(chosen)]))
            chosen = i;
    }
    if (stack >= 0) return {stack, documents[static_cast<std::size_t>(stack)].title};
    if (item < 0) return {};
    return {item, FreeStackTitle(documents[static_cast<std::size_t>(item)].title, taken)};
}
