// Thumbnails: stored, replaced, read and deleted, read with their item or a
// stack's current page, and on read-only and closed databases.
#include <gtest/gtest.h>

#include <functional>

#include "store/folder_db.h"
#include "store/result_codes.h"
#include "tests/store/folder_db_test_support.h"

namespace {

using store_testing::FolderDbTest;
using store_testing::Join;
using store_testing::SingleItemStatement;
using store_testing::StackStatements;

// Bytes no encoder would shrink, more than a first read buffer of 2 KB.
std::vector<std::uint8_t> Picture(std::size_t size, std::uint8_t seed) {
    // The same seed gives the same bytes on every run. The arithmetic wraps at 32 bits, which is
    // defined for unsigned values, and each byte comes from bits 16 to 23 because the low bits of
    // such a generator repeat after short periods. With seed 1 the first state is 1103527590,
    // which gives the byte 198.
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t state = seed;
    for (auto& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

// A stamp that is not null, so that a test can tell a value kept from one cleared.
const platform::OleDate kMadeAt = platform::OleDate::FromParts({2024, 5, 6, 7, 8, 9});

class FolderDbThumbsTest : public FolderDbTest {
protected:
    // Stack 1 "S": items 1, 2, 3, current page 2; stack 2 "T": items 4, 5,
    // current page 3 (no such page); single item 6.
    void SetUp() override {
        // The base class has to come first: it puts the database file in place that Seed writes
        // to.
        FolderDbTest::SetUp();
        Seed(Join({StackStatements(1, "S", 2, {1, 2, 3}),
                   StackStatements(2, "T", 3, {4, 5}),
                   {SingleItemStatement(6, "six")}}));
    }
};

TEST_F(FolderDbThumbsTest, AThumbnailRoundTripsAndIsReplaced) {
    // 5000 bytes need more than the first read buffer. The replacement below has only 100, so
    // bytes left over from the first picture would show in the comparison.
    const ThumbInfo first{6, kMadeAt, 120, 90, Picture(5000, 1)};
    ASSERT_EQ(db.SetThumbInfo(first), fdb::kOk) << db.GetLastError().Message;
    ThumbInfo read;
    std::int32_t found = 0;
    ASSERT_EQ(db.GetThumbInfo(6, read, found), fdb::kOk);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(read, first);

    const ThumbInfo second{6, platform::OleDate(), 64, 77, Picture(100, 2)};
    ASSERT_EQ(db.SetThumbInfo(second), fdb::kOk);
    ASSERT_EQ(db.GetThumbInfo(6, read, found), fdb::kOk);
    EXPECT_EQ(read, second) << "a null time stamp stays null";
    // One row proves that the second call replaced the thumbnail and did not add another.
    EXPECT_EQ(Query("SELECT Count(*) FROM ThumbMST"), std::vector<std::string>{"1"});

    std::int32_t x = 0;
    std::int32_t y = 0;
    // Starts with a real date, so that the null found below must have been written by the call.
    platform::OleDate date = kMadeAt;
    ASSERT_EQ(db.GetThumbSizeDate(6, x, y, date, found), fdb::kOk);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(x, 64);
    EXPECT_EQ(y, 77);
    EXPECT_TRUE(date.isNull());
}

TEST_F(FolderDbThumbsTest, AnItemWithoutAThumbnail) {
    // Stored first, so that one removal has a row to delete and the next has none.
    ASSERT_EQ(db.SetThumbInfo({6, kMadeAt, 1, 2, {9}}), fdb::kOk);
    ASSERT_EQ(db.UnregisterThumb(6), fdb::kOk);
    EXPECT_EQ(db.UnregisterThumb(6), fdb::kOk) << "also when there is none";
    // Filled with values unlike the expected ones to show which fields the call writes when there
    // is no thumbnail: the number goes from 3 to 6 and the sizes from 10 and 20 to 0, while date
    // and bytes stay.
    ThumbInfo read{3, kMadeAt, 10, 20, {7, 7}};
    std::int32_t found = 1;
    ASSERT_EQ(db.GetThumbInfo(6, read, found), fdb::kOk);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(read, (ThumbInfo{6, kMadeAt, 0, 0, {7, 7}}))
        << "number set, sizes 0, the rest left as it was";
    // Unlike GetThumbInfo, this call leaves the sizes alone when nothing is found: both stay 5.
    std::int32_t x = 5;
    std::int32_t y = 5;
    platform::OleDate date = kMadeAt;
    ASSERT_EQ(db.GetThumbSizeDate(6, x, y, date, found), fdb::kOk);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(date, kMadeAt);
}

TEST_F(FolderDbThumbsTest, ThumbnailsJoinedWithTheirItems) {
    // Two lengths, 3000 and 10 bytes, lie on either side of the 2 KB first read buffer.
    const ThumbInfo ofPage{2, kMadeAt, 100, 80, Picture(3000, 3)};
    const ThumbInfo ofItem{6, kMadeAt, 70, 60, Picture(10, 4)};
    ASSERT_EQ(db.SetThumbInfo(ofPage), fdb::kOk);
    ASSERT_EQ(db.SetThumbInfo(ofItem), fdb::kOk);
    // Put into the output before each call; finding it again afterwards shows that the call did
    // not write the thumbnail.
    const ThumbInfo untouched{99, platform::OleDate(), 1, 1, {1}};
    // `byStack` chooses the method, and `number` is then a stack number or an item number.
    struct Case {
        const char* name;
        bool byStack;
        std::int32_t number;
        std::int32_t code;
        std::string message;
        ItemInfo item;  // ItemNo, Title, InStack, StackNo, PageNo compared
        std::int32_t hasThumb;
        ThumbInfo thumb;
    };
    // Stack 1 has current page 2, which is item 2, so asking by stack 1 and by item 2 must give
    // the same answer. Stack 2 has two pages but current page 3, and is reported with the same
    // code and message as a stack that does not exist.
    const Case cases[] = {
        {"a stack's current page",
         true,
         1,
         0,
         "",
         {.ItemNo = 2, .Title = "S-2", .InStack = 1, .StackNo = 1, .PageNo = 2},
         1,
         ofPage},
        {"a page by its number",
         false,
         2,
         0,
         "",
         {.ItemNo = 2, .Title = "S-2", .InStack = 1, .StackNo = 1, .PageNo = 2},
         1,
         ofPage},
        {"a page without a thumbnail",
         false,
         3,
         0,
         "",
         {.ItemNo = 3, .Title = "S-3", .InStack = 1, .StackNo = 1, .PageNo = 3},
         0,
         untouched},
        {"a single item",
         false,
         6,
         0,
         "",
         {.ItemNo = 6, .Title = "six", .InStack = 0, .StackNo = 0, .PageNo = 0},
         1,
         ofItem},
        {"a stack whose current page is missing",
         true,
         2,
         20,
         "指定されたStackNo(2)がありません: GetThumbInfoFromStackNo",
         {},
         7,
         untouched},
        {"a stack that does not exist",
         true,
         9,
         20,
         "指定されたStackNo(9)がありません: GetThumbInfoFromStackNo",
         {},
         7,
         untouched},
        {"an item that does not exist",
         false,
         9,
         20,
         "指定されたItemNo(9)がありません: GetThumbInfoFromItemNo",
         {},
         7,
         untouched},
    };
    for (const Case& c : cases) {
        ItemInfo item;
        ThumbInfo thumb = untouched;
        // 7 is neither of the answers 0 and 1. It is still there after a failed call, while an
        // item without a thumbnail gets 0.
        std::int32_t hasThumb = 7;
        const std::int32_t result =
            c.byStack ? db.GetThumbInfoFromStackNo(c.number, item, thumb, hasThumb)
                      : db.GetThumbInfoFromItemNo(c.number, item, thumb, hasThumb);
        EXPECT_EQ(result, c.code) << c.name;
        // The message is compared for failures only; successful cases leave it empty in the table.
        if (c.code != 0) {
            EXPECT_EQ(db.GetLastError().Message, c.message) << c.name;
        }
        EXPECT_EQ(item.ItemNo, c.item.ItemNo) << c.name;
        EXPECT_EQ(item.Title, c.item.Title) << c.name;
        // The stored name "S-2.jpg" comes back in two parts, Title "S-2" and ItemExt "jpg". After
        // a failure both are still empty, as in a new ItemInfo.
        EXPECT_EQ(item.ItemExt, c.code == 0 ? "jpg" : "") << c.name;
        EXPECT_EQ(item.InStack, c.item.InStack) << c.name;
        EXPECT_EQ(item.StackNo, c.item.StackNo) << c.name;
        EXPECT_EQ(item.PageNo, c.item.PageNo) << c.name;
        EXPECT_EQ(hasThumb, c.hasThumb) << c.name;
        EXPECT_EQ(thumb, c.thumb) << c.name;
    }
}

TEST_F(FolderDbThumbsTest, ReadOnlyAndClosedDatabases) {
    // Written while the database is still writable, so that the read-only object has a thumbnail
    // to find.
    ASSERT_EQ(db.SetThumbInfo({6, kMadeAt, 1, 2, {9}}), fdb::kOk);
    Reopen(true);
    ThumbInfo read;
    std::int32_t found = 0;
    EXPECT_EQ(db.GetThumbInfo(6, read, found), fdb::kOk);
    EXPECT_EQ(found, 1);
    // Reading works on a read-only database, but both writing calls fail with the engine's error
    // and name themselves at the end of the message.
    EXPECT_EQ(db.SetThumbInfo({6, kMadeAt, 3, 4, {8}}), fdb::kEngineError);
    EXPECT_EQ(db.GetLastError().Message, "DAOエラーです。: SetThumbInfo");
    EXPECT_EQ(db.UnregisterThumb(6), fdb::kEngineError);
    EXPECT_EQ(db.GetLastError().Message, "DAOエラーです。: UnregisterThumb");

    CFolderDB closed;
    ItemInfo item;
    // Passed for both sizes below, as only the returned code and the message matter there.
    std::int32_t x = 0;
    platform::OleDate date;
    // Wrapping the calls in std::function lets methods with different parameters share one table.
    // Each name is also the ending of the expected message.
    const std::pair<const char*, std::function<std::int32_t()>> calls[] = {
        {"GetThumbInfo", [&] { return closed.GetThumbInfo(6, read, found); }},
        {"SetThumbInfo", [&] { return closed.SetThumbInfo(read); }},
        {"UnregisterThumb", [&] { return closed.UnregisterThumb(6); }},
        {"GetThumbSizeDate", [&] { return closed.GetThumbSizeDate(6, x, x, date, found); }},
        {"GetThumbInfoFromStackNo",
         [&] { return closed.GetThumbInfoFromStackNo(1, item, read, found); }},
        {"GetThumbInfoFromItemNo",
         [&] { return closed.GetThumbInfoFromItemNo(6, item, read, found); }},
    };
    for (const auto& [name, call] : calls) {
        EXPECT_EQ(call(), fdb::kNotOpen) << name;
        EXPECT_EQ(closed.GetLastError().Message,
                  "DBがオープンされていません。: " + std::string(name));
    }
}

}  // namespace
