// The pane's entries of the enumerated hits and what the sheet hands back for
// a chosen hit, over the fixture desktop.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "search/hit_choice.h"
#include "search/hit_entry.h"
#include "search/search_db.h"
#include "tests/search/search_db_test_support.h"

namespace {

class HitEntryTest : public search_testing::SearchedDesktopTest {
protected:
    void SetUp() override {
        SearchedDesktopTest::SetUp();
        ASSERT_TRUE(db.GetFirstHit());
        for (;;) {
            search::HitRecord hit;
            std::int32_t end = 1;
            ASSERT_TRUE(db.GetNextHit(hit, end)) << db.LastError();
            if (end != 0) break;
            const std::string name =
                "F" + std::to_string(hit.FolderNo) + (hit.Kind == ObjectKey::kStack ? " S" : " I") +
                std::to_string(hit.Kind == ObjectKey::kStack ? hit.Stack.StackNo : hit.Item.ItemNo);
            entries[name] = search::MakeHitEntry(hit);
        }
        ASSERT_TRUE(db.PostHit());
    }

    const ItemEntry& Entry(const std::string& name) {
        const auto found = entries.find(name);
        EXPECT_NE(found, entries.end()) << name;
        return found == entries.end() ? blank : found->second;
    }

    std::map<std::string, ItemEntry> entries;
    ItemEntry blank;
};

// A stack takes its largest page thumbnail side by side, an item its own
// thumbnail; without one, or below the smallest side, a side is raised to
// it.
TEST_F(HitEntryTest, EntriesCarryKeyPictureSizeFolderNameAndDates) {
    const struct {
        const char* hit;
        ItemEntry expected;
    } cases[] = {
        {"F1 S1", {ObjectKey::kStack, 1, 80, 90, 1, "会議資料", 20240215, 20240216, 20240217}},
        {"F1 I6", {ObjectKey::kItem, 6, 120, 90, 1, "photo.JPG", 20231231, 20231231, 20231231}},
        {"F1 I1", {ObjectKey::kItem, 1, 77, 77, 1, "見積書.txt", 20240110, 20240110, 20240301}},
        {"F3 S1", {ObjectKey::kStack, 1, 90, 77, 3, "報告書", 20240501, 20240502, 20240503}},
        {"F3 I7", {ObjectKey::kItem, 7, 100, 140, 3, "scan.TIF", 20240514, 20240514, 20240514}},
        {"F4 S1", {ObjectKey::kStack, 1, 80, 80, 4, "旅費", 20240603, 20240603, 20240603}},
        {"F5 I4", {ObjectKey::kItem, 4, 77, 77, 5, "写真.jpeg", 20240704, 20240704, 20240704}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Entry(c.hit), c.expected) << c.hit;
    EXPECT_EQ(entries.size(), 22u);
}

TEST_F(HitEntryTest, AChoiceNamesTheActionTheHitsFolderAndItsDocument) {
    const struct {
        const char* hit;
        int action;
        int folderNo;
        std::int32_t kind;
        std::int32_t number;
    } cases[] = {
        {"F1 S1", 1, 1, ObjectKey::kStack, 1},
        {"F2 I4", 2, 2, ObjectKey::kItem, 4},
        {"F4 S1", 3, 4, ObjectKey::kStack, 1},
        {"F5 I3", 1, 5, ObjectKey::kItem, 3},
    };
    for (const auto& c : cases) {
        const search::HitChoice choice = search::ReadHitChoice(db, Entry(c.hit), c.action);
        EXPECT_EQ(choice.action, c.action) << c.hit;
        EXPECT_EQ(choice.folder, desktop.Folder(c.folderNo)) << c.hit;
        EXPECT_EQ(choice.kind, c.kind) << c.hit;
        EXPECT_EQ(choice.number, c.number) << c.hit;
    }
}

// A document deleted since the search still ends the sheet on its folder,
// with number 0; a folder the search no longer knows gives no folder.
TEST_F(HitEntryTest, AHitWhoseRecordCannotBeReadGivesNumberZero) {
    UnstackResult unstacked;
    ASSERT_TRUE(db.UnregisterItemInFolder(1, 6, unstacked)) << db.LastError();
    ASSERT_TRUE(db.UnregisterStackInFolder(4, 1)) << db.LastError();
    for (const char* gone : {"F1 I6", "F4 S1"}) {
        const search::HitChoice choice = search::ReadHitChoice(db, Entry(gone), 3);
        EXPECT_EQ(choice.action, 3) << gone;
        EXPECT_EQ(choice.folder, desktop.Folder(gone[1] - '0')) << gone;
        EXPECT_EQ(choice.kind, Entry(gone).Kind) << gone;
        EXPECT_EQ(choice.number, 0) << gone;
    }
    ItemEntry unknown = Entry("F2 I1");
    unknown.FolderNo = 99;
    const search::HitChoice choice = search::ReadHitChoice(db, unknown, 1);
    EXPECT_EQ(choice.folder, "");
    EXPECT_EQ(choice.number, 0);
}

// While the hits are enumerated no hit folder opens: a choice then cannot
// read its record.
TEST_F(HitEntryTest, NoRecordIsReadWhileTheHitsAreEnumerated) {
    ASSERT_TRUE(db.GetFirstHit());
    EXPECT_TRUE(db.Enumerating());
    EXPECT_EQ(search::ReadHitChoice(db, Entry("F2 I1"), 1).number, 0);
    ASSERT_TRUE(db.PostHit());
    EXPECT_FALSE(db.Enumerating());
    EXPECT_EQ(search::ReadHitChoice(db, Entry("F2 I1"), 1).number, 1);
}

}  // namespace
