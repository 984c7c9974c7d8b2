// A folder of documents as the benchmarks use it: 500 documents, 100 of
// them stacks of 3 pages and 400 single items, every item with a 10 KB
// thumbnail of its own size.
#pragma once

#include <random>
#include <string>

#include "bench/scratch_folder.h"
#include "store/folder_db_key.h"
#include "store/sql_connection.h"
#include "store/sql_transaction.h"

inline constexpr int kDocuments = 500;
inline constexpr int kStacks = 100;
inline constexpr int kPagesPerStack = 3;
inline constexpr std::size_t kThumbnailBytes = 10 * 1024;

// Titles of the kinds a folder holds: kanji, kana and Latin letters.
inline std::string TitleOf(int number) {
    static const char* const kStems[] = {"請求書",   "みつもり", "Report",
                                         "カタログ", "議事録",   "memo"};
    return std::string(kStems[number % 6]) + " " + std::to_string(number);
}

// A folder database of `kStacks` stacks of `kPagesPerStack` pages and single
// items up to `kDocuments` documents; every item has a thumbnail of
// incompressible bytes and its own size.
inline void FillFolder(const std::string& folder) {
    CopyTemplate(folder);
    SqlConnection db;
    db.Open(DatabaseOf(folder), FolderDbKey(), SqlOpenMode::ReadWrite);
    SqlTransaction transaction(db);
    transaction.Begin();
    std::mt19937 random(11);
    SqlBlob picture(kThumbnailBytes);
    int itemNo = 0;
    const auto addItem = [&](const std::string& title, SqlValue stackNo, SqlValue pageNo) {
        ++itemNo;
        for (auto& byte : picture)
            byte = static_cast<std::uint8_t>(random());
        db.Execute(
            "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, OfficialDate, StackNo, "
            "PageNo) VALUES(?, ?, 'jpg', 1, ?, ?, ?)",
            {itemNo, title + ".jpg", 20240000 + itemNo % 28 + 1, stackNo, pageNo});
        db.Execute(
            "INSERT INTO ThumbMST(ItemNo, ThumbDateTime, ThumbSizeX, ThumbSizeY, ThumbData) "
            "VALUES(?, 45000.5, ?, ?, ?)",
            {itemNo, 60 + itemNo % 68, 128 - itemNo % 50, picture});
    };
    for (int stack = 1; stack <= kStacks; ++stack) {
        db.Execute("INSERT INTO StackMST(StackNo, StackTitle, CurPageNo) VALUES(?, ?, 2)",
                   {stack, TitleOf(stack)});
        for (int page = 1; page <= kPagesPerStack; ++page)
            addItem(TitleOf(stack) + "-" + std::to_string(page), stack, page);
    }
    for (int document = kStacks + 1; document <= kDocuments; ++document)
        addItem(TitleOf(document), nullptr, nullptr);
    transaction.Commit();
}
