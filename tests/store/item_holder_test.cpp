/*
 * Exercises a list of entries addressed by index, and the making of such entries from stack and
 * item records. The holder tests start from three items numbered 1 to 3, change the list, then
 * read it back through GetAt and GetSize, so a wrong shift shows as a wrong number. GetAt hands
 * out references, so the tests also fix what a caller may rely on while keeping one.
 */
#include "store/item_holder.h"

#include <gtest/gtest.h>

#include "tests/support/recording_prompter.h"

namespace {

ItemEntry Entry(std::int32_t number, const std::string& name) {
    return {.Kind = ObjectKey::kItem, .Number = number, .Name = name};
}

void FillThree(ItemHolder& holder) {
    holder.Add(Entry(1, "a.tif"));
    holder.Add(Entry(2, "b.tif"));
    holder.Add(Entry(3, "c.tif"));
}

TEST(ItemHolderTest, RemovingClosesTheGap) {
    ItemHolder holder;
    FillThree(holder);
    // Entry 0 goes and the rest move down by one: numbers 1, 2, 3 become 2, 3 at indices 0 and 1.
    holder.RemoveAt(0);
    ASSERT_EQ(holder.GetSize(), 2);
    EXPECT_EQ(holder.GetAt(0).Number, 2);
    EXPECT_EQ(holder.GetAt(1).Number, 3);
    holder.GetAt(1).ThumbSizeX = 120;  // changed in place
    EXPECT_EQ(holder.GetAt(1).ThumbSizeX, 120);
    holder.RemoveAll();
    EXPECT_EQ(holder.GetSize(), 0);
    holder.SetPath("/desk/書類");
    EXPECT_EQ(holder.GetPath(), "/desk/書類");
}

TEST(ItemHolderTest, ReorderingKeepsEveryEntryOrChangesNothing) {
    ItemHolder holder;
    FillThree(holder);
    const ItemEntry* second = &holder.GetAt(1);
    // An order must name each of the indices 0 to 2 exactly once. These are too short, have 1
    // twice and no 2, run past the end, and go below 0.
    const std::vector<int> badOrders[] = {{0, 1}, {0, 1, 1}, {0, 1, 3}, {2, -1, 0}};
    for (const std::vector<int>& order : badOrders) {
        EXPECT_FALSE(holder.Reorder(order));
        // Checked after each refusal, so an order applied in part before its bad index was met,
        // such as the leading 2 of {2, -1, 0}, would show here.
        EXPECT_EQ(holder.GetAt(0).Number, 1);
        EXPECT_EQ(holder.GetAt(2).Number, 3);
    }
    // Each number is the old index of the entry that comes to that place: {2, 0, 1} gives c, a, b.
    // Read the other way round, as the new place of each entry, it would give b, c, a.
    ASSERT_TRUE(holder.Reorder(std::vector<int>{2, 0, 1}));
    EXPECT_EQ(holder.GetAt(0).Name, "c.tif");
    EXPECT_EQ(holder.GetAt(1).Name, "a.tif");
    EXPECT_EQ(&holder.GetAt(2), second) << "entries keep their place in memory";
}

// Every bad index of the run is in this one test, since the message is shown
// once per run of the program.
TEST(ItemHolderTest, BadIndicesYieldABlankEntryAndAreReportedOncePerRun) {
    // Must stand before the first bad index, so that the one message lands in the recorder.
    testing_support::RecordingPrompterScope prompts;
    ItemHolder holder;
    FillThree(holder);
    ItemEntry& beyond = holder.GetAt(3);
    EXPECT_EQ(beyond, ItemEntry{}) << "never entry 0: a rename or delete must hit nothing";
    EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{"データが不正です。HOL(3)"});

    // The reference from the bad access is still writable, so the next bad access has to hand out
    // an entry without this name.
    beyond.Name = "written through a stale index";
    EXPECT_EQ(holder.GetAt(-1), ItemEntry{}) << "the blank entry is cleared at each access";
    holder.RemoveAt(5);
    EXPECT_EQ(holder.GetSize(), 3);
    EXPECT_EQ(holder.GetAt(0).Name, "a.tif");

    // With no entries even index 0 is out of range, and removing it must not take the size below
    // zero.
    ItemHolder empty;
    EXPECT_EQ(empty.GetAt(0), ItemEntry{});
    empty.RemoveAt(0);
    EXPECT_EQ(empty.GetSize(), 0);
    EXPECT_EQ(prompts.prompter.shown.size(), 1u) << "later bad indices are silent";
}

TEST(ItemEntryTest, NamesOfStacksAndItems) {
    const StackInfo stack{.StackNo = 4, .StackTitle = "会議.資料", .OfficialDate = 20260101};
    const ItemEntry forStack = ItemEntry::ForStack(stack);
    EXPECT_EQ(forStack.Key(), (ObjectKey{ObjectKey::kStack, 4}));
    EXPECT_EQ(forStack.Name, "会議.資料");
    EXPECT_EQ(forStack.OfficialDate, 20260101);

    // The extension is appended after a point and the title's own points stay, so "v1.2.notes"
    // with "pdf" becomes "v1.2.notes.pdf".
    const ItemInfo item{
        .ItemNo = 7, .Title = "v1.2.notes", .ItemExt = "pdf", .LastAccessedDate = 20261217};
    const ItemEntry forItem = ItemEntry::ForItem(item);
    EXPECT_EQ(forItem.Key(), (ObjectKey{ObjectKey::kItem, 7}));
    EXPECT_EQ(forItem.Name, "v1.2.notes.pdf");
    EXPECT_EQ(forItem.LastAccessedDate, 20261217);
    EXPECT_EQ(forItem.ThumbSizeX, 0);
    EXPECT_EQ(ItemFileName(item), "v1.2.notes.pdf");
    EXPECT_EQ(ItemFileName({.Title = "README"}), "README") << "no extension, no point";
}

}  // namespace
