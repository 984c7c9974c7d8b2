/*
 * Checks the template of a folder database and the store's column lists against each other. The
 * template is opened read-only with the configured key, and its tables, columns and rows are
 * compared with the lists held here. A writable copy then takes inserts that the keys and length
 * limits must accept or refuse. The last test runs the column lists as SELECTs, so a column
 * renamed in only one of the two places shows up as a failed query.
 */
#include "store/folder_schema.h"

#include <gtest/gtest.h>

#include "platform/paths.h"
#include "store/engine_error.h"
#include "store/folder_db_key.h"
#include "store/folder_recordsets.h"
#include "store/sql_connection.h"
#include "tests/store/folder_db_test_support.h"
#include "tests/support/test_environment.h"

namespace {

using store_testing::Rows;
using testing_support::TempDir;

class FolderSchemaTest : public ::testing::Test {
protected:
    void SetUp() override { store_testing::UseBuildProgramFolder(); }

    std::string TemplateFile() const {
        return platform::JoinPath(store_testing::TemplateFolder(), "info.mdb");
    }
};

TEST_F(FolderSchemaTest, TheTemplateOpensOnlyWithTheConfiguredKey) {
    SqlConnection connection;
    // The wrong key must already fail in Open, not at the first query. The same object is then
    // opened again, so a failed Open must leave it usable.
    EXPECT_FALSE(
        connection.Open(TemplateFile(), DatabaseKey::Derive("not the key"), SqlOpenMode::ReadOnly));
    EXPECT_TRUE(connection.Open(TemplateFile(), FolderDbKey(), SqlOpenMode::ReadOnly))
        << connection.LastError().Description;
}

TEST_F(FolderSchemaTest, TheTemplateHoldsEveryTableAndColumnAndOneSysEnvRow) {
    struct Table {
        const char* name;
        std::vector<std::string> columns;
    };
    const Table tables[] = {
        {"SysEnv",
         {"DatabaseVersion", "ApplicationName", "ApplicationVersion", "BundleMaker", "Copyright",
          "Distributor", "Language", "OriginalDate", "Platform"}},
        {"ItemMST",
         {"ItemNo", "ItemTitle", "ItemExt", "ImageLevel", "OLELevel", "FullTextLevel", "TextExt",
          "OfficialDate", "LastModifiedDate", "LastAccessedDate", "StackNo", "PageNo",
          "SingleItemPosX", "SingleItemPosY", "SearchHit"}},
        {"StackMST",
         {"StackNo", "StackTitle", "OfficialDate", "LastModifiedDate", "LastAccessedDate",
          "CurPageNo", "StackPosX", "StackPosY", "SearchHit"}},
        {"ThumbMST", {"ItemNo", "ThumbDateTime", "ThumbSizeX", "ThumbSizeY", "ThumbData"}},
        {"AnnBoxMST", {"ID",         "ItemNo",        "AnnType",       "BoxTop",      "BoxLeft",
                       "BoxBottom",  "BoxRight",      "FontName",      "FontSize",    "FontBold",
                       "FontItalic", "FontUnderline", "FontStrikeOut", "FontCharSet", "FontFamily",
                       "AnnParam1",  "AnnParam2",     "AnnParam3",     "ForeColor",   "BackColor",
                       "BoxString"}},
        {"CreatorMST", {"ItemNo", "Creator"}},
        {"KeywordMST", {"ItemNo", "Keyword"}},
        {"CommentMST", {"ItemNo", "Comment"}},
        {"SortTRN",
         {"ItemNo", "StackNo", "Title", "OfficialDate", "LastModifiedDate", "LastAccessedDate"}},
    };
    SqlConnection db;
    ASSERT_TRUE(db.Open(TemplateFile(), FolderDbKey(), SqlOpenMode::ReadOnly));
    for (const Table& table : tables) {
        SqlRows info;
        ASSERT_TRUE(db.Query("PRAGMA table_info(" + std::string(table.name) + ")", {}, info));
        std::vector<std::string> columns;
        for (info.MoveFirst(); !info.IsEOF(); info.MoveNext()) {
            columns.push_back(info.GetText("name"));
        }
        EXPECT_EQ(columns, table.columns) << table.name;
        SqlRows rows;
        ASSERT_TRUE(db.Query("SELECT * FROM " + std::string(table.name), {}, rows));
        EXPECT_EQ(rows.size(), std::string(table.name) == "SysEnv" ? 1u : 0u) << table.name;
    }
    db.Close();
    // Rows joins the columns of a row with a bar, so this is one row holding 10000 and 3.0.
    EXPECT_EQ(Rows(TemplateFile(), "SELECT DatabaseVersion, ApplicationVersion FROM SysEnv"),
              (std::vector<std::string>{"10000|3.0"}));
}

TEST_F(FolderSchemaTest, KeysRefuseWhatTheFolderStoreReliesOnBeingUnique) {
    TempDir dir;
    // The inserts go into a copy, as the template has to keep its empty tables for the other
    // tests.
    store_testing::CopyTemplateInto(dir.path());
    SqlConnection db;
    ASSERT_TRUE(db.Open(dir / "info.mdb", FolderDbKey(), SqlOpenMode::ReadWrite));
    // Item 1 stands alone, without stack or page; items 2 and 3 are pages 1 and 2 of stack 1. The
    // cases below collide with these rows.
    ASSERT_TRUE(
        db.Execute("INSERT INTO ItemMST(ItemNo, ItemTitle, StackNo, PageNo) VALUES"
                   "(1, 'Report.pdf', NULL, NULL), (2, 'p1.jpg', 1, 1), (3, 'p2.jpg', 1, 2)"));
    ASSERT_TRUE(db.Execute("INSERT INTO StackMST(StackNo, StackTitle) VALUES(1, 'ABC')"));
    ASSERT_TRUE(db.Execute("INSERT INTO ThumbMST(ItemNo) VALUES(1)"));
    ASSERT_TRUE(db.Execute("INSERT INTO CreatorMST VALUES(1, 'me')"));
    const std::string text255(255, 'x');
    struct Case {
        const char* name;
        std::string sql;
        int code;  // 0: accepted
    };
    // A duplicate clashes in one respect only: item 11 has a free number and title, but page 2 of
    // stack 1 belongs to item 3. Item 12 has no stack or page, just like item 1, and is accepted
    // because SQLite counts NULLs in a unique key as different. The cases share one database and
    // accepted rows stay, so the 256-byte comment goes to item 2, where the comment just stored
    // for item 1 cannot be the reason for its refusal.
    const Case cases[] = {
        {"item name differing in letter case",
         "INSERT INTO ItemMST(ItemNo, ItemTitle) VALUES(10, 'REPORT.PDF')", kEngineDuplicateKey},
        {"item number taken", "INSERT INTO ItemMST(ItemNo, ItemTitle) VALUES(1, 'new.pdf')",
         kEngineDuplicateKey},
        {"page of a stack taken",
         "INSERT INTO ItemMST(ItemNo, ItemTitle, StackNo, PageNo) VALUES(11, 'p3.jpg', 1, 2)",
         kEngineDuplicateKey},
        {"another single item", "INSERT INTO ItemMST(ItemNo, ItemTitle) VALUES(12, 'other.pdf')",
         0},
        {"stack title differing in letter case",
         "INSERT INTO StackMST(StackNo, StackTitle) VALUES(2, 'abc')", 0},
        {"stack title taken byte for byte",
         "INSERT INTO StackMST(StackNo, StackTitle) VALUES(3, 'ABC')", kEngineDuplicateKey},
        {"second thumbnail of an item", "INSERT INTO ThumbMST(ItemNo) VALUES(1)",
         kEngineDuplicateKey},
        {"second creator of an item", "INSERT INTO CreatorMST VALUES(1, 'you')",
         kEngineDuplicateKey},
        {"255-byte comment", "INSERT INTO CommentMST VALUES(1, '" + text255 + "')", 0},
        {"256-byte comment", "INSERT INTO CommentMST VALUES(2, '" + text255 + "y')", 275},
        {"256-byte annotation text",
         "INSERT INTO AnnBoxMST(ItemNo, BoxString) VALUES(1, '" + text255 + "y')", 275},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(db.Execute(c.sql), c.code == 0) << c.name;
        if (c.code != 0) {
            EXPECT_EQ(db.LastError().Code, c.code) << c.name;
        }
    }
}

TEST_F(FolderSchemaTest, RecordsetColumnsExistInTheSchema) {
    struct Case {
        const char* name;
        std::string_view columns;
        const char* from;
        std::size_t count;
    };
    const char* itemWithThumb = "ItemMST LEFT JOIN ThumbMST ON ItemMST.ItemNo = ThumbMST.ItemNo";
    // Both conditions are needed: the same page number can occur in several stacks, and only
    // together with the stack number does it name one item.
    const char* stackWithPage =
        "StackMST INNER JOIN ItemMST ON StackMST.CurPageNo = ItemMST.PageNo AND "
        "StackMST.StackNo = ItemMST.StackNo";
    // The counts fix the length of each list, so a column added or dropped there fails here even
    // if the query still runs. The 21 of AnnBox, 5 of Thumb and 9 of Version equal their tables'
    // full column counts, while StackList takes 8 of 9.
    const Case cases[] = {
        {"AnnBox", recordset::kAnnBox, "AnnBoxMST", 21},
        {"ItemInfoAndThumbInfoFromNo", recordset::kItemInfoAndThumbInfoFromNo, itemWithThumb, 20},
        {"ItemInfoAndThumbSize", recordset::kItemInfoAndThumbSize, itemWithThumb, 18},
        {"ItemList", recordset::kItemList, "ItemMST", 14},
        {"ItemNo", recordset::kItemNo, "ItemMST", 1},
        {"ItemTRN", recordset::kItemTRN, "SortTRN", 2},
        {"StackInfoAndItemInfo", recordset::kStackInfoAndItemInfo, stackWithPage, 24},
        {"StackList", recordset::kStackList, "StackMST", 8},
        {"StackNo", recordset::kStackNo, "StackMST", 1},
        {"StackPageCountAndMaxThumbSize", recordset::kStackPageCountAndMaxThumbSize,
         "(StackMST INNER JOIN ItemMST ON StackMST.StackNo = ItemMST.StackNo) LEFT JOIN ThumbMST "
         "ON ItemMST.ItemNo = ThumbMST.ItemNo GROUP BY StackMST.StackNo",
         4},
        {"ThumbNoData", recordset::kThumbNoData, "ThumbMST", 3},
        {"Thumb", recordset::kThumb, "ThumbMST", 5},
        {"Version", recordset::kVersion, "SysEnv", 9},
    };
    SqlConnection db;
    ASSERT_TRUE(db.Open(TemplateFile(), FolderDbKey(), SqlOpenMode::ReadOnly));
    for (const Case& c : cases) {
        SqlRows rows;
        // Apart from SysEnv the tables are empty, so there is nothing to fetch; SQLite still
        // refuses an unknown column when it prepares the statement.
        EXPECT_TRUE(db.Query("SELECT " + std::string(c.columns) + " FROM " + c.from, {}, rows))
            << c.name << ": " << db.LastError().Description;
        EXPECT_EQ(rows.columns().size(), c.count) << c.name;
    }
}

}  // namespace
