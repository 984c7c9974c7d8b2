// Importing several files: a list dropped on a folder (one document per
// file; a refused file lets the others go on, a cancel or an error stops
// the list), several files as one document with their attached texts, and
// the pages a scan left behind as one new document. Scanned pages that were
// not imported are never lost.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/core/settings_block.h"
#include "app/document/scan_title.h"
#include "import/files/dropped_files.h"
#include "import/files/scanned_pages.h"
#include "store/sql_fault.h"
#include "tests/import/file_import_fixture.h"

namespace {

using import_testing::FileImportTest;
using import_testing::SameBytes;
using import_testing::SaveImage;
using testing_support::FakeProgress;
using testing_support::ReadFile;
using testing_support::SortedNames;
using testing_support::WriteFile;

class BatchImportTest : public FileImportTest {
protected:
    // Five photos "p1.jpg" ... "p5.jpg" in the source folder; the one
    // numbered `broken` (0: none) cut short so that its page cannot load.
    std::vector<std::string> FivePhotos(int broken) {
        std::vector<std::string> paths;
        for (int n = 1; n <= 5; ++n) {
            const std::string path = sources + "/p" + std::to_string(n) + ".jpg";
            SaveImage(path, imaging::kFormatJpeg, 24, 1, 300, 200);
            if (n == broken) WriteFile(path, ReadFile(path).substr(0, 700));
            paths.push_back(path);
        }
        return paths;
    }

    void Drop(const std::vector<std::string>& paths, int cancelAtFile = 0) {
        testing_support::PaneLog log;
        FakeProgress progress(log, cancelAtFile);
        ImportDroppedFileList(document, import.Captures(), progress, paths,
                              platform::WithTrailingSeparator(folder));
    }

    // The scan output folder, holding pages "1.bmp", ... as named.
    std::string ScanOutput(const std::vector<std::string>& names) {
        const std::string scanOut = WorkFolder(kScanOutWorkFolder);
        for (const std::string& name : names)
            SaveImage(platform::JoinPath(scanOut, name), imaging::kFormatBmp, 1, 1, 200, 100);
        return scanOut;
    }

    void ScanInto() {
        windows.settings.KankyoScanNameBase = "Scan";
        windows.settings.KankyoScanNameDate = 0;
        windows.settings.KankyoScanNameTime = 0;
        for (int cell = 0; cell < 32; ++cell)
            windows.thumbnails.anchors[cell] = QPoint(0, 0);
        document.MakeListForThumbView(folder, true);
        document.RegisterScannedImages();
    }
};

TEST_F(BatchImportTest, ACorruptSecondFileOfFiveLetsTheOthersImport) {
    Drop(FivePhotos(2));
    EXPECT_EQ(Items(), (std::vector<std::string>{"p1.jpg", "p3.jpg", "p4.jpg", "p5.jpg"}));
    EXPECT_EQ(Files(), (std::vector<std::string>{"p1.jpg", "p3.jpg", "p4.jpg", "p5.jpg"}));
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"エラーが発生しました。\n処理を中断します。"});
}

// A dropped list makes one capture for all of its PDFs; a file refused
// between them leaves the others imported, each with its thumbnail.
TEST_F(BatchImportTest, OneCaptureServesEveryPdfOfADroppedList) {
    std::vector<std::string> paths;
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) {
        import_testing::WritePdf(sources + "/" + name);
        paths.push_back(sources + "/" + name);
    }
    WriteFile(sources + "/noext", "text");
    paths.insert(paths.begin() + 1, sources + "/noext");
    testing_support::PaneLog log;
    FakeProgress progress(log, 0);
    import.ImportFileList(document, progress, paths, platform::WithTrailingSeparator(folder),
                          std::nullopt);
    EXPECT_EQ(Items(), (std::vector<std::string>{"a.pdf", "b.pdf", "c.pdf"}));
    for (const char* title : {"a", "b", "c"})
        EXPECT_TRUE(HasThumbnail(Item(title, "pdf").ItemNo)) << title;
    EXPECT_EQ(captureRuns, 1);
    EXPECT_EQ(captured, (std::vector<std::string>{"a.pdf", "b.pdf", "c.pdf"}));
    EXPECT_EQ(prompts.prompter.texts().size(), 1u);
}

