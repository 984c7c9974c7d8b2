// The document that names a stack made of a selection: stacks before single
// items, rows 16 pixels apart counting as one, the leftmost in a row.
#include "panes/stack_title_choice.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A document is written as {is a stack, x, y, title}. The expected index points into the case's
// own list; an empty list gives -1 and an empty title.
TEST(StackTitleChoiceTest, TheUpperLeftDocumentOfThePreferredKindNamesTheStack) {
    const std::set<std::string> stacks = {"T", "T(2)", "B"};
    // This predicate knows just three titles, so the single item "T" has to pass over "T" and
    // "T(2)" and becomes "T(3)". The stack "B" keeps its title although the predicate calls it
    // taken.
    const auto taken = [&stacks](const std::string& title) { return stacks.contains(title); };
    struct Case {
        const char* name;
        std::vector<StackTitleSource> documents;
        int index;
        std::string title;
    };
    // Rows are told apart by y: 100 and 110 differ by 10, less than 16, so the smaller x wins, 20
    // against 300. With 100 and 120 the difference is 20, and the upper one wins despite its
    // larger x.
    const Case cases[] = {
        {"nothing to choose from", {}, -1, ""},
        {"a single item's title is made free of the stacks' titles",
         {{false, 0, 0, "T"}, {false, 50, 300, "U"}},
         0,
         "T(3)"},
        {"a stack before any single item, whatever their places",
         {{false, 0, 0, "top"}, {true, 400, 400, "B"}, {false, 10, 5, "other"}},
         1,
         "B"},
        {"two stacks less than 16 pixels apart: the left one",
         {{true, 300, 100, "right"}, {true, 20, 110, "left"}},
         1,
         "left"},
        {"two stacks 20 pixels apart: the upper one",
         {{true, 300, 100, "upper"}, {true, 20, 120, "lower"}},
         0,
         "upper"},
        {"a later item does not replace a stack",
         {{true, 300, 300, "B"}, {false, 0, 0, "first"}, {false, 0, 0, "second"}},
         0,
         "B"},
        {"of two items in one place the first stays",
         {{false, 40, 40, "first"}, {false, 40, 40, "second"}},
         0,
         "first"},
    };
    for (const Case& c : cases) {
        const StackTitleChoice choice = ChooseStackTitle(c.documents, taken);
        EXPECT_EQ(choice.index, c.index) << c.name;
        EXPECT_EQ(choice.title, c.title) << c.name;
    }
}

}  // namespace
