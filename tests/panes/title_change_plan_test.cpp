// The page titles of a document renamed at once, without a folder: which
// titles are free, what a batch names the pages, the renames that store
// the rows in two passes, and titles kept within 200 bytes on a character
// boundary.
#include "panes/title_change_plan.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/utf8.h"

namespace title_change {
namespace {

// A folder where other documents hold the names listed (ASCII letters
// small).
class HeldElsewhere final : public ForeignNames {
public:
    explicit HeldElsewhere(std::set<std::string> names = {}) : names_(std::move(names)) {}
    // HeldNames decides which file names count against a title, so one title can be blocked by
    // several names: "x" is held by "x.png" and equally by "x.png.txt" alone.
    bool Holds(const PageName& name) const override {
        for (const std::string& held : HeldNames(name.title, name))
            if (names_.contains(held)) return true;
        return false;
    }

private:
    std::set<std::string> names_;
};

// Every page made here is a png without an attached text; a test that needs other extensions
// builds its PageName list itself.
std::vector<PageName> Pages(const std::vector<std::string>& titles) {
    std::vector<PageName> pages;
    for (const std::string& title : titles)
        pages.push_back({title, "png", ""});
    return pages;
}

// The final title of each page after the moves.
std::vector<std::string> After(const std::vector<PageName>& pages, const std::vector<Move>& moves) {
    std::vector<std::string> titles;
    for (const PageName& page : pages)
        titles.push_back(page.title);
    for (const Move& move : moves)
        titles[move.row] = move.title;
    return titles;
}

std::string Multibyte(std::size_t bytes) {
    // The remainder goes in front as ASCII letters, so the three-byte characters end exactly at
    // the size asked: 199 gives 1 letter and 66 characters, 200 gives 2 letters and 66.
    std::string text(bytes % 3, 'a');
    while (text.size() < bytes)
        text += "題";
    return text;
}

TEST(TitleChangePlanTest, RenamesInTwoPasses) {
    const struct Case {
        const char* name;
        std::vector<std::string> titles;
        std::vector<std::string> rows;
        std::set<std::string> elsewhere;
        // The order counts as well as the content. In the swap, row 0 must leave "a" before row 1
        // can take it, and "b" is free for row 0 only after that.
        std::vector<Move> moves;
    } cases[] = {
        {"nothing changed", {"a", "b"}, {"a", "b"}, {}, {}},
        {"one page renamed", {"a", "b"}, {"c", "b"}, {}, {{0, "c"}}},
        {"two pages swap through a stand-in",
         {"a", "b"},
         {"b", "a"},
         {},
         {{0, "bその2"}, {1, "a"}, {0, "b"}}},
        {"a change of case alone takes no stand-in", {"a"}, {"A"}, {}, {{0, "A"}}},
        {"a name held outside keeps the stand-in", {"a"}, {"x"}, {"x.png"}, {{0, "xその2"}}},
        {"a text file under the name holds it",
         {"a"},
         {"x"},
         {"x.png.txt", "xその2.png"},
         {{0, "xその3"}}},
        {"three pages rotate",
         {"a", "b", "c"},
         {"b", "c", "a"},
         {},
         {{0, "bその2"}, {1, "cその2"}, {2, "a"}, {0, "b"}, {1, "c"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PageName> pages = Pages(c.titles);
        const std::vector<Move> moves = PlanStore(pages, c.rows, HeldElsewhere(c.elsewhere), 255);
        ASSERT_EQ(moves.size(), c.moves.size());
        for (std::size_t i = 0; i < moves.size(); ++i) {
            EXPECT_EQ(moves[i].row, c.moves[i].row) << i;
            EXPECT_EQ(moves[i].title, c.moves[i].title) << i;
        }
    }
}

TEST(TitleChangePlanTest, AnotherPagesFileUnderTheAttachedTextsNameHoldsTheTitle) {
    // Page 1's file "a.png.TXT" is the name page 0's text file would take
    // as "a".
    const std::vector<PageName> pages = {{"b", "png", "TXT"}, {"a.png", "TXT", ""}};
    const std::vector<Move> moves = PlanStore(pages, {"a", "a.png"}, HeldElsewhere(), 255);
    // Only the final titles are compared, so the test does not depend on how many moves lead
    // there. Page 0 has to step aside although no page is titled "a".
    EXPECT_EQ(After(pages, moves), (std::vector<std::string>{"aその2", "a.png"}));
}

TEST(TitleChangePlanTest, ASuffixedTitleStaysWithin200BytesOnACharacterBoundary) {
    // The suffix takes 7 bytes and leaves 193. From 199 bytes, 1 letter and 64 characters fill
    // that exactly; from 200 bytes, 2 letters and 64 characters would need 194, so a cut by bytes
    // alone would split a character.
    for (const std::size_t bytes : {std::size_t{199}, std::size_t{200}}) {
        SCOPED_TRACE(bytes);
        const std::string wanted = Multibyte(bytes);
        ASSERT_EQ(wanted.size(), bytes);
        const std::vector<PageName> pages = Pages({"a", "b"});
        // The wanted title is held elsewhere, which forces the suffix on row 0, while "c" is free
        // for row 1. That makes one move for each row.
        const std::vector<Move> moves = PlanStore(
            pages, {wanted, "c"}, HeldElsewhere({platform::ToLowerAscii(wanted) + ".png"}), 255);
        ASSERT_EQ(moves.size(), 2u);
        const std::string& title = moves[0].title;
        EXPECT_LE(title.size(), 200u);
        EXPECT_TRUE(platform::IsValidUtf8(title));
        EXPECT_TRUE(title.ends_with("その2"));
        EXPECT_TRUE(
            wanted.starts_with(title.substr(0, title.size() - std::string("その2").size())));
    }
    // A folder taking short names leaves room for the attached text's name.
    EXPECT_EQ(TitleLimit("png", 100), 100u - 3 - 5);
    // Of 12 bytes the suffix uses 7. The 5 left hold one three-byte character, and the 2 bytes
    // over stay unused rather than take part of the next.
    EXPECT_EQ(FitTitle("題題題", "その2", 12), "題その2");
}

TEST(TitleChangePlanTest, AFreeTitleIgnoresCaseAmongTheRows) {
    const std::vector<PageName> pages = Pages({"a", "b"});
    const HeldElsewhere elsewhere({"held.png"});
    const std::vector<std::string> rows = {"Report", "b"};
    // Row 1 collides with "Report" in row 0, but the same title is free for row 0 below, because a
    // row is not compared with its own text.
    EXPECT_FALSE(IsFree(1, "report", rows, pages, elsewhere));
    EXPECT_FALSE(IsFree(1, "HELD", rows, pages, elsewhere));
    EXPECT_TRUE(IsFree(0, "report", rows, pages, elsewhere));
    EXPECT_TRUE(IsFree(1, "other", rows, pages, elsewhere));
}

TEST(TitleChangePlanTest, ABatchNamesThePagesAfterTheBase) {
    const struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<bool> readOnly;
        std::set<std::string> elsewhere;
        std::vector<std::string> named;
        bool readOnlyLeft;
    } cases[] = {
        {"plain",
         {"x", "y", "z"},
         {false, false, false},
         {},
         {"Bの1頁目", "Bの2頁目", "Bの3頁目"},
         false},
        {"a name held elsewhere takes a suffix",
         {"x", "y"},
         {false, false},
         {"bの2頁目.png"},
         {"Bの1頁目", "Bの2頁目その2"},
         false},
        {"a later row's old text is free again in the second pass",
         {"x", "y", "Bの1頁目"},
         {false, false, false},
         {},
         {"Bの1頁目", "Bの2頁目", "Bの3頁目"},
         false},
        {"a read-only row keeps its text", {"x", "y"}, {false, true}, {}, {"Bの1頁目", "y"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows serve as the stored page names too. In the third case "Bの1頁目" is therefore both
        // the text and the present name of page 3, and page 1 still gets it without a suffix.
        const BatchNames batch =
            NameBatch("B", c.rows, Pages(c.rows), c.readOnly, HeldElsewhere(c.elsewhere), 255);
        EXPECT_EQ(batch.rows, c.named);
        EXPECT_EQ(batch.readOnlyLeft, c.readOnlyLeft);
    }
}

}  // namespace
}  // namespace title_change
