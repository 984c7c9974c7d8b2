/*
 * Prepares folders, documents and search databases for the search tests, and turns hits into
 * strings that are easy to compare. A FolderBuilder creates and opens a folder database when
 * constructed, registers documents and writes their files on request, and closes the database when
 * it goes. The fixtures' SetUp steps build on each other: the application's folders first, then
 * the desktop on disk, then the open search database, and for SearchedDesktopTest a finished
 * search.
 */
#include "tests/search/search_db_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/core/app_folders.h"
#include "platform/paths.h"
#include "store/item_entry.h"
#include "store/result_codes.h"
#include "tests/store/folder_db_test_support.h"

namespace search_testing {

void UseBuildFolders() {
    ASSERT_TRUE(InitAppFolders(platform::JoinPath(std::getenv("HOME"), "bin/mortenab")));
    store_testing::UseBuildProgramFolder();
}

namespace {

// ItemNo is left unset here; it is read back from the same record once RegisterItem has taken it.
ItemInfo RecordOf(const Document& document) {
    ItemInfo info;
    info.Title = document.title;
    info.ItemExt = document.ext;
    info.ImageLevel = document.imageLevel;
    info.FullTextLevel = document.fullTextLevel;
    info.TextExt = document.textExt;
    info.OfficialDate = info.LastModifiedDate = info.LastAccessedDate = document.date;
    return info;
}

}  // namespace

FolderBuilder::FolderBuilder(const std::string& folder) : folder_(folder) {
    std::filesystem::create_directories(folder);
    // EXPECT rather than ASSERT, because the return inside a fatal assertion does not compile in a
    // constructor.
    EXPECT_EQ(db_.InitFolder(store_testing::TemplateFolder(), folder), fdb::kOk)
        << db_.GetLastError().Message;
    EXPECT_EQ(db_.OpenFolder(folder, 0), fdb::kOk) << db_.GetLastError().Message;
}

FolderBuilder::~FolderBuilder() {
    (void)db_.CloseFolder();
}

int FolderBuilder::Item(const Document& document) {
    ItemInfo info = RecordOf(document);
    EXPECT_EQ(db_.RegisterItem(info), fdb::kOk) << db_.GetLastError().Message;
    const std::string file = platform::JoinPath(folder_, ItemFileName(info));
    // With an attached text, `text` goes to the side file: for textExt "txt" that is the
    // document's file name plus ".txt", and the document file itself holds only "image".
    testing_support::WriteFile(document.textExt.empty() ? file : file + "." + document.textExt,
                               document.text);
    if (!document.textExt.empty()) testing_support::WriteFile(file, "image");
    return info.ItemNo;
}

void FolderBuilder::Thumbnail(const ThumbInfo& thumb) {
    EXPECT_EQ(db_.SetThumbInfo(thumb), fdb::kOk) << db_.GetLastError().Message;
}

int FolderBuilder::Stack(const std::string& title, const std::vector<Document>& pages,
                         int curPageNo, int date, std::vector<int>* pageItemNos) {
    std::vector<ObjectKey> entries;
    for (const Document& page : pages)
        entries.push_back({ObjectKey::kItem, Item(page)});
    StackInfo stack;
    stack.StackTitle = title;
    stack.OfficialDate = stack.LastModifiedDate = stack.LastAccessedDate = date;
    EXPECT_EQ(db_.MergeN(stack, entries), fdb::kOk) << db_.GetLastError().Message;
    // The page is set after MergeN, once the record stands for an existing stack, and the mask
    // limits this second write to the current page.
    stack.CurPageNo = curPageNo;
    EXPECT_EQ(db_.SetStackInfo(stack, fieldmask::kCurPageNo), fdb::kOk)
        << db_.GetLastError().Message;
    if (pageItemNos != nullptr) {
        pageItemNos->clear();
        for (const ObjectKey& entry : entries)
            pageItemNos->push_back(entry.Number);
    }
    return stack.StackNo;
}

bool FakeProgress::CheckCancel() {
    ++checks;
    // With cancelAtHits 3, a check at 2 shown hits goes on and one at 3 or more cancels.
    return cancelAtHits != 0 && shownHits >= cancelAtHits;
}

std::vector<std::string> EnumeratedHits(search::CSearchDB& db) {
    std::vector<std::string> hits;
    EXPECT_TRUE(db.GetFirstHit()) << db.LastError();
    search::HitRecord hit;
    std::int32_t end = 0;
    while (true) {
        if (!db.GetNextHit(hit, end)) {
            ADD_FAILURE() << db.LastError();
            break;
        }
        // The end mark is tested before the record is read, as the last call delivers no hit.
        if (end != 0) break;
        const bool stack = hit.Kind == ObjectKey::kStack;
        hits.push_back("F" + std::to_string(hit.FolderNo) + (stack ? " S" : " I") +
                       std::to_string(stack ? hit.Stack.StackNo : hit.Item.ItemNo));
    }
    EXPECT_TRUE(db.PostHit());
    return hits;
}

std::vector<std::string> SortedHits(search::CSearchDB& db) {
    std::vector<std::string> hits = EnumeratedHits(db);
    // The order is that of text, not of numbers: "F1 I10" comes before "F1 I2", so expected lists
    // must be written that way.
    std::sort(hits.begin(), hits.end());
    return hits;
}

search::TextExtractorSetup NoOfficeSuite() {
    return {};
}

void FixtureDesktopTest::SetUp() {
    UseBuildFolders();
    std::filesystem::create_directories(root);
    desktop = MakeFixtureDesktop(root);
    ASSERT_TRUE(db.Open(root)) << db.LastError();
}

void SearchedDesktopTest::SetUp() {
    FixtureDesktopTest::SetUp();
    ASSERT_TRUE(db.SetStringCondition(0, {}, 0, false));
    ASSERT_TRUE(db.NewSearch(root, true)) << db.LastError();
}

std::string FixtureDesktopTest::InfoMdb(int folderNo) const {
    return platform::JoinPath(desktop.Folder(folderNo), "info.mdb");
}

}  // namespace search_testing
