// Importing files into a real folder store through the document: copies byte
// for byte or pages re-saved in their storage format (decoded back), unique
// titles, stacks of multi-page files, the creator, the thumbnails (PDF and
// office files through the real capture), and what every refusal, error,
// cancel or full disk leaves: the folder as it was.
#include <algorithm>
#include <filesystem>
#include <set>

#include "import/files/page_file.h"
#include "import/thumbnail.h"
#include "store/sql_fault.h"
#include "tests/import/file_import_fixture.h"

namespace {

using import_testing::CountingProgress;
using import_testing::Decoded;
using import_testing::FileImportTest;
using import_testing::kPastTime;
using import_testing::SameBytes;
using import_testing::SaveImage;
using import_testing::WritePdf;
using testing_support::ReadFile;
using testing_support::WriteFile;

TEST_F(FileImportTest, AOneBitG4PageIsCopiedByteForByteKeepingItsTimeAndBecomingWritable) {
    const std::string source = dir / "in/memo.tif";
    SaveImage(source, imaging::kFormatTiffG4, 1);
    const timespec times[2] = {{kPastTime, 0}, {kPastTime, 0}};
    ::utimensat(AT_FDCWD, source.c_str(), times, 0);
    ::chmod(source.c_str(), 0444);

    ObjectKey key;
    ASSERT_EQ(Import(source, nullptr, std::nullopt, &key), ImportResult::Done);
    EXPECT_EQ(Items(), std::vector<std::string>{"memo.tif"});
    EXPECT_EQ(Files(), std::vector<std::string>{"memo.tif"});
    EXPECT_TRUE(SameBytes(source, Page("memo.tif")));
    struct stat status {};
    ASSERT_EQ(::stat(Page("memo.tif").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, kPastTime);
    EXPECT_NE(status.st_mode & S_IWUSR, 0u);

    const ItemInfo item = Item("memo", "tif");
    EXPECT_EQ(key.Kind, ObjectKey::kItem);
    EXPECT_EQ(key.Number, item.ItemNo);
    EXPECT_EQ(item.ImageLevel, 1);
    EXPECT_GT(item.OfficialDate, 20240000);
    EXPECT_TRUE(HasThumbnail(item.ItemNo));
    std::string creator;
    EXPECT_EQ(document.FolderDb().GetAttribute(item.ItemNo, creator, attribute::kCreator),
              fdb::kOk);
    EXPECT_FALSE(creator.empty());
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

TEST_F(FileImportTest, WithThePngSettingAOneBitPageIsSavedAsAOneBitPngThatDecodesToTheSamePage) {
    windows.settings.KankyoAutoCmp1 = 3;
    const std::string source = dir / "in/memo.tif";
    SaveImage(source, imaging::kFormatTiffG4, 1);
    ASSERT_EQ(Import(source), ImportResult::Done);
    EXPECT_EQ(Items(), std::vector<std::string>{"memo.png"});
    imaging::ImagingControl control;
    ASSERT_EQ(control.GetFileInfo(Page("memo.png"), 1, 0), imaging::kStatusOk);
    EXPECT_EQ(control.GetInfoFormat(), imaging::kFormatPng);
    EXPECT_EQ(control.GetInfoBits(), 1);
    EXPECT_EQ(Decoded(Page("memo.png")), Decoded(source));
}

// A colour JPEG is loaded only as large as its thumbnail while it may be
// kept as a copy of its file; stored in another format, the whole page is.
TEST_F(FileImportTest, AJpegPageIsStoredWholeAndItsThumbnailHasThePagesSize) {
    const std::string source = dir / "in/photo.jpg";
    SaveImage(source, imaging::kFormatJpeg, 24, 1, 1240, 1754);
    struct Case {
        const char* name;
        int colourSetting;
        const char* stored;
    };
    for (const Case& c : {Case{"kept", 1, "photo.jpg"}, Case{"stored as PNG", 2, "photo.png"}}) {
        windows.settings.KankyoAutoCmp4 = c.colourSetting;
        ASSERT_EQ(Import(source), ImportResult::Done) << c.name;
        const QImage page = Decoded(Page(c.stored));
        EXPECT_EQ(page.size(), QSize(1241, 1754)) << c.name;
        if (c.colourSetting == 1) {
            EXPECT_TRUE(SameBytes(source, Page(c.stored)));
        }
        const std::string name = c.stored;
        ThumbInfo thumb;
        std::int32_t found = 0;
        ASSERT_EQ(document.FolderDb().GetThumbInfo(
                      Item(name.substr(0, name.find('.')), name.substr(name.find('.') + 1)).ItemNo,
                      thumb, found),
                  fdb::kOk);
        int width = 0;
        int height = 0;
        CalcThumbnailSize(1241, 1754, width, height, 300, 300);
        EXPECT_EQ(thumb.ThumbSizeX, width) << c.name;
        EXPECT_EQ(thumb.ThumbSizeY, height) << c.name;
    }
}

// A file of three pages becomes a stack, its pages re-saved in their storage
// format; the same file again gets "その2" as its stack title.
TEST_F(FileImportTest, AThreePageTiffBecomesAStackAndTheSecondOneIsMadeUnique) {
    const std::string source = dir / "in/report.tif";
    SaveImage(source, imaging::kFormatTiffG4, 1, 3);
    ASSERT_EQ(Import(source), ImportResult::Done);
    CountingProgress progress(1000);
    ObjectKey key;
    ASSERT_EQ(Import(source, &progress, std::nullopt, &key), ImportResult::Done);
    EXPECT_EQ(progress.steps, (std::vector<std::string>{"の1頁目", "の2頁目", "の3頁目"}));

    EXPECT_EQ(Items(), (std::vector<std::string>{
                           "reportの1頁目.tif@1:1", "reportの2頁目.tif@1:2",
                           "reportの3頁目.tif@1:3", "reportその2の1頁目.tif@2:1",
                           "reportその2の2頁目.tif@2:2", "reportその2の3頁目.tif@2:3"}));
    ASSERT_EQ(key.Kind, ObjectKey::kStack);
    StackInfo stack;
    ASSERT_EQ(document.FolderDb().GetStackInfo(key.Number, stack), fdb::kOk);
    EXPECT_EQ(stack.StackTitle, "reportその2");
    EXPECT_EQ(stack.CurPageNo, 1);
    EXPECT_EQ(stack.PageCount, 3);
    for (int page = 1; page <= 3; ++page) {
        const std::string title = "reportその2の" + std::to_string(page) + "頁目";
        const QImage stored = Decoded(Page(title + ".tif"));
        EXPECT_FALSE(stored.isNull()) << page;
        EXPECT_EQ(stored, Decoded(source, page)) << page;
        EXPECT_TRUE(HasThumbnail(Item(title, "tif").ItemNo)) << page;
    }
}

// A photo imported twice gets "その2" from the disk; with the first photo's
// file gone but its row kept, the database refuses the title and the next
// free suffix is taken.
TEST_F(FileImportTest, DuplicatesAreMadeUniqueByTheDiskAndByTheDatabase) {
    const std::string source = dir / "in/photo.jpg";
    SaveImage(source, imaging::kFormatJpeg, 24);
    ASSERT_EQ(Import(source), ImportResult::Done);
    ASSERT_EQ(Import(source), ImportResult::Done);
    ASSERT_EQ(::unlink(Page("photo.jpg").c_str()), 0);
    ASSERT_EQ(Import(source), ImportResult::Done);
    EXPECT_EQ(Items(), (std::vector<std::string>{"photo.jpg", "photoその2.jpg", "photoその3.jpg"}));
    EXPECT_EQ(Files(), (std::vector<std::string>{"photoその2.jpg", "photoその3.jpg"}));
}

// Every refusal and every error: its message, its result, and the folder as
// it was.
TEST_F(FileImportTest, RefusalsAndErrorsSayWhyAndLeaveTheFolderAsItWas) {
    SaveImage(dir / "in/good.jpg", imaging::kFormatJpeg, 24);
    ASSERT_EQ(Import(dir / "in/good.jpg"), ImportResult::Done);
    std::string longTitle(196, 'a');
    SaveImage(dir / "in/" + longTitle + ".jpg", imaging::kFormatJpeg, 24);
    ASSERT_EQ(Import(dir / "in/" + longTitle + ".jpg"), ImportResult::Done);
    SaveImage(dir / "in/cut.jpg", imaging::kFormatJpeg, 24, 1, 400, 300);
    const std::string cut = ReadFile(dir / "in/cut.jpg");
    WriteFile(dir / "in/cut.jpg", cut.substr(0, 700));
    SaveImage(dir / "in/two.tif", imaging::kFormatTiffG4, 1, 2);
    const std::vector<std::string> itemsBefore = Items();
    const std::vector<std::string> filesBefore = Files();

    struct Case {
        const char* name;
        std::string source;
        std::optional<std::string> title;
        int limit;
        ImportResult result;
        std::string message;
    };
    const std::string in = dir / "in/";
    const std::string kCannotOpen =
        "ファイルを開けませんでした。\nこのファイルは現在使用中です。\n";
    const std::vector<Case> cases{
        {"missing file", in + "missing.jpg", std::nullopt, 500, ImportResult::Refused,
         kCannotOpen + in + "missing.jpg"},
        {"a folder", dir / "in", std::string("in.jpg"), 500, ImportResult::Refused,
         kCannotOpen + dir / "in"},
        {"JPEG cut short", in + "cut.jpg", std::nullopt, 500, ImportResult::Refused, ""},
        {"reserved name", in + "good.jpg", std::string("info.mdb"), 500, ImportResult::Refused,
         "このファイルはインポートできません。\n" + in + "good.jpg"},
        {"no extension", in + "good.jpg", std::string("good"), 500, ImportResult::Refused,
         "拡張子のないファイルをインポートしようとしました。\nこのファイルはインポートできません。"
         "\n" +
             in + "good.jpg"},
        {"nothing before the dot", in + "good.jpg", std::string(".jpg"), 500, ImportResult::Refused,
         "ファイル名が不正です。\nこのファイルはインポートできません。\n" + in + "good.jpg"},
        {"unique title too long", in + longTitle + ".jpg", std::nullopt, 500, ImportResult::Refused,
         "ファイル名が長すぎます。\nこのファイルはインポートできません。"},
        {"two pages over the limit", in + "two.tif", std::nullopt, 3, ImportResult::FolderFull,
         folder + "\nこのフォルダは登録上限(3件)を超えました。\n追加登録できません。"},
    };
    for (const Case& c : cases) {
        prompts.prompter.shown.clear();
        windows.settings.RegistrationLimit = c.limit;
        EXPECT_EQ(Import(c.source, nullptr, c.title), c.result) << c.name;
        const std::vector<std::string> texts = prompts.prompter.texts();
        ASSERT_EQ(texts.size(), 1u) << c.name;
        if (!c.message.empty()) {
            EXPECT_EQ(texts.front(), c.message) << c.name;
        }
        EXPECT_EQ(Items(), itemsBefore) << c.name;
        EXPECT_EQ(Files(), filesBefore) << c.name;
    }
    // One page more fits the limit of 3.
    windows.settings.RegistrationLimit = 3;
    EXPECT_EQ(Import(in + "good.jpg"), ImportResult::Done);
}

// A file the imaging control cannot read at all is an other file: stored
// byte for byte, without a thumbnail, as the user gave it.
TEST_F(FileImportTest, AnEmptyOrUnreadableImageIsKeptAsAnOtherFile) {
    WriteFile(dir / "in/empty.tif", "");
    WriteFile(dir / "in/broken.tif", std::string("II*\0", 4) + std::string(400, '\x7f'));
    for (const std::string title : {"empty", "broken"}) {
        ASSERT_EQ(Import(dir / ("in/" + title + ".tif")), ImportResult::Done) << title;
        EXPECT_TRUE(SameBytes(dir / ("in/" + title + ".tif"), Page(title + ".tif"))) << title;
        const ItemInfo item = Item(title, "tif");
        EXPECT_EQ(item.ImageLevel, 0) << title;
        EXPECT_FALSE(HasThumbnail(item.ItemNo)) << title;
    }
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

TEST_F(FileImportTest, AFullDiskStopsTheImportAndLeavesNothingHalfDone) {
    SaveImage(dir / "in/report.tif", imaging::kFormatTiffG4, 1, 3);
    SetFreeSpaceSource([](const std::string&) { return std::optional<std::uint64_t>(1000); });
    EXPECT_EQ(Import(dir / "in/report.tif"), ImportResult::Stopped);
    EXPECT_EQ(prompts.prompter.texts().size(), 1u);

    // The disk fills up while the second page is written: the first page and
    // its row go again.
    int asked = 0;
    SetFreeSpaceSource([&asked](const std::string&) {
        return std::optional<std::uint64_t>(++asked >= 3 ? 1000 : 1ull << 34);
    });
    prompts.prompter.shown.clear();
    EXPECT_EQ(Import(dir / "in/report.tif"), ImportResult::Stopped);
    EXPECT_EQ(prompts.prompter.texts().size(), 1u);
    EXPECT_TRUE(Items().empty());
    EXPECT_TRUE(Files().empty()) << Files().front();
}

// A cancel at any look of a three-page import: the pages done so far, their
// rows, thumbnails and files, are undone.
TEST_F(FileImportTest, ACancelledMultiPageImportIsUndone) {
    SaveImage(dir / "in/report.tif", imaging::kFormatTiffG4, 1, 3);
    for (const int look : {1, 2, 4, 7, 9}) {
        CountingProgress progress(look);
        EXPECT_EQ(Import(dir / "in/report.tif", &progress), ImportResult::Stopped) << look;
        EXPECT_TRUE(Items().empty()) << look;
        EXPECT_TRUE(Files().empty()) << look;
    }
    EXPECT_TRUE(prompts.prompter.texts().empty());
    CountingProgress never(1000);
    EXPECT_EQ(Import(dir / "in/report.tif", &never), ImportResult::Done);
}

// A statement of the database fails at each place of a three-page import in
// turn: where the import fails, none of the file's rows and files are left,
// also when the failure comes after its first rows; where the failed
// statement was one the file can do without, the file is imported whole.
TEST_F(FileImportTest, AFailureAfterTheFirstRowLeavesNoRowOfTheFile) {
    SaveImage(dir / "in/first.jpg", imaging::kFormatJpeg, 24);
    ASSERT_EQ(Import(dir / "in/first.jpg"), ImportResult::Done);
    SaveImage(dir / "in/report.tif", imaging::kFormatTiffG4, 1, 3);
    const std::vector<std::string> itemsBefore = Items();
    const std::vector<std::string> filesBefore = Files();
    int failed = 0;
    for (int n = 1;; ++n) {
        ImportResult result = ImportResult::Done;
        ObjectKey key;
        bool fired = false;
        {
            const ScopedStatementFault fault(n);
            result = Import(dir / "in/report.tif", nullptr, std::nullopt, &key);
            fired = fault.Fired();
        }
        if (!fired) {
            EXPECT_EQ(result, ImportResult::Done);
            break;
        }
        if (result != ImportResult::Done) {
            ++failed;
            EXPECT_EQ(Items(), itemsBefore) << "statement " << n;
            EXPECT_EQ(Files(), filesBefore) << "statement " << n;
            continue;
        }
        ASSERT_EQ(Items().size(), itemsBefore.size() + 3) << "statement " << n;
        ASSERT_EQ(document.FolderDb().UnregisterStack(key.Number), fdb::kOk);
        for (const std::string& name : Files())
            if (std::find(filesBefore.begin(), filesBefore.end(), name) == filesBefore.end())
                std::filesystem::remove(Page(name));
    }
    EXPECT_GT(failed, 3) << "the failures reached past the first page";
}

// The bar reaches its end for a file only once the file's rows are on disk,
// committed: at each end the folder's database is read, as it is on disk,
// through a copy and a connection of its own. The pages of a multi-page file
// are committed together, with the file's last page.
TEST_F(FileImportTest, AFileIsReportedImportedOnlyOnceItsRowsAreCommitted) {
    class CommittedRows final : public ImportProgress {
    public:
        explicit CommittedRows(std::string folder) : folder_(std::move(folder)) {}
        void SetFileIndex(int) override {}
        int FileIndex() const override { return 1; }
        void SetFileCount(int) override {}
        void SetFileName(const std::string&) override {}
        void SetFileNameStep(const std::string&) override {}
        void SetFileNameStatus(const std::string&) override {}
        void SetPos(int percent) override {
            if (percent == 100) atEnd.push_back(OnDisk());
        }
        bool CheckCancel() override { return false; }

        // The rows on disk when the bar reached its end.
        std::vector<std::int32_t> atEnd;

    private:
        std::int32_t OnDisk() const {
            const std::string copy = folder_ + ".copy";
            std::filesystem::create_directory(copy);
            std::filesystem::copy_file(folder_ + "/info.mdb", copy + "/info.mdb",
                                       std::filesystem::copy_options::overwrite_existing);
            CFolderDB db;
            std::int32_t count = -1;
            if (db.OpenFolder(copy, 1) != fdb::kOk || db.GetTotalItemCount(count) != fdb::kOk)
                return -1;
            return count;
        }
        std::string folder_;
    };
    SaveImage(dir / "in/first.jpg", imaging::kFormatJpeg, 24);
    ASSERT_EQ(Import(dir / "in/first.jpg"), ImportResult::Done);
    SaveImage(dir / "in/photo.jpg", imaging::kFormatJpeg, 24);
    SaveImage(dir / "in/report.tif", imaging::kFormatTiffG4, 1, 3);
    CommittedRows progress(folder);
    ASSERT_EQ(Import(dir / "in/photo.jpg", &progress), ImportResult::Done);
    ASSERT_EQ(Import(dir / "in/report.tif", &progress), ImportResult::Done);
    EXPECT_EQ(progress.atEnd, (std::vector<std::int32_t>{2, 2, 2, 5}));
}

// The virtual printer's spool file becomes TIFF pages, which leave the
// temporary folder afterwards; a drawing file becomes a 1-bit page, stored
// as the 1-bit setting says (TIFF G4).
TEST_F(FileImportTest, SpoolAndDrawingFilesAreConvertedAndTheirWorkFilesGo) {
    import_testing::SpoolSample spool;
    spool.PageHeader(true, 1, 200, 200, 200, 160, 80);
    spool.Line(std::vector<std::uint8_t>(20, 0x0F)).Record("EP");
    spool.Record("BP").Record("DS").Line(std::vector<std::uint8_t>(20, 0xF0)).Record("EP");
    spool.Record("ED");
    WriteFile(dir / "in/print.spl", std::string(spool.bytes().begin(), spool.bytes().end()));
    const std::vector<std::uint8_t> rows(4 * 2, 0xFF);
    const std::vector<std::uint8_t> drawing =
        import_testing::DrawSample(32, 4, 200, import_testing::RunLengthCode(rows));
    WriteFile(dir / "in/memo.qdw", std::string(drawing.begin(), drawing.end()));

    ASSERT_EQ(Import(dir / "in/print.spl"), ImportResult::Done);
    ASSERT_EQ(Import(dir / "in/memo.qdw"), ImportResult::Done);
    EXPECT_EQ(Items(), (std::vector<std::string>{"printの1頁目.tif@1:1", "printの2頁目.tif@1:2",
                                                 "memo.tif"}));
    EXPECT_EQ(Decoded(Page("printの1頁目.tif")).size(), QSize(160, 80));
    EXPECT_EQ(Decoded(Page("memo.tif")).size(), QSize(32, 4));
    EXPECT_TRUE(HasThumbnail(Item("memo", "tif").ItemNo));
    const auto left =
        platform::ListFolder(GetTempDir()).value_or(std::vector<platform::FolderEntry>{});
    EXPECT_TRUE(left.empty()) << left.front().name;
}

// A PDF and a Word document get their thumbnails through the real capture;
// the capture's page leaves the temporary folder.
TEST_F(FileImportTest, PdfAndOfficeFilesGetThumbnailsThroughTheCapture) {
    const CaptureTools tools = CaptureTools::Installed();
    ASSERT_FALSE(tools.pdfRenderer.empty()) << "pdftoppm (poppler-utils) is not installed";
    WritePdf(dir / "in/paper.pdf");
    ASSERT_EQ(Import(dir / "in/paper.pdf"), ImportResult::Done);
    EXPECT_TRUE(SameBytes(dir / "in/paper.pdf", Page("paper.pdf")));
    EXPECT_TRUE(HasThumbnail(Item("paper", "pdf").ItemNo));
    EXPECT_EQ(captured, std::vector<std::string>{"paper.pdf"});

    if (!tools.officeConverter.empty()) {
        WriteFile(dir / "letter.txt", "The first page of a letter.\n");
        platform::OutsideProcess make;
        ASSERT_TRUE(make.Start({tools.officeConverter,
                                {"--headless", "-env:UserInstallation=file://" + dir / "maker",
                                 "--convert-to", "doc", "--outdir", sources, dir / "letter.txt"},
                                dir / "maker",
                                std::chrono::seconds(120)}));
        ASSERT_TRUE(make.Wait() == platform::OutsideState::Exited && make.Succeeded());
        ASSERT_EQ(Import(dir / "in/letter.doc"), ImportResult::Done);
        EXPECT_TRUE(HasThumbnail(Item("letter", "doc").ItemNo));
    }
    const auto left =
        platform::ListFolder(GetTempDir()).value_or(std::vector<platform::FolderEntry>{});
    EXPECT_TRUE(left.empty()) << left.front().name;
}

// A file of several megabytes is copied in chunks, and the bar moves on
// through the part of it that writing the page file fills, in order.
TEST_F(FileImportTest, ALongCopyMovesTheBarAsItGoes) {
    std::string bytes;
    for (int n = 0; bytes.size() < (std::size_t{11} << 19); ++n)
        bytes += "line " + std::to_string(n) + " of a long record\n";
    WriteFile(dir / "in/record.log", bytes);
    CountingProgress progress(1000);
    ASSERT_EQ(Import(dir / "in/record.log", &progress), ImportResult::Done);
    EXPECT_TRUE(SameBytes(dir / "in/record.log", Page("record.log")));
    const auto from = std::find(progress.positions.begin(), progress.positions.end(), 44);
    ASSERT_NE(from, progress.positions.end());
    const auto to = std::find(from, progress.positions.end(), 86);
    ASSERT_NE(to, progress.positions.end());
    const std::vector<int> copy(from, to);
    EXPECT_TRUE(std::is_sorted(copy.begin(), copy.end()));
    EXPECT_EQ(copy.back(), 84);
    EXPECT_GE(std::set<int>(copy.begin(), copy.end()).size(), 6u)
        << "44, each of the six chunks' positions, 84";
}

// A page file is never written over an existing file, and a page file that
// cannot be written for another reason than a full disk is reported as a
// failure of that page; nothing is left behind either way.
TEST_F(FileImportTest, APageFileNeverReplacesAFileAndAFailedOneLeavesNothing) {
    SaveImage(dir / "in/photo.jpg", imaging::kFormatJpeg, 24);
    WriteFile(Page("taken.jpg"), "someone else's");
    imaging::ImagingControl control;
    ASSERT_EQ(control.Load(dir / "in/photo.jpg", 0, 1, 1), imaging::kStatusOk);
    const SaveFormat save{imaging::kFormatJpeg, 24, 2};
    for (const bool copy : {true, false}) {
        prompts.prompter.shown.clear();
        EXPECT_EQ(
            PlacePageFile(control, nullptr, Page("taken.jpg"), save, dir / "in/photo.jpg", copy),
            PagePlacement::Failed);
        EXPECT_EQ(ReadFile(Page("taken.jpg")), "someone else's");
        EXPECT_EQ(PlacePageFile(control, nullptr, dir / "no folder/p.jpg", save,
                                dir / "in/photo.jpg", copy),
                  PagePlacement::Failed);
        EXPECT_EQ(prompts.prompter.texts(),
                  (std::vector<std::string>(2, "エラーが発生しました。\n処理を中断します。")));
        EXPECT_EQ(Files(), std::vector<std::string>{"taken.jpg"});
    }
    EXPECT_EQ(PlacePageFile(control, nullptr, Page("new.jpg"), save, dir / "in/photo.jpg", false),
              PagePlacement::Placed);
    EXPECT_FALSE(Decoded(Page("new.jpg")).isNull());
}

}  // namespace
