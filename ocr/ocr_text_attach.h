// Attaches a recognised text to a page: the one way every OCR command puts
// its result beside the page it read.
#pragma once

#include <string>

enum class TextAttachResult {
    Attached,
    SameFile,    // the text is the page's own text file: nothing is done
    CopyFailed,  // the page's old text is left as it was
};

// Copies `ocrText` to a temporary file beside `pageText` and renames it over
// the old one. The caller updates the page's record (TextExt and the dates)
// only on `Attached`, so that a record never names a text that is not there.
TextAttachResult AttachOcrTextToPage(const std::string& ocrText, const std::string& pageText);
