/*
 * Takes one source file through checks, classification, page count and storage until it is one
 * document of a folder. A FileImport object does this for a single ImportOneFile call: Run fills
 * its members in a fixed order (imaging control, name and class, page count, folder, name limit),
 * and the page steps rely on them without testing them again. The picture held by the imaging
 * control is shared state too: an image page is loaded, adjusted, saved and made into a thumbnail
 * there before the next one replaces it. Rows, page files and the stack belong to one
 * FileRegistration, which Finish commits last.
 */
#include "import/files/file_import.h"

#include <vector>

#include "app/core/settings_block.h"
#include "app/core/work_folders.h"
#include "app/document/fb3_doc.h"
#include "app/document/import_progress.h"
#include "import/convert_uni_to_tiff.h"
#include "import/draw_file.h"
#include "import/file_classifier.h"
#include "import/files/file_registration.h"
#include "import/files/page_file.h"
#include "import/files/prepare_folder_database.h"
#include "import/image_formats.h"
#include "import/import_names.h"
#include "import/scan_post_processing.h"
#include "import/thumbnail.h"
#include "import/title_lookup.h"
#include "platform/crash_point.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/ole_date.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "store/disk_checks.h"
#include "store/folder_files.h"
#include "store/result_codes.h"
#include "store/show_folder_db_error.h"

namespace {

using namespace import_class;

// Files of these kinds have their pages loaded into the imaging control; a file of another kind is
// stored as a copy of its source.
constexpr ImportClass kImageKinds = kKindRaster | kKindSpool | kKindDrawing;
constexpr int kLastPageQuery = 1000;
constexpr int kGreyLevels = 256;
// Times a grey level this gives three equal colour bytes: level 0x80 becomes 0x808080.
constexpr imaging::ColorRef kGreyStep = 0x10101;
constexpr short kHtmlResolution = 97;
constexpr std::string_view kSpoolPagePrefix = "NTFORMAT";

// The TIFF pages a spool file was converted into, in the temporary folder;
// deleted when the import ends, also those completed before a failure.
class SpoolPages {
public:
    SpoolPages() = default;
    ~SpoolPages() {
        // The prefix is empty until Convert has a temporary folder; without this test the loop
        // would look for "1.tif" in the current directory.
        if (prefix_.empty()) return;
        // Walks the numbers from 1 and ends at the first one without a file, so it relies on pages
        // being numbered without gaps.
        for (int page = 1; platform::KindOf(Path(page)) == platform::EntryKind::File; ++page)
            DeleteFileForce(Path(page));
    }
    // A copy would delete the same pages a second time, perhaps while the other object still needs
    // them.
    SpoolPages(const SpoolPages&) = delete;
    SpoolPages& operator=(const SpoolPages&) = delete;

