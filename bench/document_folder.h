// A folder of documents as the benchmarks use it: 500 documents, 100 of
// them stacks of 3 pages and 400 single items, every item with the thumbnail
// the program makes of a real A4 page (a colour JPEG, a grey TIFF or a 1-bit
// Group 4 TIFF, in turn), stored by the folder store as an import stores it.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/a4_pages.h"
#include "bench/scratch_folder.h"
#include "import/thumbnail.h"
#include "platform/imaging/imaging_control.h"
#include "store/folder_db.h"
#include "store/folder_db_key.h"
#include "store/sql_connection.h"
#include "store/sql_transaction.h"

inline constexpr int kDocuments = 500;
inline constexpr int kStacks = 100;
inline constexpr int kPagesPerStack = 3;

// Titles of the kinds a folder holds: kanji, kana and Latin letters.
inline std::string TitleOf(int number) {
    static const char* const kStems[] = {"請求書",   "みつもり", "Report",
                                         "カタログ", "議事録",   "memo"};
    return std::string(kStems[number % 6]) + " " + std::to_string(number);
}

// The thumbnails the program's thumbnail maker makes of the fixture pages.
inline const std::vector<ThumbInfo>& PageThumbnails() {
    static const std::vector<ThumbInfo> thumbnails = [] {
        std::vector<ThumbInfo> made;
        for (const char* kind : {"jpeg", "grey", "g4"}) {
            imaging::ImagingControl control;
            if (control.Load(A4Pages::Get().Path(kind, 200), 0, 1, 1) != imaging::kStatusOk)
                std::abort();
            const bool stored = CreateThumbnail({}, control, ItemInfo{}, [&](const ThumbInfo& t) {
                made.push_back(t);
                return 0;
            });
            if (!stored) std::abort();
        }
        return made;
    }();
    return thumbnails;
}

// A folder database of `kStacks` stacks of `kPagesPerStack` pages and single
// items up to `kDocuments` documents, every item with a thumbnail.
inline void FillFolder(const std::string& folder) {
    CopyTemplate(folder);
    int items = 0;
    {
        SqlConnection db;
        db.Open(DatabaseOf(folder), FolderDbKey(), SqlOpenMode::ReadWrite);
        SqlTransaction transaction(db);
        transaction.Begin();
        const auto addItem = [&](const std::string& title, SqlValue stackNo, SqlValue pageNo) {
            ++items;
            db.Execute(
                "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, OfficialDate, "
                "StackNo, PageNo) VALUES(?, ?, 'jpg', 1, ?, ?, ?)",
                {items, title + ".jpg", 20240000 + items % 28 + 1, stackNo, pageNo});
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
    const std::vector<ThumbInfo>& thumbnails = PageThumbnails();
    CFolderDB folderDb;
    if (folderDb.OpenFolder(folder, 0) != 0) std::abort();
    for (int itemNo = 1; itemNo <= items; ++itemNo) {
        ThumbInfo thumb = thumbnails[static_cast<std::size_t>(itemNo) % thumbnails.size()];
        thumb.ItemNo = itemNo;
        if (folderDb.SetThumbInfo(thumb) != 0) std::abort();
    }
    if (folderDb.CloseFolder() != 0) std::abort();
}
