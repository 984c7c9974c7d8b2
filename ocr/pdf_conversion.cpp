#include "ocr/pdf_conversion.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/core/work_folders.h"
#include "import/import_names.h"
#include "ocr/pdf_document.h"
#include "ocr/pdf_page_source.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/utf8.h"
#include "store/folder_db.h"
#include "store/item_entry.h"
#include "store/records.h"
#include "store/show_folder_db_error.h"

namespace ocr {

namespace {

constexpr const char* kCaption = "PDFファイルを作成";
constexpr std::string_view kPdfExtension = ".pdf";
// GetStackInfo's answer for a stack whose current page names none of its
// pages: the record is read all the same.
constexpr std::int32_t kStackReadWithBadCurrentPage = 60;

// The page images handed to recognition and to the page model, removed
// when the page is done with.
class WorkImages {
public:
    explicit WorkImages(const std::string& folder)
        : page_(platform::JoinPath(folder, "TMP.BMP")),
          binary_(platform::JoinPath(folder, "TMP2.BMP")) {}
    ~WorkImages() {
        std::error_code ignored;
        std::filesystem::remove(page_, ignored);
        std::filesystem::remove(binary_, ignored);
    }
    WorkImages(const WorkImages&) = delete;
    WorkImages& operator=(const WorkImages&) = delete;

    // The page at its own depth; false when it cannot be written.
    bool SavePage(imaging::ImagingControl& control) const { return Save(control, page_, 0); }
    // The page at 1 bit for recognition: the page's own file when it has 1
    // bit already; empty when it cannot be written.
    std::string SaveBinary(imaging::ImagingControl& control) const {
        if (control.GetBitsPerPixel() == 1) return page_;
        return Save(control, binary_, 1) ? binary_ : std::string();
    }
    const std::string& page() const { return page_; }

private:
    // A work image lives for one page only: it is written without the
    // flush to disk that a kept file gets.
    static bool Save(imaging::ImagingControl& control, const std::string& path, short bits) {
        std::vector<std::uint8_t> bytes;
        if (control.SaveMemory(bytes, imaging::kFormatBmp, bits, 0) != imaging::kStatusOk)
            return false;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        file.close();
        return !file.fail();
    }

