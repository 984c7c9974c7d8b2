// A searchable PDF 1.4 file built in memory page by page: every page holds
// its image and, over it, the recognised text as invisible text, marked
// with a tagged structure (Document, Figure and P elements) so that readers
// can search, select and read it aloud. Save writes it through a temporary
// file in the target folder that is renamed over the target.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ocr/pdf_page_source.h"

namespace ocr {

enum class PdfSaveResult {
    kWritten,
    kNoPages,    // nothing written: the document has no page
    kFileError,  // nothing written, an existing file left as it was
};

class PdfDocument {
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // The document information values (UTF-8); each is empty until set.
    void SetTitle(std::string_view text);
    void SetSubject(std::string_view text);
    void SetAuthor(std::string_view text);
    void SetKeywords(std::string_view text);
    void SetCreator(std::string_view text);
    void SetProducer(std::string_view text);

    // Adds a page made from `page`; returns the number of pages.
    int AddPage(const PdfPageSource& page);
    int PageCount() const;

    // Writes the file at `path` (replacing one that is there), dated now
    // in local time. On kFileError, `errorNumber` (when given) receives the
    // errno of the failing step.
    PdfSaveResult Save(const std::string& path, int* errorNumber = nullptr);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace ocr
