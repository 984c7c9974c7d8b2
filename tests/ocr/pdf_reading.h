// What poppler's tools read in a PDF file, for the tests of the files the
// PDF conversion writes.
#pragma once

#include <string>

namespace ocr_testing {

// The value pdfinfo shows for `field` ("Pages", "Title", ...), without the
// blanks round it; "<none>" when the field is not shown or pdfinfo fails.
std::string PdfInfo(const std::string& pdf, const std::string& field);

// The text pdftotext reads on page `page` (from 1), without white space;
// "<failed>" when it fails.
std::string PdfPageText(const std::string& pdf, int page);

}  // namespace ocr_testing
