// The pages of a print command read from a real folder database (also with
// each of its statements failing in turn), the walk over a print range, and
// the size, turn and position of an image page on the sheet.
#include <gtest/gtest.h>

#include "app/core/print_list.h"
#include "app/core/print_placement.h"
#include "app/core/print_walk.h"
#include "store/sql_fault.h"
#include "tests/panes/pane_fixture.h"

namespace pane_testing {
namespace {

using Kind = PrintList::Kind;

// Reads real rows of one opened folder. MakeMixed has to run before Read, which takes its database
// from the selected folder.
class PrintListTest : public PaneTest {
protected:
    // A stack of an image, a Word file and an image, and a single image.
    void MakeMixed() {
        // Page numbers 1 to 3 set the order inside the stack; item 4 names no stack and so stands
        // alone. Item 2 gets an extension of its own, which makes it a page of kind Other.
        MakeFolder({Insert(StackRow{.stackNo = 1, .title = "束"}),
                    Insert(ItemRow{.itemNo = 1, .title = "p1", .stackNo = 1, .pageNo = 1}),
                    Insert(ItemRow{.itemNo = 2,
                                   .title = "p2",
                                   .ext = "doc",
                                   .imageLevel = 2,
                                   .stackNo = 1,
                                   .pageNo = 2}),
                    Insert(ItemRow{.itemNo = 3, .title = "p3", .stackNo = 1, .pageNo = 3}),
                    Insert(ItemRow{.itemNo = 4, .title = "one"})});
        ASSERT_TRUE(document.SelectFolder(folder, true));
    }
    PrintList Read() {
        PrintList list;
        // The order of the two calls is the order of the pages: stack 1 fills places 0 to 2, item
        // 4 place 3. The failure test relies on this when it tells stack pages by their index.
        list.AddDocument(document.FolderDb(), folder, {.Kind = ObjectKey::kStack, .Number = 1});
        list.AddDocument(document.FolderDb(), folder, {.Kind = ObjectKey::kItem, .Number = 4});
        return list;
    }
};

TEST_F(PrintListTest, AStackGivesItsPagesInOrderThenTheItemFollows) {
    MakeMixed();
    EXPECT_EQ(Read().Pages(), (std::vector<PrintList::Page>{{folder + "/p1.png", Kind::Image},
                                                            {folder + "/p2.doc", Kind::Other},
                                                            {folder + "/p3.png", Kind::Image},
                                                            {folder + "/one.png", Kind::Image}}));
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

// Whichever read fails, every page that is listed is where it belongs: a
// failed stack page keeps its place marked unreadable, a failed stack or
// item record leaves that document out, and each failure is shown.
TEST_F(PrintListTest, AFailedReadNeverShiftsTheLaterPages) {
    MakeMixed();
    // Taken while no fault is set, as the measure for the rounds below.
    const std::vector<PrintList::Page> whole = Read().Pages();
    bool pageKeptItsPlace = false;
    // Round n makes the nth statement of a read fail. Once n exceeds the statements a read runs,
    // the fault does not fire and the loop ends; 12 only bounds it.
    for (int statement = 1; statement <= 12; ++statement) {
        // Without this, a message from an earlier round would satisfy the check that this failure
        // was shown.
        prompts.prompter.shown.clear();
        PrintList list;
        {
            const ScopedStatementFault fault(statement);
            list = Read();
            if (!fault.Fired()) break;
        }
        EXPECT_FALSE(prompts.prompter.texts().empty()) << statement;
        const std::vector<PrintList::Page>& pages = list.Pages();
        // Four pages again means that no document was left out, so each page equals its
        // counterpart or is marked unreadable. Otherwise a whole document is gone: one page
        // remains without the stack, three without the item.
        if (pages.size() == whole.size()) {
            for (std::size_t i = 0; i < pages.size(); ++i) {
                if (pages[i].kind == Kind::Unreadable) {
                    pageKeptItsPlace = true;
                    EXPECT_LT(i, 3u) << "only a stack page is kept unreadable";
                } else {
                    EXPECT_EQ(pages[i], whole[i]) << statement << " page " << i;
                }
            }
        } else {
            const bool stackLeftOut = pages.size() == 1 && pages.front() == whole.back();
            const bool itemLeftOut =
                pages == std::vector<PrintList::Page>(whole.begin(), whole.end() - 1);
            EXPECT_TRUE(stackLeftOut || itemLeftOut) << statement;
        }
    }
    // Had no round produced an unreadable page, the check on its place would never have run.
    EXPECT_TRUE(pageKeptItsPlace);
}

// Builds one page per known letter, numbered by its place: "ixi" gives /f/1.png, a default page
// and /f/3.png. The x takes up a number too, so the pages after it do not move up.
std::vector<PrintList::Page> PagesOf(const std::string& kinds) {
    std::vector<PrintList::Page> pages;
    for (const char kind : kinds) {
        const std::string file = "/f/" + std::to_string(pages.size() + 1);
        if (kind == 'i') pages.push_back({file + ".png", Kind::Image});
        if (kind == 'o') pages.push_back({file + ".doc", Kind::Other});
        if (kind == 'x') pages.push_back({});
    }
    return pages;
}

// The steps as text: "3" draws page 3, "2o" hands page 2 over.
std::string Walked(const std::vector<PrintStep>& steps) {
    std::string text;
    for (const PrintStep& step : steps) {
        text += (text.empty() ? "" : " ") + std::to_string(step.page);
        if (step.action == PrintStep::Action::HandOver) text += "o";
    }
    return text;
}

// A first page above the last reverses the walk, and ends outside the list are cut to it: 9 to 1
// over three pages gives 3 2 1. Unwanted kinds and unreadable pages are passed over without a
// step, but the others keep their numbers, as in "1 3".
TEST(PrintWalkTest, TheRangeIsWalkedInItsDirectionAndOnlyPrintedPagesAreMet) {
    const PrintKinds images{true, false};
    const PrintKinds both{true, true};
    const PrintKinds others{false, true};
    const struct {
        std::string pages;  // i image, o other file, x unreadable
        int first;
        int last;
        PrintKinds kinds;
        std::string steps;
    } cases[] = {
        {"iiiiii", 1, 6, images, "1 2 3 4 5 6"},
        {"ioiox", 1, 5, images, "1 3"},
        {"ioiox", 1, 5, both, "1 2o 3 4o"},
        {"ioiox", 5, 1, both, "4o 3 2o 1"},
        {"iiio", 4, 2, images, "3 2"},
        {"iioo", 2, 4, images, "2"},
        {"io", 2, 2, images, ""},
        {"io", 1, 2, others, "2o"},
        {"iii", 2, 9, images, "2 3"},
        {"iii", 9, 1, images, "3 2 1"},
        {"ixi", 1, 3, both, "1 3"},
        {"", 1, 1, both, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Walked(PrintWalk(PagesOf(c.pages), c.first, c.last, c.kinds)), c.steps)
            << c.pages << " " << c.first << "-" << c.last;
    }
}

// An image of `pixels` at `dpi` both ways on a 600 dpi printer's sheet.
PrintPlacementFacts On600(QSize pixels, int dpi, QSize paper = {4961, 7016}) {
    return {
        .imagePixels = pixels, .imageDpi = {dpi, dpi}, .printerDpi = {600, 600}, .paper = paper};
}

// Each side becomes its pixels times 600 / dpi: 800 at 400 dpi gives 1200. An image too wide or
// too high for the sheet is turned: 3508 by 2480 at 300 dpi gives 7016 by 4960, wider than 4961,
// so it is placed as 4960 by 7016. A square gains nothing by turning and stays as it is, even at
// 18000.
TEST(PrintPlacementTest, ImagesArePlacedAtPhysicalSizeTurnedAndAtTheMargins) {
    const QSize across(7016, 4961);
    PrintPlacementFacts margins = On600({800, 400}, 400);
    // The offset is taken off the margin: 10 mm at 600 dpi are 236.2 dots, less 100 gives x = 136;
    // with no margin, y becomes -100.
    margins.offset = {100, 100};
    margins.marginXMm = 10;
    PrintPlacementFacts notTurning = On600({3508, 2480}, 300);
    notTurning.rotate = false;
    // -5 mm are -118.1 dots and become -118, where rounding down would give -119; 3 mm are 70.87
    // and become 70, less 50 gives 20.
    PrintPlacementFacts negative = On600({10, 10}, 100);
    negative.offset = {0, 50};
    negative.marginXMm = -5;
    negative.marginYMm = 3;
    PrintPlacementFacts uneven = On600({101, 33}, 200);
    // Each direction has its own scale: 101 times 600 / 200 is 303, 33 times 600 / 300 is 66.
    uneven.imageDpi = {200, 300};
    const struct {
        const char* name;
        PrintPlacementFacts facts;
        PrintPlacement placed;
    } cases[] = {
        {"400 dpi, 10 mm margin, offset 100", margins, {{136, -100}, {1200, 600}, false}},
        {"rounded to the nearest pixel", uneven, {{0, 0}, {303, 66}, false}},
        {"no resolution: pixel for pixel", On600({100, 50}, 0), {{0, 0}, {100, 50}, false}},
        {"wider than the portrait sheet: turned",
         On600({3508, 2480}, 300),
         {{0, 0}, {4960, 7016}, true}},
        {"the same with turning off", notTurning, {{0, 0}, {7016, 4960}, false}},
        {"landscape within the sheet's width",
         On600({2000, 1000}, 300),
         {{0, 0}, {4000, 2000}, false}},
        {"higher than the landscape sheet: turned",
         On600({2480, 3508}, 300, across),
         {{0, 0}, {7016, 4960}, true}},
        {"square: never turned", On600({9000, 9000}, 300), {{0, 0}, {18000, 18000}, false}},
        {"negative margin, truncated towards zero", negative, {{-118, 20}, {60, 60}, false}},
    };
    for (const auto& c : cases) {
        const PrintPlacement placed = PlaceOnPaper(c.facts);
        EXPECT_EQ(placed.position, c.placed.position) << c.name;
        EXPECT_EQ(placed.size, c.placed.size) << c.name;
        EXPECT_EQ(placed.turned, c.placed.turned) << c.name;
    }
}

}  // namespace
}  // namespace pane_testing