    std::string page_;
    std::string binary_;
};

// The pages of a stack in page order; nothing, after the message, when they
// cannot be read.
std::optional<std::vector<ItemInfo>> StackPages(CFolderDB& db, std::int32_t stackNo) {
    std::vector<ItemInfo> pages;
    if (const std::int32_t first = db.GetFirstPage(stackNo); first != 0) {
        ShowFolderDbError(first, false, &db);
        return std::nullopt;
    }
    std::int32_t end = 0;
    for (ItemInfo page; end == 0;) {
        if (const std::int32_t next = db.GetSingleItemNextInfo(page, end); next != 0) {
            ShowFolderDbError(next, false, &db);
            (void)db.PostSingleItem();
            return std::nullopt;
        }
        if (end == 0) pages.push_back(page);
    }
    if (const std::int32_t post = db.PostSingleItem(); post != 0) {
        ShowFolderDbError(post, false, &db);
        return std::nullopt;
    }
    return pages;
}

}  // namespace

std::string PdfWriteFailedMessage(const std::string& path) {
    return "PDFファイル「" + path + "」を作成できませんでした。";
}

PdfConversion::PdfConversion(PdfConversionInput input, PdfConversionHooks hooks)
    : input_(std::move(input)), hooks_(std::move(hooks)) {
    if (input_.workFolder.empty()) input_.workFolder = WorkFolder(kTmpWorkFolder);
}

std::vector<std::string> PdfConversion::Run() {
    written_.clear();
    if (input_.workFolder.empty()) {
        platform::Warn("作業フォルダを作成できませんでした。", kCaption);
        return written_;
    }
    for (const std::int32_t stackNo : input_.stacks)
        ConvertStack(stackNo);
    for (const std::int32_t itemNo : input_.items)
        ConvertItem(itemNo);
    return written_;
}

void PdfConversion::ConvertStack(std::int32_t stackNo) {
    CFolderDB& db = *input_.db;
    StackInfo stack;
    const std::int32_t read = db.GetStackInfo(stackNo, stack);
    if (read != 0 && read != kStackReadWithBadCurrentPage) {
        ShowFolderDbError(read, false, &db);
        return;
    }
    if (stack.PageCount == 0) return;
    const std::optional<std::vector<ItemInfo>> pages = StackPages(db, stackNo);
    if (!pages) return;
    PdfDocument document;
    for (const ItemInfo& page : *pages) {
        if (page.ImageLevel == 1) ConvertPage(document, page);
    }
    if (document.PageCount() == 0) return;
    document.SetTitle(stack.StackTitle);
    Save(document, stack.StackTitle);
}

void PdfConversion::ConvertItem(std::int32_t itemNo) {
    CFolderDB& db = *input_.db;
    ItemInfo item;
    std::string creator;
    std::string keyword;
    std::string comment;
    for (const std::int32_t read :
         {db.GetItemInfo(itemNo, item), db.GetAttribute(itemNo, creator, attribute::kCreator),
          db.GetAttribute(itemNo, keyword, attribute::kKeyword),
          db.GetAttribute(itemNo, comment, attribute::kComment)}) {
        if (read != 0) {
            ShowFolderDbError(read, false, &db);
            return;
        }
    }
    if (item.ImageLevel != 1) return;
    PdfDocument document;
    if (!ConvertPage(document, item)) return;
    document.SetTitle(item.Title);
    document.SetSubject(comment);
    document.SetKeywords(keyword);
    document.SetCreator(creator);
    Save(document, item.Title);
}

bool PdfConversion::ConvertPage(PdfDocument& document, const ItemInfo& page) {
    if (hooks_.showStatus) hooks_.showStatus("PDF変換中です。\n" + page.Title + " 処理中");
    const std::string file = platform::JoinPath(input_.folder, ItemFileName(page));
    imaging::ImagingControl control;
    if (control.Load(file, 0, 1, 1) != imaging::kStatusOk) {
        platform::Warn(platform::KindOf(file) == platform::EntryKind::Missing
                           ? "ファイルが見つかりません。\n" + file
                           : "エラーが発生しました。\nファイル「" + file + "」は壊れています。",
                       kCaption);
        return false;
    }
    const int dpi = control.GetInfoXRes() > 0 ? control.GetInfoXRes() : input_.bmpResolution;
    control.SetBitmapXRes(static_cast<short>(dpi));
    control.SetBitmapYRes(static_cast<short>(dpi));
    const WorkImages images(input_.workFolder);
    const bool pageSaved = images.SavePage(control);
    const std::string binary = images.SaveBinary(control);
    // Only a recognition that succeeded gives text: whatever a failed one
    // left behind belongs to no page.
    PdfPageReading reading{.status = kOcrNoImage};
    if (!binary.empty()) reading = hooks_.recognize(binary);
    PdfPageSource source;
    source.SetPageSize({.width = static_cast<int>(control.GetBitmapWidth()),
                        .height = static_cast<int>(control.GetBitmapHeight()),
                        .dpi = dpi,
                        .unrecordedDpi = input_.bmpResolution});
    // A page whose image cannot be added keeps its text.
    if (pageSaved) source.AddImageFile(images.page());
    if (reading.status == kOcrOk) source.AddRecognisedText(reading.text, reading.boxes);
    document.AddPage(source);
    return true;
}

void PdfConversion::Save(PdfDocument& document, std::string_view title) {
    const std::string name = FreePdfName(title);
    const std::string path = platform::JoinPath(input_.folder, name);
    if (document.Save(path) != PdfSaveResult::kWritten) {
        platform::Warn(PdfWriteFailedMessage(path), kCaption);
        return;
    }
    written_.push_back(name);
}

std::string PdfConversion::FreePdfName(std::string_view title) const {
    // The name's title must still be a title when the file is registered.
    const std::size_t limit =
        std::min(kTitleMaxBytes, FileNameLimit(input_.folder) - kPdfExtension.size());
    for (int n = 1;; ++n) {
        const std::string suffix = n == 1 ? std::string() : "(" + std::to_string(n) + ")";
        const std::string name = std::string(platform::CutToBytes(title, limit - suffix.size())) +
                                 suffix + std::string(kPdfExtension);
        if (platform::KindOf(platform::JoinPath(input_.folder, name)) ==
            platform::EntryKind::Missing)
            return name;
    }
}

}  // namespace ocr