    // Converts the spool file; the number of pages, below 1 on failure.
    int Convert(const std::string& spool) {
        const std::string folder = GetTempDir();
        if (folder.empty()) return 0;
        // Set before the conversion starts, so that the destructor also finds the pages of a
        // conversion that fails halfway.
        prefix_ = platform::JoinPath(folder, kSpoolPagePrefix);
        return ConvertUniToTiff(spool, prefix_);
    }
    std::string Path(int page) const { return prefix_ + std::to_string(page) + ".tif"; }

private:
    std::string prefix_;
};

// The thumbnail of a printed document from the first page the virtual
// printer renders; none when the capture fails.
void PrintedThumbnail(imaging::ImagingControl& control, const PrinterCapture& capture,
                      CFolderDB& db, const ItemInfo& item, const std::string& pageFile,
                      const std::string& copiedFrom, const imaging::ProgressFn& progress) {
    UseCapturedFirstPage(control, capture, pageFile, copiedFrom, [&] {
        CreateThumbnail(progress, control, item,
                        [&db](const ThumbInfo& thumb) { return db.SetThumbInfo(thumb); });
    });
}

// The thumbnail of an HTML page from the picture the renderer draws, taken
// as 97 dpi; the row's image level becomes 0 when the capture fails or its
// picture makes no thumbnail.
void HtmlThumbnail(imaging::ImagingControl& control, const HtmlCapture& capture, CFolderDB& db,
                   const ItemInfo& item, const std::string& pageFile,
                   const imaging::ProgressFn& progress) {
    // An empty capture function counts as a failed capture. Only the result 1 is success.
    if (capture && capture(control, pageFile) == 1) {
        // The resolution has to be set before CreateThumbnail runs on the picture.
        control.SetBitmapXRes(kHtmlResolution);
        control.SetBitmapYRes(kHtmlResolution);
        if (CreateThumbnail(progress, control, item,
                            [&db](const ThumbInfo& thumb) { return db.SetThumbInfo(thumb); }))
            return;
    }
    ItemInfo pictureless = item;
    // Changed in a copy, as the caller's item is const; the field mask limits the write to the
    // image level.
    pictureless.ImageLevel = 0;
    ShowFolderDbErrorIfAny(db.SetItemInfo(pictureless, fieldmask::kImageLevel));
}

// One import of one file. The object keeps references to the document, the captures and the
// request, so these must outlive it. Run is meant to be called once, since keys_ and the page
// count are not reset.
class FileImport {
public:
    FileImport(CFB3Doc& document, const ImportCaptures& captures, ImportProgress* progress,
               const FileImportRequest& request, FileRegistration* enclosing)
        : document_(document),
          db_(document.FolderDb()),
          settings_(document.Settings()),
          captures_(captures),
          progress_(progress),
          request_(request),
          folderPath_(platform::WithoutTrailingSeparator(request.folder)),
          enclosing_(enclosing) {}

    ImportResult Run(ObjectKey* key);

private:
    // Without a progress dialog there is nothing to cancel from, and the import runs through.
    bool Cancelled() { return progress_ != nullptr && progress_->CheckCancel(); }
    void SetPos(int percent) {
        if (progress_ != nullptr) progress_->SetPos(percent);
    }
    // The message of a refused file, shown when messages are asked for.
    void TellRefusal(const std::string& text) {
        if (request_.showMessages)
            platform::Warn(text + request_.source, {}, platform::Raise::MainWindow);
    }
    ImportResult Refuse(const std::string& text) {
        TellRefusal(text);
        return ImportResult::Refused;
    }
    bool IsImageKind() const { return (word_ & kImageKinds) != 0; }
    ImportClass Kind() const { return word_ & kKindMask; }

    ImportResult CheckName();
    int CountPages();
    bool OpenFolder();
    bool BeyondLimit();
    ImportResult ImportPage(int page, FileRegistration& registration);
    imaging::Status LoadPage(int page, const std::string& pageSource, bool forThumbnail);
    ImportResult LoadFailed();
    SaveFormat ChooseFormat(const std::string& pageSource, std::string& ext, bool& keep);
    ImportResult RegisterPage(ItemInfo& item, const std::string& base, const std::string& ext);
    bool TooLong(const std::string& title, const std::string& ext);
    void MakeThumbnail(const ItemInfo& item, const std::string& pageFile);
    void ThumbnailOfLoadedPage(const ItemInfo& item);
    // The bar the thumbnail moves on; none without a progress dialog.
    imaging::ProgressFn Progress();
    ImportResult Finish(ObjectKey* key, FileRegistration& registration);
    bool MakeStack(StackInfo& stack);

