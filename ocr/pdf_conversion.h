// The PDF conversion: the chosen stacks and single image items of a folder
// become searchable PDF files in the same folder, one per stack (its image
// pages in page order) and one per item, every page recognised by OCR. A
// file that cannot be written is reported and leaves nothing behind; the
// next document is converted all the same. The PDF conversion dialog drives
// one per run; messages go through the prompter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ocr/ocr_engine.h"

class CFolderDB;
struct ItemInfo;

namespace ocr {

class PdfDocument;

// What to convert.
struct PdfConversionInput {
    std::vector<std::int32_t> stacks;  // StackNo of each stack, in order
    std::vector<std::int32_t> items;   // ItemNo of each single item, in order
    std::string folder;                // the documents' folder, where the PDF files go
    CFolderDB* db = nullptr;           // that folder's open database
    int bmpResolution = 400;           // dpi of page images that record none (KankyoBmpRes)
    // Where the page images for recognition go: the "tmp" work folder when
    // empty.
    std::string workFolder;
};

// What the recognition of one page gave.
struct PdfPageReading {
    short status = kOcrOk;  // 0: recognised
    std::string text;       // UTF-8, lines ended by CR LF
    std::vector<CharBox> boxes;
};

struct PdfConversionHooks {
    // Recognises the 1-bit page image in `file` at the resolution the file
    // states (the page's own, or bmpResolution for a page that states none).
    std::function<PdfPageReading(const std::string& file)> recognize;
    // Shows the state of the run ("PDF変換中です。\n<title> 処理中"); may be
    // empty.
    std::function<void(const std::string& status)> showStatus;
};

// The message that tells that the PDF file `path` could not be written.
std::string PdfWriteFailedMessage(const std::string& path);

class PdfConversion {
public:
    PdfConversion(PdfConversionInput input, PdfConversionHooks hooks);

    // Converts every stack, then every item; the names (without the folder)
    // of the PDF files written, in the order written. Nothing is converted,
    // after a message, when there is no work folder.
    std::vector<std::string> Run();

private:
    void ConvertStack(std::int32_t stackNo);
    void ConvertItem(std::int32_t itemNo);
    // Adds the page of `page`'s image file to `document`; false, after a
    // message, when the image cannot be read.
    bool ConvertPage(PdfDocument& document, const ItemInfo& page);
    // Writes `document` as "<title>.pdf", or "<title>(n).pdf" for the
    // first n from 2 whose name is free, and lists its name.
    void Save(PdfDocument& document, std::string_view title);
    std::string FreePdfName(std::string_view title) const;

    PdfConversionInput input_;
    PdfConversionHooks hooks_;
    std::vector<std::string> written_;
};

}  // namespace ocr