TEST_F(BatchImportTest, ACancelDuringTheSecondFileOfFiveStopsTheList) {
    Drop(FivePhotos(0), 2);
    EXPECT_EQ(Items(), std::vector<std::string>{"p1.jpg"});
    EXPECT_EQ(Files(), std::vector<std::string>{"p1.jpg"});
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

// Missing names and folders are reported (the first folder only) and
// skipped.
TEST_F(BatchImportTest, MissingFilesAndFoldersAreReportedAndSkipped) {
    const std::vector<std::string> photos = FivePhotos(0);
    ::mkdir((dir / "a").c_str(), 0700);
    ::mkdir((dir / "b").c_str(), 0700);
    Drop({dir / "a", photos[0], dir / "gone.jpg", dir / "b", photos[1]});
    EXPECT_EQ(Items(), (std::vector<std::string>{"p1.jpg", "p2.jpg"}));
    EXPECT_EQ(prompts.prompter.texts(),
              (std::vector<std::string>{
                  "「 " + dir / "a" +
                      " 」をインポートしようとしました。\nフォルダはインポートできません。",
                  "「 " + dir / "gone.jpg" +
                      " 」をインポートしようとしましたが、発見できませんでした。"}));
}

// The first file that finds the folder full ends the list with one message
// that counts the files left out (not one message per file); they stay
// where they were.
TEST_F(BatchImportTest, AFullFolderEndsTheListWithOneMessage) {
    std::vector<std::string> rows;
    for (int n = 1; n <= 498; ++n)
        rows.push_back(testing_support::ItemRow(n, "old" + std::to_string(n), "txt", 0));
    testing_support::MakeDocumentFolder(folder, rows);
    const std::vector<std::string> photos = FivePhotos(0);
    const std::vector<std::string> sourcesBefore = SortedNames(sources);

    Drop(photos);

    EXPECT_EQ(Files(), (std::vector<std::string>{"p1.jpg", "p2.jpg"}));
    EXPECT_EQ(
        prompts.prompter.texts(),
        std::vector<std::string>{
            folder + "\nこのフォルダは登録上限(500件)を超えました。\n追加登録できません。\n3個の"
                     "ファイルはインポートせず、元の場所に残しました。"});
    EXPECT_EQ(SortedNames(sources), sourcesBefore);
}

// Several files become one stack; a text is attached to its page only by a
// plain name, with "TXT" for a name without a dot, and only once its copy is
// in place.
TEST_F(BatchImportTest, SeveralFilesBecomeOneStackWithTheirAttachedTexts) {
    FivePhotos(0);
    WriteFile(sources + "/p1.txt", "first page");
    WriteFile(sources + "/notes", "second page");
    WriteFile(dir / "outside.txt", "not to be taken");
    const ImportBatch batch{.stackTitle = "album",
                            .sourceFolder = platform::WithTrailingSeparator(sources),
                            .files = {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"},
                            .texts = {"p1.txt", "notes", "missing.txt", "../outside.txt"},
                            .titles = {"", "", "", ""},
                            .destination = platform::WithTrailingSeparator(folder),
                            .showMessages = true};
    testing_support::PaneLog log;
    FakeProgress progress(log, 0);
    ObjectKey key;
    std::vector<ImportResult> results;
    EXPECT_EQ(document.ImportFiles(batch, progress, &key, &results), RunOutcome::Done);
    EXPECT_EQ(results, std::vector<ImportResult>(4, ImportResult::Done));
    EXPECT_EQ(Items(),
              (std::vector<std::string>{"p1.jpg@1:1", "p2.jpg@1:2", "p3.jpg@1:3", "p4.jpg@1:4"}));
    ASSERT_EQ(key.Kind, ObjectKey::kStack);
    StackInfo stack;
    ASSERT_EQ(document.FolderDb().GetStackInfo(key.Number, stack), fdb::kOk);
    EXPECT_EQ(stack.StackTitle, "album");
    EXPECT_EQ(stack.CurPageNo, 1);
    EXPECT_EQ(Item("p1", "jpg").TextExt, "txt");
    EXPECT_EQ(Item("p2", "jpg").TextExt, "TXT");
    EXPECT_EQ(Item("p3", "jpg").TextExt, "");
    EXPECT_EQ(Item("p4", "jpg").TextExt, "");
    EXPECT_EQ(ReadFile(Page("p1.jpg.txt")), "first page");
    EXPECT_EQ(ReadFile(Page("p2.jpg.TXT")), "second page");
    EXPECT_EQ(Files(), (std::vector<std::string>{"p1.jpg", "p1.jpg.txt", "p2.jpg", "p2.jpg.TXT",
                                                 "p3.jpg", "p4.jpg"}));
}

// A statement of the database fails at each place of two files imported as
// one document in turn, the last commit included: a file counts as imported
// only when its row and its page file are in the folder, and one that does
// not count leaves neither.
TEST_F(BatchImportTest, AFailedStatementNeverCountsAFileImportedWithoutItsRow) {
    for (const char* name : {"p1.jpg", "p2.jpg"})
        SaveImage(sources + "/" + name, imaging::kFormatJpeg, 24);
    int failed = 0;
    for (int n = 1;; ++n) {
        const std::string destination = dir / ("docs" + std::to_string(n));
        ::mkdir(destination.c_str(), 0700);
        const ImportBatch batch{.stackTitle = "pair",
                                .sourceFolder = platform::WithTrailingSeparator(sources),
                                .files = {"p1.jpg", "p2.jpg"},
                                .destination = platform::WithTrailingSeparator(destination)};
        testing_support::PaneLog log;
        FakeProgress progress(log, 0);
        std::vector<ImportResult> results;
        RunOutcome outcome = RunOutcome::Done;
        bool fired = false;
        {
            const ScopedStatementFault fault(n);
            outcome = document.ImportFiles(batch, progress, nullptr, &results);
            fired = fault.Fired();
        }
        if (!fired) {
            EXPECT_EQ(outcome, RunOutcome::Done);
            break;
        }
        if (!document.IsFolderCurrent(destination)) continue;
        if (outcome == RunOutcome::Stopped) ++failed;
        results.resize(batch.files.size(), ImportResult::Stopped);
        for (std::size_t i = 0; i < batch.files.size(); ++i) {
            std::int32_t found = 0;
            std::int32_t itemNo = 0;
            const std::string title = "p" + std::to_string(i + 1);
            ASSERT_EQ(document.FolderDb().FindItem(title, "jpg", found, itemNo), fdb::kOk);
            const bool imported = results[i] == ImportResult::Done;
            EXPECT_EQ(found == 1, imported) << "statement " << n << ", " << title;
            EXPECT_EQ(platform::KindOf(platform::JoinPath(destination, title + ".jpg")) ==
                          platform::EntryKind::File,
                      imported)
                << "statement " << n << ", " << title;
        }
        // A stack that cannot be made is told, and the pages stay single
        // items; never half a stack.
        if (outcome == RunOutcome::Done && results == std::vector(2, ImportResult::Done)) {
            EXPECT_THAT(Items(),
                        ::testing::AnyOf(std::vector<std::string>{"p1.jpg@1:1", "p2.jpg@1:2"},
                                         std::vector<std::string>{"p1.jpg", "p2.jpg"}))
                << "statement " << n;
        }
    }
    EXPECT_GT(failed, 3);
}

// Three pages (the pipeline's "1.bmp" or "2.BMP" alike) become one stack
// titled by the scan title, every page stored anew; the scan output folder
// is left empty. A second scan in the same minute gets "その2".
TEST_F(BatchImportTest, ScannedPagesBecomeOneStackAndLeaveTheScanOutputEmpty) {
    const std::string scanOut = ScanOutput({"1.bmp", "2.BMP", "3.bmp"});
    ScanInto();
    EXPECT_EQ(Items(), (std::vector<std::string>{"Scanの1頁目.tif@1:1", "Scanの2頁目.tif@1:2",
                                                 "Scanの3頁目.tif@1:3"}));
    EXPECT_TRUE(SortedNames(scanOut).empty());
    EXPECT_TRUE(prompts.prompter.texts().empty());
    EXPECT_NE(std::find(windows.log.begin(), windows.log.end(), "select 0"), windows.log.end())
        << ::testing::PrintToString(windows.log);

    ScanOutput({"1.bmp", "2.bmp"});
    ScanInto();
    StackInfo stack;
    ASSERT_EQ(document.FolderDb().GetStackInfo(2, stack), fdb::kOk);
    EXPECT_EQ(stack.StackTitle, "Scanその2");

    ScanOutput({"1.bmp"});
    ScanInto();
    EXPECT_EQ(Items().back(), "Scan.tif");
}

TEST_F(BatchImportTest, WithoutTheStackSettingScannedPagesStaySingleItems) {
    windows.settings.KankyoScanCreateStack = 0;
    ScanOutput({"1.bmp", "2.bmp", "3.bmp"});
    ScanInto();
    EXPECT_EQ(Items(),
              (std::vector<std::string>{"Scanの1頁目.tif", "Scanの2頁目.tif", "Scanの3頁目.tif"}));
}

// Pages after a gap, and pages that an import stopped by a full disk or a
// full folder never reached, are moved to a dated rescue folder, and the user is told where;
// the scan output folder is left empty.
TEST_F(BatchImportTest, ScannedPagesThatWereNotImportedAreRescued) {
    struct Case {
        const char* name;
        std::vector<std::string> pages;
        int fullAtAsk;  // the disk is full from this free-space look on; 0 never
        int limit;
        std::vector<std::string> rescued;
    };
    const std::vector<Case> cases{
        {"gap", {"1.bmp", "2.bmp", "4.bmp"}, 0, 500, {"4.bmp"}},
        {"disk full", {"1.bmp", "2.bmp", "3.bmp"}, 3, 500, {"2.bmp", "3.bmp"}},
        {"folder full", {"1.bmp", "2.bmp", "3.bmp"}, 0, 1, {"2.bmp", "3.bmp"}},
    };
    for (const Case& c : cases) {
        prompts.prompter.shown.clear();
        windows.settings.RegistrationLimit = c.limit + static_cast<int>(Items().size());
        const std::string scanOut = ScanOutput(c.pages);
        int asked = 0;
        SetFreeSpaceSource([&asked, &c](const std::string&) {
            ++asked;
            return std::optional<std::uint64_t>(
                c.fullAtAsk != 0 && asked >= c.fullAtAsk ? 1000 : std::uint64_t{1} << 34);
        });
        ScanInto();
        SetFreeSpaceSource({});
        EXPECT_TRUE(SortedNames(scanOut).empty()) << c.name;
        const std::vector<std::string> texts = prompts.prompter.texts();
        ASSERT_FALSE(texts.empty()) << c.name;
        const std::string told = "取り込めなかったスキャン画像を次のフォルダに移しました。\n";
        ASSERT_TRUE(texts.back().starts_with(told)) << c.name << ": " << texts.back();
        const std::string rescue = texts.back().substr(told.size());
        EXPECT_TRUE(rescue.starts_with(WorkFolder("rescue"))) << rescue;
        EXPECT_EQ(SortedNames(rescue), c.rescued) << c.name;
    }
}

TEST(ScanTitleTest, TheTitleFollowsTheSettingsAndTheTime) {
    struct Case {
        std::string base;
        int date;
        int time;
        platform::DateTimeParts now;
        std::string title;
    };
    const std::vector<Case> cases{
        {"", 2, 2, {2024, 3, 3, 13, 5, 0}, "3月3日／午後1時5分"},
        {"Scan", 0, 0, {2024, 3, 3, 13, 5, 0}, "Scan"},
        {"", 0, 2, {2024, 3, 3, 0, 15, 0}, "午前0時15分"},
        {"", 0, 2, {2024, 3, 3, 12, 30, 0}, "午後0時30分"},
        {"Scan", 1, 1, {2024, 11, 23, 9, 7, 0}, "Scan／2024年11月23日／9時7分"},
        {"", 1, 0, {2024, 1, 2, 9, 7, 0}, "2024年1月2日"},
    };
    for (const Case& c : cases) {
        SettingsBlock settings;
        settings.KankyoScanNameBase = c.base;
        settings.KankyoScanNameDate = c.date;
        settings.KankyoScanNameTime = c.time;
        EXPECT_EQ(MakeScanTitle(settings, c.now), c.title);
    }
}

}  // namespace