    CFB3Doc& document_;
    CFolderDB& db_;
    const SettingsBlock& settings_;
    const ImportCaptures& captures_;
    ImportProgress* progress_;
    const FileImportRequest& request_;
    const std::string folderPath_;
    FileRegistration* const enclosing_;
    // The general limit holds only until Run replaces it with the limit for the actual folder
    // path.
    std::size_t nameLimit_ = kFileNameLimit;
    // Null until Run has fetched it. The other methods dereference it untested, so Run returns
    // before calling them if there is none.
    imaging::ImagingControl* control_ = nullptr;
    std::string name_;
    ImportClass word_ = 0;
    int pages_ = 1;
    // The drawing is loaded once, in CountPages; its result waits here until LoadPage reports it
    // for the page.
    imaging::Status drawingStatus_ = imaging::kStatusOk;
    // A member rather than a local of CountPages, because the converted pages must stay on disk
    // until ImportPage has loaded the last of them.
    SpoolPages spool_;
    // One key for each registered page, in page order. Finish takes the first as the document's
    // key, or merges them all into a stack.
    std::vector<ObjectKey> keys_;
    // Read once per import, so the pages and their stack carry the same date even if midnight
    // passes in between.
    const std::int32_t today_ = platform::OleDate::Now().ToYmd();
};

ImportResult FileImport::Run(ObjectKey* key) {
    const WaitCursor wait;
    SetPos(0);
    if (Cancelled()) return ImportResult::Stopped;
    // Both checks return true when there is a problem.
    if (CheckDiskFreeSpace(request_.folder) ||
        CheckDestinationFolder(request_.folder, "インポート")) {
        return ImportResult::Stopped;
    }
    control_ = document_.PrepareLeadControl(false);
    if (control_ == nullptr) return ImportResult::Stopped;
    name_ = request_.title.value_or(std::string(platform::FileNameOf(request_.source)));
    if (const ImportResult refused = CheckName(); refused != ImportResult::Done) return refused;
    // Must follow CheckName, which sets the class it switches on, and precede BeyondLimit, which
    // needs the page count. For a drawing it also changes the extension in name_.
    pages_ = CountPages();
    if (pages_ < 1) return ImportResult::Refused;
    if (Cancelled() || !OpenFolder()) return ImportResult::Stopped;
    // Tested before any page is registered, so a full folder needs nothing undone.
    if (BeyondLimit()) return ImportResult::FolderFull;
    // The name of a multi-page file becomes the stack title and the stem of its page titles, so it
    // is made unique up front. A single page gets its unique title in RegisterPage.
    if (pages_ != 1) {
        FolderTitleLookup lookup(db_);
        name_ = MakeUniqueTitle(lookup, name_);
    }
    nameLimit_ = FileNameLimit(folderPath_);
    if (CheckImportName(name_, pages_, nameLimit_)) return ImportResult::Refused;
    // Lives until Run returns. Only Finish commits it, so each earlier return below leaves the
    // import uncompleted.
    FileRegistration registration(db_, enclosing_);
    if (!registration.Begin()) return ImportResult::Stopped;
    for (int page = 1; page <= pages_; ++page) {
        if (const ImportResult result = ImportPage(page, registration);
            result != ImportResult::Done)
            return result;
    }
    return Finish(key, registration);
}

// The name's own checks and the classification: Done when the file may be
// imported.
ImportResult FileImport::CheckName() {
    if (IsReservedFileName(name_)) return Refuse("このファイルはインポートできません。\n");
    const std::optional<ImportClass> word =
        ClassifyFile(*control_, request_.source, request_.showMessages);
    if (!word) return ImportResult::Refused;
    word_ = *word;
    // ImportPage and MakeStack cut name_ at its last dot without testing for one. Refusing names
    // without a dot, or with their only dot in front as in ".txt", guarantees them a non-empty
    // stem.
    const std::size_t dot = name_.rfind('.');
    if (dot == std::string::npos) {
        return Refuse(
            "拡張子のないファイルをインポートしようとしました。\nこのファイルはインポートできませ"
            "ん。\n");
    }
    if (dot == 0) return Refuse("ファイル名が不正です。\nこのファイルはインポートできません。\n");
    return ImportResult::Done;
}

// The number of pages; 0 when the file cannot be converted (told on
// request).
int FileImport::CountPages() {
    switch (Kind()) {
        case kKindRaster:
            // A file whose information cannot be read counts as one page; if it is really
            // unreadable, loading that page ends the import.
            if (control_->GetFileInfo(request_.source, kLastPageQuery, 0) != imaging::kStatusOk) {
                return 1;
            }
            // A reported count of 0 is raised to 1, as Run would take anything lower for a
            // refusal.
            return std::max(control_->GetInfoPage(), 1);
        case kKindSpool: {
            if (progress_ != nullptr) progress_->SetFileNameStatus(" の変換中です。");
            // Has to come before Convert, which writes its pages to the temporary folder.
            ClearTempDir();
            const int pages = spool_.Convert(request_.source);
            if (pages < 1) TellRefusal("ファイルを展開できません。\n");
            return pages;
        }
        case kKindDrawing: {
            std::vector<std::uint8_t> bitmap;
            std::size_t size = 0;
            if (LoadDrawFile(bitmap, size, request_.source) != kDrawFileDone) {
                TellRefusal("ファイルをコンバートできません。\n");
                return 0;
            }
            // Loaded while the local buffer still exists. A failed load is not refused here: the
            // count is still 1, and ImportPage ends the import when LoadPage hands back the
            // status.
            drawingStatus_ = control_->LoadMemory(bitmap, 1, 0, 1);
            // The page will be stored as a bitmap, so the name follows: "plan.abc" becomes
            // "plan.bmp".
            name_ = ReplaceExtension(name_, ".bmp");
            return 1;
        }
        default:
            return 1;
    }
}

// Makes the folder current; false when it cannot be used (the user was
// told).
bool FileImport::OpenFolder() {
    // The folder is selected only if its database could be prepared.
    return PrepareFolderDatabase(document_, folderPath_) &&
           document_.SelectFolder(folderPath_, true);
}

bool FileImport::BeyondLimit() {
    std::int32_t registered = 0;
    ShowFolderDbErrorIfAny(db_.GetTotalItemCount(registered));
    // All pages count at once, so a file is not cut off partway. With a limit of 1000 and 998
    // registered, two pages still fit (1000), but three do not (1001).
    return registered + pages_ > settings_.RegistrationLimit;
}

// Carries one page from loading to thumbnail. The order matters: the format decides the extension,
// the extension goes into the row, registering the row settles the title, and the title names the
// page file.
ImportResult FileImport::ImportPage(int page, FileRegistration& registration) {
    SetPos(0);
    if (Cancelled()) return ImportResult::Stopped;
    const std::size_t dot = name_.rfind('.');
    std::string ext = name_.substr(dot + 1);
    std::string base = name_.substr(0, dot);
    // Only a one-page file can be stored as a copy of its source; a copy for one page of several
    // would contain all of them.
    bool keep = pages_ == 1;
    SaveFormat save;
    std::string pageSource = request_.source;
    if (IsImageKind()) {
        if (pages_ != 1) {
            // The suffix keeps the titles of the pages apart, as they share one stem.
            base += PageSuffix(page);
            if (progress_ != nullptr) progress_->SetFileNameStep(PageSuffix(page));
        }
        if (Kind() == kKindSpool) {
            ext = "tif";
            pageSource = spool_.Path(page);
        }
        // A page that may be kept as a copy of its file is needed only for
        // its thumbnail.
        if (LoadPage(page, pageSource, keep && !request_.scanPostProcessing) != imaging::kStatusOk)
            return LoadFailed();
        // Processing changes the picture, so a copy of the source file would no longer match it.
        if (request_.scanPostProcessing) {
            keep = false;
            ApplyScanPostProcessing(*control_, settings_);
        }
        save = ChooseFormat(pageSource, ext, keep);
        if (!keep && control_->IsReduced()) {
            // Not kept after all: the page is stored from its whole image.
            if (LoadPage(page, pageSource, false) != imaging::kStatusOk) return LoadFailed();
            // Chosen again because ChooseFormat also prepares the picture in the control, such as
            // its grey palette, and the reload has replaced that picture.
            save = ChooseFormat(pageSource, ext, keep);
        }
    }
    SetPos(40);
    if (Cancelled()) return ImportResult::Stopped;
    ItemInfo item = FillImportItemInfo(word_, ext, request_.position, pages_, today_);
    // Last chance to cancel before this page has a row.
    if (Cancelled()) return ImportResult::Stopped;
    if (const ImportResult registered = RegisterPage(item, base, ext);
        registered != ImportResult::Done) {
        return registered;
    }
    const std::string pageFile =
        platform::JoinPath(request_.folder, item.Title + "." + item.ItemExt);
    SetPos(44);
    // The item number is known only after RegisterPage, hence the key is added here and not
    // earlier.
    keys_.push_back({ObjectKey::kItem, item.ItemNo});
    document_.SetCreatorToUserName(item.ItemNo);
    platform::CrashPoint("page-row");
    // A page of a non-image kind never went through the control, so its source is copied and the
    // default-made save format does not matter. A full disk returns Stopped, which ends a dropped
    // list, while another failure returns Refused, after which the list goes on.
    switch (PlacePageFile(*control_, progress_, pageFile, save, request_.source,
                          keep || !IsImageKind())) {
        case PagePlacement::DiskFull:
            return ImportResult::Stopped;
        case PagePlacement::Failed:
            return ImportResult::Refused;
        case PagePlacement::Placed:
            // Added only once the page file is in place, so the registration does not list a file
            // this import failed to write.
            registration.AddFile(pageFile);
            break;
    }
    platform::CrashPoint("page-file");
    SetPos(86);
    MakeThumbnail(item, pageFile);
    control_->SetBitmap({});
    // The bar of the last page reaches its end once the rows are committed.
    if (page < pages_) SetPos(100);
    platform::CrashPoint("page-done");
    return ImportResult::Done;
}

imaging::Status FileImport::LoadPage(int page, const std::string& pageSource, bool forThumbnail) {
    switch (Kind()) {
        case kKindRaster:
            // The thumbnail load may give a reduced picture, enough for a page whose file is
            // copied but not for one that is saved from the control.
            return forThumbnail ? LoadPageForThumbnail(*control_, pageSource, page)
                                : control_->Load(pageSource, 0, page, 1);
        case kKindSpool:
            // Each converted page is a file of its own, so it is always page 1 of that file.
            return control_->Load(pageSource, 0, 1, 1);
        default:
            return drawingStatus_;
    }
}

ImportResult FileImport::LoadFailed() {
    platform::Inform("エラーが発生しました。\n処理を中断します。", {}, platform::Raise::MainWindow);
    return ImportResult::Refused;
}

// The format, depth and quality the loaded page is stored in; `keep` is
// cleared when the page cannot be stored as a copy of its file.
SaveFormat FileImport::ChooseFormat(const std::string& pageSource, std::string& ext, bool& keep) {
    SaveFormat save;
    if (Kind() == kKindDrawing) {
        keep = false;
        save = {imaging::kFormatBmp, 1, 0};
    } else {
        // The picture comes from a converted page, while a kept page would be copied from
        // request_.source, the spool file itself.
        if (Kind() == kKindSpool) keep = false;
        save = NormaliseSaveFormat(*control_, pageSource, &ext, keep, settings_);
    }
    // Remembered because ChooseSaveFormat may change format and depth in place; the comparison at
    // the end needs the values from before.
    const SaveFormat before = save;
    if (save.bits == 8 && control_->GetIsGrayscale() != 0) {
        // A grey page gets the plain grey ramp; its class is grey, its depth
        // stays.
        for (int level = 0; level < kGreyLevels; ++level)
            control_->SetUserPalette(static_cast<short>(level),
                                     static_cast<imaging::ColorRef>(level) * kGreyStep);
        control_->ColorRes(8, 16, 0, kGreyLevels);
        // Takes the place of the depth in this call, so save.bits stays 8 and a grey page loses
        // keep only through a changed format.
        int greyClass = 0;
        ChooseSaveFormat(settings_, save.format, greyClass, save.quality, ext);
    } else {
        ChooseSaveFormat(settings_, save.format, save.bits, save.quality, ext);
    }
    // A copy has the format and depth of its source. If the settings turn 24 bits into 8, for
    // example, the page must be written anew.
    if (save.format != before.format || save.bits != before.bits) keep = false;
    return save;
}

// Registers the page under a title no file of the folder and no item of its
// database carries yet. Done (`item.Title` is the title); Refused: the title
// would be too long; Stopped: the registration failed.
ImportResult FileImport::RegisterPage(ItemInfo& item, const std::string& base,
                                      const std::string& ext) {
    int counter = 1;
    // With no lookup passed, this first search does not consult the database titles. They are
    // looked up only if the registration reports a duplicate.
    item.Title = MakeUniqueItemName(nullptr, counter, request_.folder, base, "", ext);
    if (TooLong(item.Title, ext)) return ImportResult::Refused;
    std::int32_t registered = db_.RegisterItem(item);
    if (registered == fdb::kDuplicateItem) {
        // Moves on from the number just tried, so the second search does not begin with the title
        // the database rejected.
        ++counter;
        FolderTitleLookup lookup(db_);
        item.Title =
            MakeUniqueItemName(&lookup, counter, request_.folder, base, UniqueSuffix(counter), ext);
        if (TooLong(item.Title, ext)) return ImportResult::Refused;
        registered = db_.RegisterItem(item);
    }
    // The code of the last attempt decides; there is no third try.
    return ShowFolderDbErrorIfAny(registered) ? ImportResult::Stopped : ImportResult::Done;
}

bool FileImport::TooLong(const std::string& title, const std::string& ext) {
    const int checked = ValidateTitleAndExt(title, ext, nameLimit_);
    // Only the two length verdicts count here; any other verdict lets the title pass.
    if (checked != kNameTitleTooLong && checked != kNameTooLongForTextFile) return false;
    platform::Warn("ファイル名が長すぎます。\nこのファイルはインポートできません。", {},
                   platform::Raise::MainWindow);
    return true;
}

void FileImport::MakeThumbnail(const ItemInfo& item, const std::string& pageFile) {
    const ImportClass level = word_ & kImageLevelMask;
    const ImportClass source = word_ & kThumbMask;
    // These sources have their picture in the control already, so this must run before ImportPage
    // clears the bitmap. Everything else needs a capture.
    if (level == kImageLevelPage &&
        (source == kThumbImage || source == kThumbSpool || source == kThumbDrawing)) {
        return ThumbnailOfLoadedPage(item);
    }
    MakeCapturedThumbnail(*control_, captures_, db_, word_, item, pageFile, request_.source,
                          Progress());
}

void FileImport::ThumbnailOfLoadedPage(const ItemInfo& item) {
    CreateThumbnail(Progress(), *control_, item,
                    [this](const ThumbInfo& thumb) { return db_.SetThumbInfo(thumb); });
}

imaging::ProgressFn FileImport::Progress() {
    if (progress_ == nullptr) return {};
    // The function holds a pointer to this object and must not be called after the import has
    // ended.
    return [this](int percent) { SetPos(percent); };
}

ImportResult FileImport::Finish(ObjectKey* key, FileRegistration& registration) {
    StackInfo stack;
    // The stack is made before the commit, so that its rows and those of the pages are committed
    // together.
    if (pages_ != 1 && !MakeStack(stack)) return ImportResult::Stopped;
    if (!registration.Commit()) return ImportResult::Stopped;
    platform::CrashPoint("file-registered");
    SetPos(100);
    // Written only after a successful commit; on any other result the caller's key stays
    // untouched. keys_ has an entry here because Run refuses fewer than one page.
    if (key != nullptr)
        *key = pages_ == 1 ? keys_.front() : ObjectKey{ObjectKey::kStack, stack.StackNo};
    return ImportResult::Done;
}

// Makes the pages one stack showing its first page; false when the stack
// could not be made (shown).
bool FileImport::MakeStack(StackInfo& stack) {
    if (progress_ != nullptr) progress_->SetFileNameStatus(" のスタック処理中です。");
    platform::CrashPoint("stacking");
    // The stack title has no extension: "scan.tif" gives "scan".
    stack.StackTitle = name_.substr(0, name_.rfind('.'));
    // The drop position goes to the stack, since FillImportItemInfo gives none to the pages of a
    // multi-page file. Without a position the stack is put at 0, 0.
    stack.StackPosX = request_.position ? request_.position->x : 0;
    stack.StackPosY = request_.position ? request_.position->y : 0;
    stack.OfficialDate = stack.LastModifiedDate = stack.LastAccessedDate = today_;
    if (ShowFolderDbErrorIfAny(db_.MergeN(stack, keys_))) return false;
    stack.CurPageNo = 1;
    // A failure here is shown but does not fail the import, as the pages are merged by then.
    ShowFolderDbErrorIfAny(db_.SetStackInfo(stack, fieldmask::kCurPageNo));
    return true;
}

}  // namespace

