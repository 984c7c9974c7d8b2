// Annotations of a page: saved and read back in their order with every
// field, their stored text coding and lengths, the enumeration's protocol,
// saving as one transaction, and reading on a read-only folder.
#include <gtest/gtest.h>

#include <functional>

#include "store/folder_db.h"
#include "store/result_codes.h"
#include "tests/store/folder_db_test_support.h"

namespace {

using store_testing::FolderDbTest;
using store_testing::SingleItemStatement;

// Most fields are derived from the type, so that two annotations differ in many columns and
// swapped columns show up. Type 2 gives the box 21, 22, 23, 24, font size 122, no italic,
// underline and strikeout. ItemNo is not set here; Of fills it in for the comparisons.
AnnBoxInfo Box(std::int32_t type, std::string text) {
    return {.AnnType = type,
            .BoxLeft = 10 * type + 1,
            .BoxTop = 10 * type + 2,
            .BoxRight = 10 * type + 3,
            .BoxBottom = 10 * type + 4,
            .FontName = "ＭＳ ゴシック",
            .FontSize = 120 + type,
            .FontBold = 700,
            .FontItalic = type % 2,
            .FontUnderline = 1 - type % 2,
            .FontStrikeOut = type == 2 ? 1 : 0,
            .FontCharSet = 128,
            .FontFamily = 49,
            .ForeColor = 0xFF0000 + type,
            .BackColor = 0x00FFFF,
            .AnnParam1 = type + 1,
            .AnnParam2 = type + 2,
            .AnnParam3 = type + 3,
            .BoxString = std::move(text)};
}

class FolderDbAnnotationsTest : public FolderDbTest {
protected:
    // The base SetUp has to run first, since Seed writes into the folder it prepares. Items 1 and
    // 2 are the two pages the tests annotate.
    void SetUp() override {
        FolderDbTest::SetUp();
        Seed({SingleItemStatement(1, "one"), SingleItemStatement(2, "two")});
    }
    // The item's annotations through the enumeration.
    std::vector<AnnBoxInfo> Read(std::int32_t itemNo) {
        std::vector<AnnBoxInfo> boxes;
        EXPECT_EQ(db.GetAnnBoxFirst(itemNo), fdb::kOk) << db.GetLastError().Message;
        // The end of the list is told by an ItemNo of 0 and not by the result code, which is kOk
        // for that call too. The enumeration must still be closed with GetAnnBoxPost, or the next
        // GetAnnBoxFirst would be refused.
        for (;;) {
            AnnBoxInfo box;
            EXPECT_EQ(db.GetAnnBoxNext(box), fdb::kOk);
            if (box.ItemNo == 0) break;
            boxes.push_back(box);
        }
        EXPECT_EQ(db.GetAnnBoxPost(), fdb::kOk);
        return boxes;
    }
    // SaveAnnBoxes takes the item number as an argument, while records read back carry it in
    // ItemNo, so expected records need it filled in. The vector is taken by value and the caller's
    // list stays as it was.
    static std::vector<AnnBoxInfo> Of(std::int32_t itemNo, std::vector<AnnBoxInfo> boxes) {
        for (AnnBoxInfo& box : boxes)
            box.ItemNo = itemNo;
        return boxes;
    }
};

TEST_F(FolderDbAnnotationsTest, AnnotationsComeBackInTheOrderTheyWereSaved) {
    // The types run 4, 0, 2, 3, so neither rising nor falling order by type would pass for the
    // saved order.
    const std::vector<AnnBoxInfo> page1{Box(4, "http://example/"), Box(0, "テキスト"), Box(2, ""),
                                        Box(3, "")};
    const std::vector<AnnBoxInfo> page2{Box(1, "")};
    ASSERT_EQ(db.SaveAnnBoxes(2, page2), fdb::kOk);
    ASSERT_EQ(db.SaveAnnBoxes(1, page1), fdb::kOk) << db.GetLastError().Message;
    EXPECT_EQ(Read(1), Of(1, page1));
    // Saving the same records backwards shows that the order comes from the latest save and that
    // no earlier row remains among them.
    const std::vector<AnnBoxInfo> reversed(page1.rbegin(), page1.rend());
    ASSERT_EQ(db.SaveAnnBoxes(1, reversed), fdb::kOk);
    EXPECT_EQ(Read(1), Of(1, reversed)) << "a save replaces them all";
    EXPECT_EQ(Read(2), Of(2, page2));

    // The two calls of the old protocol: clear, then add one by one.
    ASSERT_EQ(db.AddAnnBox(1), fdb::kOk);
    // AddAnnBoxAdd has no item argument and takes the number from the record, which is why Of is
    // applied before the call here and not only to the expected list.
    for (const AnnBoxInfo& box : Of(1, {Box(3, ""), Box(0, "b")}))
        ASSERT_EQ(db.AddAnnBoxAdd(box), fdb::kOk);
    EXPECT_EQ(Read(1), Of(1, {Box(3, ""), Box(0, "b")}));
    EXPECT_EQ(Read(2), Of(2, page2));

    // The start value 7 is neither of the two answers, so the 1 below must have been written by
    // HasAnnBox.
    std::int32_t has = 7;
    ASSERT_EQ(db.HasAnnBox(2, has), fdb::kOk);
    EXPECT_EQ(has, 1);
    // Saving an empty list is the way to remove a page's annotations; it is not an error.
    ASSERT_EQ(db.SaveAnnBoxes(2, {}), fdb::kOk);
    ASSERT_EQ(db.HasAnnBox(2, has), fdb::kOk);
    EXPECT_EQ(has, 0);
}

// An apostrophe is stored as \x01 and a bar as \x02. The coding must be done on a copy, because
// the caller goes on using its record. Both ways of writing are tried: item 1 gets its row from
// AddAnnBoxAdd and item 2 from SaveAnnBoxes.
TEST_F(FolderDbAnnotationsTest, SavingAnnotationsLeavesTheCallersRecordsAsTheyWere) {
    AnnBoxInfo box = Box(0, "it's a|b ポ");
    box.FontName = "O'Font|X";
    box.ItemNo = 1;
    const AnnBoxInfo given = box;
    ASSERT_EQ(db.AddAnnBoxAdd(box), fdb::kOk);
    EXPECT_EQ(box, given);
    // The record still says item 1 while the save is for item 2. The argument decides where the
    // row goes, and the record's own ItemNo is left alone.
    ASSERT_EQ(db.SaveAnnBoxes(2, {&box, 1}), fdb::kOk);
    EXPECT_EQ(box, given);
    // Reads the stored form, where the only plain bar is the one between the two columns. The
    // literals are split after \x01 and \x02 because a hex escape swallows every hex digit that
    // follows: \x01F and \x02b would each be one character.
    EXPECT_EQ(Query("SELECT FontName, BoxString FROM AnnBoxMST ORDER BY ID"),
              (std::vector<std::string>{"O\x01"
                                        "Font\x02X|it\x01s a\x02"
                                        "b ポ",
                                        "O\x01"
                                        "Font\x02X|it\x01s a\x02"
                                        "b ポ"}));
    EXPECT_EQ(Read(1), Of(1, {given}));
}

// The limit is 255 bytes and not characters. A kanji takes three bytes in UTF-8, so 85 of them
// make 255 and fit, while 86 make 258 and are refused. An apostrophe is stored as one byte, so 255
// apostrophes still fit.
TEST_F(FolderDbAnnotationsTest, TextsLongerThanTheirColumnAreRefused) {
    const auto repeat = [](const std::string& unit, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += unit;
        return text;
    };
    struct Case {
        const char* name;
        std::string fontName;
        std::string boxString;
        bool fits;
    };
    const Case cases[] = {
        {"a text of 255 bytes", "f", std::string(255, 'a'), true},
        {"a text of 255 bytes with apostrophes", "f", std::string(255, '\''), true},
        {"a text of 85 kanji", "f", repeat("漢", 85), true},
        {"a text of 256 bytes", "f", std::string(256, 'a'), false},
        {"a text of 86 kanji", "f", repeat("漢", 86), false},
        {"a font name of 255 bytes", std::string(255, 'f'), "t", true},
        {"a font name of 256 bytes", std::string(256, 'f'), "t", false},
    };
    for (const Case& c : cases) {
        AnnBoxInfo box = Box(0, c.boxString);
        box.FontName = c.fontName;
        box.ItemNo = 1;
        // Clears the row of the case before, so that the count below is 1 or 0 for this case
        // alone.
        ASSERT_EQ(db.AddAnnBox(1), fdb::kOk);
        EXPECT_EQ(db.AddAnnBoxAdd(box), c.fits ? fdb::kOk : fdb::kEngineError) << c.name;
        if (!c.fits) {
            EXPECT_EQ(db.GetLastError().Message, "DAOエラーです。: AddAnnBoxAdd") << c.name;
        }
        EXPECT_EQ(Read(1).size(), c.fits ? 1u : 0u) << c.name;
    }
}

TEST_F(FolderDbAnnotationsTest, SavingAPagesAnnotationsIsOneTransaction) {
    const std::vector<AnnBoxInfo> saved{Box(0, "kept"), Box(1, "")};
    ASSERT_EQ(db.SaveAnnBoxes(1, saved), fdb::kOk);
    // The first record is valid and the second has a text one byte too long. Without a rollback,
    // page 1 could lose its old annotations or keep the first new one.
    const std::vector<AnnBoxInfo> refused{Box(2, ""), Box(0, std::string(256, 'x'))};
    EXPECT_EQ(db.SaveAnnBoxes(1, refused), fdb::kEngineError);
    EXPECT_EQ(db.GetLastError().Message, "DAOエラーです。: SaveAnnBoxes");
    EXPECT_EQ(Read(1), Of(1, saved)) << "the annotations stored before stay";
}

TEST_F(FolderDbAnnotationsTest, AnnotationsAreReadOnAReadOnlyFolder) {
    const std::vector<AnnBoxInfo> saved{Box(0, "read me")};
    ASSERT_EQ(db.SaveAnnBoxes(1, saved), fdb::kOk);
    Reopen(true);
    std::int32_t has = 0;
    EXPECT_EQ(db.HasAnnBox(1, has), fdb::kOk);
    EXPECT_EQ(has, 1);
    EXPECT_EQ(Read(1), Of(1, saved));
    // Each name is also the tail of the expected message, so a write that reports under another
    // name fails as well.
    const std::pair<std::string, std::function<std::int32_t()>> writes[] = {
        {"SaveAnnBoxes", [&] { return db.SaveAnnBoxes(1, {}); }},
        {"AddAnnBox", [&] { return db.AddAnnBox(1); }},
        {"AddAnnBoxAdd", [&] { return db.AddAnnBoxAdd(saved[0]); }},
    };
    for (const auto& [name, write] : writes) {
        EXPECT_EQ(write(), fdb::kReadOnly) << name;
        EXPECT_EQ(db.GetLastError().Message, "リードオンリーです。: " + name);
    }
}

TEST_F(FolderDbAnnotationsTest, TheEnumerationsProtocol) {
    AnnBoxInfo box = Box(0, "");
    // A number other than 0, so that the 0 seen after the last annotation must come from
    // GetAnnBoxNext.
    box.ItemNo = 5;
    EXPECT_EQ(db.GetAnnBoxNext(box), fdb::kWrongState);
    EXPECT_EQ(db.GetLastError().Message, "GetAnnBoxFirstが呼ばれていません。: GetAnnBoxNext");
    EXPECT_EQ(db.GetAnnBoxPost(), fdb::kWrongState);
    EXPECT_EQ(db.GetLastError().Message, "GetAnnBoxFirstが呼ばれていません。: GetAnnBoxPost");

    // An item without annotations still opens an enumeration, which is why the second
    // GetAnnBoxFirst is refused although there is nothing to read.
    ASSERT_EQ(db.GetAnnBoxFirst(2), fdb::kOk) << "a page without annotations";
    EXPECT_EQ(db.GetAnnBoxFirst(2), fdb::kWrongState);
    EXPECT_EQ(db.GetLastError().Message, "すでにオープンされています。: GetAnnBoxFirst");
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(db.GetAnnBoxNext(box), fdb::kOk);
        EXPECT_EQ(box.ItemNo, 0) << "after the last, every time";
    }
    ASSERT_EQ(db.SaveAnnBoxes(1, std::vector{Box(0, "")}), fdb::kOk)
        << "annotations are saved while the enumeration is open";
    // The enumeration is left open on purpose here: CloseFolder has to accept that and end it, or
    // the GetAnnBoxFirst after reopening would report that it is already open.
    ASSERT_EQ(db.CloseFolder(), fdb::kOk);
    Reopen();
    EXPECT_EQ(db.GetAnnBoxFirst(1), fdb::kOk) << "closing the folder closed the enumeration";

    CFolderDB closed;
    std::int32_t has = 0;
    const std::pair<std::string, std::function<std::int32_t()>> calls[] = {
        {"DBがオープンされていません。: GetAnnBoxFirst", [&] { return closed.GetAnnBoxFirst(1); }},
        {"DBがオープンされていません。: AddAnnBox", [&] { return closed.HasAnnBox(1, has); }},
        {"DBがオープンされていません。: AddAnnBox", [&] { return closed.AddAnnBox(1); }},
        {"DBがオープンされていません。: AddAnnBoxAdd", [&] { return closed.AddAnnBoxAdd(box); }},
        {"DBがオープンされていません。: SaveAnnBoxes", [&] { return closed.SaveAnnBoxes(1, {}); }},
    };
    for (const auto& [message, call] : calls) {
        EXPECT_EQ(call(), fdb::kNotOpen) << message;
        EXPECT_EQ(closed.GetLastError().Message, message);
    }
}

}  // namespace
