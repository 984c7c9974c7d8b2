// The thumbnail pane's geometry: flowing cells into rows, the scroll bars'
// rule, scrolling by bar codes and the wheel, placing new cells below the
// others, and the orders the pane sorts its cells into.
#include "panes/pane_layout.h"

#include <set>

#include "panes/stack_title.h"

#include <gtest/gtest.h>

namespace pane_layout {
namespace {

using Anchors = std::vector<QPoint>;
using Extents = std::vector<QSize>;

// The width is what a vertical bar takes and the height what a horizontal one takes, so 400 x 300
// with both bars leaves 384 x 284.
const QSize kBars(16, 16);
const QSize kArea(400, 300);

Extents Repeat(QSize extent, int count) {
    return Extents(static_cast<std::size_t>(count), extent);
}

// An expected anchor is the middle of a cell's top edge, not its corner: a cell 100 wide whose
// left edge lies at 10 has its anchor at x = 60, and the next one, 10 pixels on, at 170.
struct FlowCase {
    const char* name;
    Extents extents;
    QSize area;
    Anchors expected;
};

TEST(FlowCellsTest, RowsNarrowingAndWidening) {
    Extents thousand = Repeat(QSize(100, 150), 1000);
    // The case of the too wide row shows how one bar calls for the other. The first cell ends at
    // 510, so the horizontal bar leaves 284 of the height; the second row ends at 120 + 170 = 290,
    // so the vertical bar comes too and leaves 384 of the width. Three cells 120 wide end at 390,
    // so the third drops to a new row at y = 300.
    const FlowCase cases[] = {
        {"no cells", {}, kArea, {}},
        {"one row, 10 pixels apart",
         Repeat(QSize(100, 150), 3),
         kArea,
         {{60, 10}, {170, 10}, {280, 10}}},
        {"content exactly as tall as the area keeps the full width",
         Repeat(QSize(120, 290), 3),
         kArea,
         {{70, 10}, {200, 10}, {330, 10}}},
        {"one pixel taller is laid out again less the vertical bar",
         Repeat(QSize(120, 291), 3),
         kArea,
         {{70, 10}, {200, 10}, {70, 311}}},
        {"a second row that passes the bottom narrows every row",
         Repeat(QSize(120, 150), 4),
         kArea,
         {{70, 10}, {200, 10}, {70, 170}, {200, 170}}},
        {"a cell wider than the area stands alone at x = 10",
         {QSize(500, 100), QSize(100, 100)},
         kArea,
         {{260, 10}, {60, 120}}},
        {"a too wide row leaves room for the horizontal bar",
         {QSize(500, 100), QSize(120, 170), QSize(120, 170), QSize(120, 170)},
         kArea,
         {{260, 10}, {70, 120}, {200, 120}, {70, 300}}},
        {"a single row taller than 32000 pixels is left as it is",
         {QSize(100, 40000)},
         kArea,
         {{60, 10}}},
        {"an area too narrow for any cell still ends",
         Repeat(QSize(100, 20000), 2),
         QSize(10, 10),
         {{60, 10}, {60, 20020}}},
    };
    for (const FlowCase& c : cases) {
        EXPECT_EQ(FlowCells(c.extents, c.area, kBars), c.expected) << c.name;
    }

    // 1000 cells in rows of 3 would end at 53440: the width becomes
    // trunc(53440 x 384 / 30000) = 684, six cells a row, ending at 26720.
    const Anchors wide = FlowCells(thousand, kArea, kBars);
    // Six cells end at 660 and a seventh would end at 770, more than 684. 1000 cells then make 167
    // rows of 150 pixels with 10 before each, so the last ends at 167 x 160 = 26720.
    EXPECT_EQ(wide[5], QPoint(610, 10));
    EXPECT_EQ(wide[6], QPoint(60, 170));
    EXPECT_EQ(ContentEnd(wide, thousand), QPoint(660, 26720));
}

TEST(FlowCellsTest, ContentEndIsTheWidestAndLowestCell) {
    EXPECT_EQ(ContentEnd({}, {}), QPoint(0, 0));
    const Anchors anchors{{60, 10}, {200, 170}};
    const Extents extents{{100, 150}, {121, 90}};
    // The anchor is a centre, so the right edge is 200 + 121 / 2 = 260 with the half cut off; the
    // bottom is 170 + 90 = 260.
    EXPECT_EQ(ContentEnd(anchors, extents), QPoint(260, 260));
}

// The page is the area left beside the bars, and the maximum is the end of each bar's range. Cases
// that end early leave the origin and the maximum at (0, 0).
struct BarsCase {
    const char* name;
    QPoint contentEnd;
    QPoint oldOrigin;
    bool reset;
    bool horizontal;
    bool vertical;
    QSize page;
    QPoint origin;
    QPoint maximum;
};

TEST(ScrollBarsTest, EachBarShowsOnlyWhenTheContentNeedsIt) {
    // Where a bar shows, its maximum is the content's end less the page plus 11, as 401 - 400 + 11
    // = 12 or 1000 - 384 + 11 = 627, while the origin stops one short of that at 626. Content 290
    // tall fits 300, but not the 284 left by a horizontal bar, so a too wide content can bring
    // both bars.
    const BarsCase cases[] = {
        {"no content", {0, 0}, {0, 0}, false, false, false, {400, 300}, {0, 0}, {0, 0}},
        {"content exactly as wide as the area", {400, 200}, {}, false, false, false, {400, 300}},
        {"one pixel wider", {401, 100}, {}, false, true, false, {400, 284}, {0, 0}, {12, 0}},
        {"content exactly as tall as the area", {100, 300}, {}, false, false, false, {400, 300}},
        {"one pixel taller", {100, 301}, {}, false, false, true, {384, 300}, {0, 0}, {0, 12}},
        {"wide enough only without the vertical bar that is needed",
         {390, 301},
         {},
         false,
         true,
         true,
         {384, 284},
         {0, 0},
         {17, 28}},
        {"each fits only without the other's bar", {390, 290}, {}, false, false, false, {400, 300}},
        {"too wide, and tall enough only without the horizontal bar",
         {500, 290},
         {},
         false,
         true,
         true,
         {384, 284},
         {0, 0},
         {127, 17}},
        {"the origin keeps its place",
         {1000, 1000},
         {50, 80},
         false,
         true,
         true,
         {384, 284},
         {50, 80},
         {627, 727}},
        {"the origin never lies past the content's end less the page and 10",
         {1000, 1000},
         {900, 900},
         false,
         true,
         true,
         {384, 284},
         {626, 726},
         {627, 727}},
        {"reset goes back to the start",
         {1000, 1000},
         {50, 80},
         true,
         true,
         true,
         {384, 284},
         {0, 0},
         {627, 727}},
        // Without a bar nothing could scroll the content back into view.
        {"APaneWithoutABarShowsItsContentFromTheStart",
         {395, 200},
         {5, 5},
         false,
         false,
         false,
         {400, 300},
         {0, 0},
         {0, 0}},
    };
    for (const BarsCase& c : cases) {
        const ScrollBars bars = LayoutScrollBars(c.contentEnd, kArea, kBars, c.oldOrigin, c.reset);
        EXPECT_EQ(bars.horizontal, c.horizontal) << c.name;
        EXPECT_EQ(bars.vertical, c.vertical) << c.name;
        EXPECT_EQ(bars.page, c.page) << c.name;
        EXPECT_EQ(bars.origin, c.origin) << c.name;
        EXPECT_EQ(bars.maximum, c.maximum) << c.name;
    }
}

// The amount is a position for the thumb codes and a distance for BackBy and ForwardBy; the other
// codes are given 0.
struct ScrollCase {
    const char* name;
    ScrollCode code;
    int position;
    int amount;
    int expected;
};

TEST(ScrollPositionTest, EveryCodeStaysBetweenTheStartAndTheLastPosition) {
    constexpr int kLast = 500;
    constexpr int kPage = 200;
    // A line is 30 pixels and a page the 200 given, and results are held within 0 and 500: a page
    // back from 100 would give -100 and stops at 0.
    const ScrollCase cases[] = {
        {"line back", ScrollCode::LineBack, 100, 0, 70},
        {"line back at the start", ScrollCode::LineBack, 10, 0, 0},
        {"line forward", ScrollCode::LineForward, 100, 0, 130},
        {"line forward at the end", ScrollCode::LineForward, 490, 0, 500},
        {"page back", ScrollCode::PageBack, 100, 0, 0},
        {"page forward", ScrollCode::PageForward, 100, 0, 300},
        {"page forward at the end", ScrollCode::PageForward, 400, 0, 500},
        {"thumb dropped", ScrollCode::ThumbPosition, 100, 250, 250},
        {"thumb dragged past the end", ScrollCode::ThumbTrack, 100, 600, 500},
        {"to the start", ScrollCode::ToStart, 300, 0, 0},
        {"ScrollingToTheEndStopsAtTheLastRow", ScrollCode::ToEnd, 100, 0, 500},
        {"back by a wheel's amount", ScrollCode::BackBy, 100, 120, 0},
        {"forward by a wheel's amount", ScrollCode::ForwardBy, 100, 120, 220},
        {"forward by past the end", ScrollCode::ForwardBy, 450, 120, 500},
    };
    for (const ScrollCase& c : cases) {
        EXPECT_EQ(ScrollPositionFor(c.code, c.position, kLast, kPage, c.amount), c.expected)
            << c.name;
    }
}

TEST(ScrollPositionTest, AWheelNotchMovesItsDeltaInPixels) {
    // The sign of the delta picks the direction and the amount is its size without the sign, so
    // -120 becomes forward by 120.
    const WheelScroll towardsTheEnd = WheelScrollFor(-120);
    EXPECT_EQ(towardsTheEnd.code, ScrollCode::ForwardBy);
    EXPECT_EQ(towardsTheEnd.amount, 120);
    const WheelScroll back = WheelScrollFor(240);
    EXPECT_EQ(back.code, ScrollCode::BackBy);
    EXPECT_EQ(back.amount, 240);
}

struct PlaceCase {
    const char* name;
    Extents extents;
    // Empty when no cell has a place yet; the new cells then start at y = 10.
    std::optional<int> placedBottom;
    int width;
    Anchors expected;
};

TEST(PlaceNewCellsTest, NewCellsGoBelowThePlacedOnes) {
    Anchors oneRow;
    for (int k = 0; k < 20; ++k)
        oneRow.push_back(QPoint(60 + 110 * k, 29010));
    // The row lies 10 below 29995. In a width of 250 the three cells take two rows and end at
    // 36015, past 32000, so they are placed again. Even in one row they end at 33005, which has to
    // stand, as no width could make them end higher.
    Anchors beyond;
    for (int k = 0; k < 3; ++k)
        beyond.push_back(QPoint(60 + 110 * k, 30005));
    const PlaceCase cases[] = {
        {"nothing placed: from the top",
         Repeat(QSize(100, 150), 3),
         std::nullopt,
         384,
         {{60, 10}, {170, 10}, {280, 10}}},
        {"10 pixels below the lowest placed cell, in rows",
         Repeat(QSize(100, 150), 3),
         500,
         300,
         {{60, 510}, {170, 510}, {60, 670}}},
        // 7 rows would end at 32570: the width becomes trunc(384 / (30000 -
        // 29010) x 32570) = 12633, room for all in one row.
        {"rows that would end below 32000 are placed once more, wider", Repeat(QSize(100, 500), 20),
         29000, 384, oneRow},
        {"from 30000 down the width is 30000 and the second pass stands",
         Repeat(QSize(100, 3000), 3), 29995, 250, beyond},
    };
    for (const PlaceCase& c : cases) {
        EXPECT_EQ(PlaceNewCells(c.extents, c.placedBottom, c.width), c.expected) << c.name;
    }
}

TEST(VisualOrderTest, RowsFromTopToBottomThenLeftToRight) {
    struct Case {
        const char* name;
        QPoint later;
        QPoint earlier;
        bool after;
    };
    // The row limit is not the same both ways: a cell up to 16 pixels lower shares the row, but 16
    // pixels higher already puts it in an earlier one. Within a row the x positions decide.
    const Case cases[] = {
        {"17 pixels lower is a later row", {10, 27}, {300, 10}, true},
        {"16 pixels lower and further right is the same row", {310, 26}, {300, 10}, true},
        {"16 pixels lower and further left is the same row, earlier", {290, 26}, {300, 10}, false},
        {"16 pixels higher is an earlier row", {310, 10}, {300, 26}, false},
        {"15 pixels higher and further right is the same row", {310, 11}, {300, 26}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComesAfter(c.later, c.earlier), c.after) << c.name;

    // The answer lists indexes in the order of reading. The cell at (180, 25) is 15 pixels below
    // the first row's top, so it still counts in that row, between x = 60 and x = 300.
    EXPECT_EQ(VisualOrder(Anchors{{300, 10}, {60, 10}, {60, 170}, {180, 25}}),
              (std::vector<int>{1, 3, 0, 2}));
    EXPECT_EQ(VisualOrder(Anchors{{10, 10}, {10, 10}, {5, 200}}), (std::vector<int>{0, 1, 2}))
        << "cells the rule cannot tell apart keep their order";
}

TEST(SortOrderTest, TheFoldersListDecidesAndNoElementIsLost) {
    const ObjectKey stack1{ObjectKey::kStack, 1};
    const ObjectKey item4{ObjectKey::kItem, 4};
    const ObjectKey item5{ObjectKey::kItem, 5};
    const ObjectKey item6{ObjectKey::kItem, 6};
    const ObjectKey item9{ObjectKey::kItem, 9};
    const std::vector<ObjectKey> present{stack1, item4, item5, item6};
    // The numbers are indexes into the present keys: item 5 is at 2, stack 1 at 0 and item 4 at 1.
    EXPECT_EQ(OrderOfKeys(present, std::vector<ObjectKey>{item5, stack1, item9, item4}),
              (std::vector<int>{2, 0, 1, 3}))
        << "the unlisted item 6 follows; the unknown item 9 is passed over";
    EXPECT_EQ(OrderOfKeys(present, {}), (std::vector<int>{0, 1, 2, 3}));
}

TEST(SortOrderTest, HitsSortByCharacterCodesAndByDates) {
    const std::vector<std::string> names{"b.tif", "B.tif", "あ.tif", "a.tif", "B.tif"};
    EXPECT_EQ(OrderOfTexts(names), (std::vector<int>{1, 4, 3, 0, 2}))
        << "upper case before lower case, kana after Latin letters, equal names in order";
    const std::vector<std::int32_t> dates{20240302, 20240301, 20240302};
    EXPECT_EQ(OrderOfNumbers(dates), (std::vector<int>{1, 0, 2}));
}

TEST(FreeStackTitleTest, TakenTitlesGetTheFirstFreeNumberWithinTheByteLimit) {
    const std::set<std::string> stacks = {"A", "A(2)", "報告"};
    const auto taken = [&stacks](const std::string& title) { return stacks.contains(title); };
    EXPECT_EQ(FreeStackTitle("B", taken), "B");
    // Numbering starts at (2), which is taken here, so (3) is the first free one.
    EXPECT_EQ(FreeStackTitle("A", taken), "A(3)");
    EXPECT_EQ(FreeStackTitle("報告", taken), "報告(2)");
    // 66 three-byte characters and one byte: the suffix takes the place of
    // whole characters.
    const std::string kanji = std::string(1, 'k') + [] {
        std::string text;
        for (int i = 0; i < 66; ++i)
            text += "字";
        return text;
    }();
    ASSERT_EQ(kanji.size(), 199u);
    const std::string free =
        FreeStackTitle(kanji, [&kanji](const std::string& t) { return t == kanji; });
    // A title may take 200 bytes, as the last check shows with 197 + 3. The suffix leaves 197 for
    // the text, which would cut into the 66th character, so the text ends after the 65th at 1 + 65
    // x 3 = 196.
    EXPECT_EQ(free, kanji.substr(0, 196) + "(2)");
    // Cut to 197 bytes, the title with "(2)" comes to exactly 200. The test calls that one taken,
    // so "(3)" is tried on the same cut text.
    EXPECT_EQ(FreeStackTitle(std::string(199, 'x'),
                             [](const std::string& t) {
                                 return t.size() == 199 || t == std::string(197, 'x') + "(2)";
                             }),
              std::string(197, 'x') + "(3)");
}

}  // namespace
}  // namespace pane_layout
