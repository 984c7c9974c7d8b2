/*
 * Builds a desktop of folders on disk with fixed contents, so that search tests can state exact
 * hits. Folders() holds the contents as a table, and MakeFixtureDesktop walks it: each entry gets
 * a folder database, then its documents with their files, attributes, thumbnails and annotations,
 * then its stacks. Documents must come before stacks, because a stack names its pages by the
 * numbers the documents received. Two special folders complete the desktop, one with only a
 * subfolder and one with an empty database.
 */
#include "tests/search/search_fixture_desktop.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "store/folder_db.h"
#include "store/folder_info.h"
#include "store/item_entry.h"
#include "store/result_codes.h"
#include "tests/store/folder_db_test_support.h"

namespace search_testing {

namespace {

// Dates are written as yyyymmdd numbers, such as 20240110. Zeros leave a document undated; in the
// table only pages of stacks are, and their stack has dates of its own.
struct Dates {
    int official = 0;
    int modified = 0;
    int accessed = 0;
};

// The kind decides the levels that ItemOf records and what WriteDocumentFiles puts into the main
// file. Other gets level 0 for both image and full text.
enum class Kind { Text, Image, Other };

// The unnamed namespace keeps this type apart from the Document in search_db_test_support.h, which
// has the same name but other fields.
struct Document {
    std::string title;
    std::string ext;
    Kind kind = Kind::Text;
    Dates dates;
    std::string creator;
    std::string keyword;
    std::string comment;
    // A text document's text, or an image page's attached text.
    std::string text;
    int thumbX = 0;  // 0: no thumbnail
    int thumbY = 0;
    bool annotated = false;
};

struct Stack {
    std::string title;
    // The numbers count the folder's documents from 1 in table order: {3, 4, 5} in the first
    // folder means the three 会議 images. Inserting or moving a document above a page therefore
    // means renumbering the stack.
    std::vector<int> pages;  // ItemNos in page order
    int curPageNo = 1;
    Dates dates;
};

struct Folder {
    std::string name;
    std::vector<Document> documents;
    std::vector<Stack> stacks;
    std::string colour;  // the "info.ini" value, or none
};

Dates Day(int date) {
    return {date, date, date};
}

// Many values are chosen to tell a literal match from a wildcard one. Read as an SQL LIKE pattern,
// the title "100%_達成" would also match "100%X達成" and "1000達成"; likewise "a_b" would match "aXb".
// Quotes in names, brackets, and abc beside its full-width form serve similar distinctions. The
// text "京都" is also part of "東京都", so a plain substring search finds both g1 and g2. Changing a
// value or adding a document can change the hits that tests expect.
const std::vector<Folder>& Folders() {
    // Built on the first call and kept, so the returned reference stays valid for later calls.
    static const std::vector<Folder> folders = {
        {"A 見積'書",
         {
             {"見積書",
              "txt",
              Kind::Text,
              {20240110, 20240110, 20240301},
              "山田太郎",
              "見積",
              "至急",
              "東京タワーの見積です。金額は100%確定。"},
             {"Invoice",
              "TXT",
              Kind::Text,
              {20240131, 20240201, 20240201},
              "Smith",
              "",
              "",
              "Invoice total: 5,000 yen"},
             {"会議-1", "jpg", Kind::Image, {}, "", "会議", "", "", 80, 60},
             {"会議-2", "jpg", Kind::Image, Day(20240220), "", "", "", "議事録 決定事項 東京", 60,
              90, true},
             {"会議-3", "jpg", Kind::Image, {}, "", "", "", "", 70, 70},
             {"photo", "JPG", Kind::Image, Day(20231231), "", "", "社外秘", "", 120, 90, true},
         },
         {{"会議資料", {3, 4, 5}, 2, {20240215, 20240216, 20240217}}}},
        {"B 100%_請求",
         {
             {"100%_達成", "txt", Kind::Text, Day(20240301), "", "50%off", "a_b",
              "東京支店 売上100%_達成"},
             {"100%X達成", "txt", Kind::Text, Day(20240302), "", "50Xoff", "aXb", "大阪支店"},
             {"1000達成", "txt", Kind::Text, Day(20240303), "", "", "", "名古屋支店"},
             {"abc", "txt", Kind::Text, Day(20240304), "O'Brien", "[abc]*?#", "C:\\tmp", "abc"},
             {"ａｂｃ", "txt", Kind::Text, Day(20240305), "", "x[abc]y", "", "ａｂｃ"},
         },
         {}},
        {"C 報告;?#",
         {
             {"報告-1", "png", Kind::Image, {}, "", "", "", "東京の報告", 50, 70},
             {"報告-2", "png", Kind::Image, {}, "", "", "", "", 90, 40},
             {"c1", "txt", Kind::Text, Day(20240510), "", "", "", "東京 一"},
             {"c2", "txt", Kind::Text, Day(20240511), "", "", "", "東京 二"},
             {"c3", "txt", Kind::Text, Day(20240512), "", "", "", "東京 三"},
             {"memo", "doc", Kind::Other, Day(20240513), "山田花子"},
             {"scan", "TIF", Kind::Image, Day(20240514), "", "スキャン", "", "", 100, 140, true},
         },
         {{"報告書", {1, 2}, 1, {20240501, 20240502, 20240503}}}},
        {"D 親/E 子",
         {
             {"東京出張", "txt", Kind::Text, Day(20240601), "山田太郎", "", "", "東京 出張 報告"},
             {"大阪", "txt", Kind::Text, Day(20240602), "", "", "", "大阪 出張"},
             {"旅費-1", "jpg", Kind::Image, {}, "", "", "", "", 80, 80},
             {"旅費-2", "jpg", Kind::Image, {}, "", "", "", "", 80, 80},
         },
         {{"旅費", {3, 4}, 2, Day(20240603)}},
         "512"},
        {"G 日本語 文書",
         {
             {"g1", "txt", Kind::Text, Day(20240701), "", "", "", "東京都"},
             {"g2", "txt", Kind::Text, Day(20240702), "", "", "", "京都"},
             {"g3", "TXT", Kind::Text, Day(20240703), "", "", "", "とうきょう 東京"},
             {"写真", "jpeg", Kind::Image, Day(20240704), "", "", "", "", 64, 48},
         },
         {}},
    };
    return folders;
}

ItemInfo ItemOf(const Document& document) {
    ItemInfo item;
    item.Title = document.title;
    item.ItemExt = document.ext;
    item.ImageLevel = document.kind == Kind::Image ? 1 : 0;
    item.FullTextLevel = document.kind == Kind::Text ? 3 : 0;
    // Only an image with text has an attached text file. 会議-2 gets "txt", while photo has just a
    // comment and gets none.
    item.TextExt = document.kind == Kind::Image && !document.text.empty() ? "txt" : "";
    item.OfficialDate = document.dates.official;
    item.LastModifiedDate = document.dates.modified;
    item.LastAccessedDate = document.dates.accessed;
    return item;
}

// The bytes of a thumbnail: the store keeps them as they come.
ThumbInfo ThumbnailOf(std::int32_t itemNo, const Document& document) {
    ThumbInfo thumb;
    thumb.ItemNo = itemNo;
    thumb.ThumbDateTime = platform::OleDate::FromValue(45300.5);
    thumb.ThumbSizeX = document.thumbX;
    thumb.ThumbSizeY = document.thumbY;
    // The last byte is the low byte of the item number, so thumbnails within a folder differ and a
    // test can tell whose data it got: item 4 ends in 4.
    thumb.ThumbData = {0x89, 'P', 'N', 'G', static_cast<std::uint8_t>(itemNo)};
    return thumb;
}

AnnBoxInfo AnnotationOf(const Document& document) {
    AnnBoxInfo box;
    box.AnnType = 0;
    box.BoxLeft = 10;
    box.BoxTop = 10;
    box.BoxRight = 200;
    box.BoxBottom = 60;
    box.FontName = "IPAGothic";
    box.FontSize = 12;
    box.FontBold = 400;
    // The title makes each annotation's text recognisable: for photo it is "注記 photo".
    box.BoxString = "注記 " + document.title;
    return box;
}

// Expects a record that has already been registered, as the file name is derived from it. A failed
// check ends only this function, and the caller goes on.
void WriteDocumentFiles(const std::string& folder, const ItemInfo& item, const Document& document) {
    const std::string file = platform::JoinPath(folder, ItemFileName(item));
    const std::string content = document.kind == Kind::Text ? document.text : "no picture";
    ASSERT_TRUE(platform::WriteFileAtomically(file, content)) << file;
    // An image's words go only into this side file; its main file holds the placeholder, so 報告-1
    // has "東京の報告" in the file with ".txt" appended.
    if (!item.TextExt.empty()) {
        ASSERT_TRUE(platform::WriteFileAtomically(file + "." + item.TextExt, document.text));
    }
}

void AddDocument(CFolderDB& db, const std::string& folder, const Document& document) {
    ItemInfo item = ItemOf(document);
    ASSERT_EQ(db.RegisterItem(item), fdb::kOk) << document.title << db.GetLastError().Message;
    WriteDocumentFiles(folder, item, document);
    // The pairs refer to the document's own strings without copying them, so they must not outlive
    // `document`.
    const std::pair<std::string_view, const std::string&> words[] = {
        {attribute::kCreator, document.creator},
        {attribute::kKeyword, document.keyword},
        {attribute::kComment, document.comment},
    };
    for (const auto& [kind, text] : words) {
        // An empty word stores no attribute at all, rather than an empty one.
        if (text.empty()) continue;
        ASSERT_EQ(db.SetAttribute(item.ItemNo, text, kind), fdb::kOk)
            << document.title << " " << kind << ": " << db.GetLastError().Message;
    }
    if (document.thumbX != 0) {
        ASSERT_EQ(db.SetThumbInfo(ThumbnailOf(item.ItemNo, document)), fdb::kOk)
            << db.GetLastError().Message;
    }
    if (document.annotated) {
        const AnnBoxInfo box = AnnotationOf(document);
        // The span covers the single local box, which lives until the call returns.
        ASSERT_EQ(db.SaveAnnBoxes(item.ItemNo, std::span(&box, 1)), fdb::kOk)
            << db.GetLastError().Message;
    }
}

void AddStack(CFolderDB& db, const Stack& stack) {
    std::vector<ObjectKey> entries;
    for (const int itemNo : stack.pages)
        entries.push_back({ObjectKey::kItem, itemNo});
    StackInfo info;
    info.StackTitle = stack.title;
    info.OfficialDate = stack.dates.official;
    info.LastModifiedDate = stack.dates.modified;
    info.LastAccessedDate = stack.dates.accessed;
    ASSERT_EQ(db.MergeN(info, entries), fdb::kOk) << stack.title << db.GetLastError().Message;
    // MergeN has to come first, since the current page belongs to a stack that must already exist.
    // The mask leaves the title and dates as merged.
    info.CurPageNo = stack.curPageNo;
    ASSERT_EQ(db.SetStackInfo(info, fieldmask::kCurPageNo), fdb::kOk) << db.GetLastError().Message;
}

// The database object is local and gone on return, so MakeFolder opens the finished folder with a
// fresh one. Called alone, this leaves a database without documents.
void MakeDatabaseFolder(const std::string& folder) {
    std::filesystem::create_directories(folder);
    CFolderDB db;
    ASSERT_EQ(db.InitFolder(store_testing::TemplateFolder(), folder), fdb::kOk)
        << folder << db.GetLastError().Message;
}

void MakeFolder(const std::string& path, const Folder& folder) {
    MakeDatabaseFolder(path);
    CFolderDB db;
    ASSERT_EQ(db.OpenFolder(path, 0), fdb::kOk) << path << db.GetLastError().Message;
    // Table order matters here, because it determines the item numbers that the stacks below refer
    // to.
    for (const Document& document : folder.documents) {
        AddDocument(db, path, document);
    }
    for (const Stack& stack : folder.stacks) {
        AddStack(db, stack);
    }
    // Only the folder with a value gets an "info.ini" here; in the table that is "D 親/E 子" with
    // "512".
    if (!folder.colour.empty()) {
        ASSERT_TRUE(WriteFolderInfo(platform::JoinPath(path, "info.ini"), folder.colour));
    }
}

}  // namespace

FixtureDesktop MakeFixtureDesktop(const std::string& root) {
    FixtureDesktop desktop{.root = root,
                           .onlySubFolders = platform::JoinPath(root, "D 親"),
                           .onlyDatabase = platform::JoinPath(root, "F 空")};
    for (const Folder& folder : Folders()) {
        const std::string path = platform::JoinPath(root, folder.name);
        MakeFolder(path, folder);
        // Paths are kept in table order, and the two special folders are not among them, so
        // `folders` lists just those with documents.
        desktop.folders.push_back(path);
    }
    MakeDatabaseFolder(desktop.onlyDatabase);
    EXPECT_TRUE(WriteFolderInfo(platform::JoinPath(desktop.onlyDatabase, "info.ini"), "0"));
    return desktop;
}

}  // namespace search_testing