ItemInfo FillImportItemInfo(ImportClass word, const std::string& extension,
                            const std::optional<PanePoint>& position, int pageCount,
                            std::int32_t today) {
    ItemInfo item = NewItemOfClass(word, extension, today);
    if (position && pageCount <= 1) {
        item.SingleItemPosX = position->x;
        item.SingleItemPosY = position->y;
    }
    return item;
}

void MakeCapturedThumbnail(imaging::ImagingControl& control, const ImportCaptures& captures,
                           CFolderDB& db, ImportClass word, const ItemInfo& item,
                           const std::string& pageFile, const std::string& copiedFrom,
                           const imaging::ProgressFn& progress) {
    // Tested before the source, so an item of another image level gets nothing even if its source
    // names a capture.
    if ((word & kImageLevelMask) != kImageLevelPrinted) return;
    switch (word & kThumbMask) {
        case kThumbPrinter:
            return PrintedThumbnail(control, captures.printer, db, item, pageFile, copiedFrom,
                                    progress);
        case kThumbHtml:
            return HtmlThumbnail(control, captures.html, db, item, pageFile, progress);
        default:
            return;
    }
}

void StartCaptureAhead(const ImportCaptures& captures, const std::string& source) {
    // The function is optional; without it the capture is simply not started early.
    if (captures.printerAhead) captures.printerAhead(ThumbnailCaptureJob(source, source));
}

ImportResult ImportOneFile(CFB3Doc& document, const ImportCaptures& captures,
                           const FileImportRequest& request, ImportProgress* progress,
                           ObjectKey* key, FileRegistration* enclosing) {
    // The object is a temporary that ends with this statement, so converted spool pages are
    // deleted on each way out, whatever the result.
    return FileImport(document, captures, progress, request, enclosing).Run(key);
}

void TellFolderFull(const std::string& folder, std::int32_t limit, std::size_t notImported) {
    std::string text = platform::WithoutTrailingSeparator(folder) + "\nこのフォルダは登録上限(" +
                       std::to_string(limit) + "件)を超えました。\n追加登録できません。";
    // The count includes the file that met the limit, so 1 means that file alone and adds no
    // sentence, while 3 adds one naming three files.
    if (notImported > 1) {
        text += "\n" + std::to_string(notImported) +
                "個のファイルはインポートせず、元の場所に残しました。";
    }
    platform::Inform(text, {}, platform::Raise::MainWindow);
}
