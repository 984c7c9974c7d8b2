// What poppler's tools read in a PDF file, for the tests of the files the
// PDF conversion writes.
#pragma once

#include <string>

namespace ocr_testing {

// The value of `field` ("Pages", "Title", ...) in pdfinfo's output, without
// the blanks round it; "<none>" when the field is not shown.
std::string PdfInfoField(const std::string& pdfinfoOutput, const std::string& field);

// The value pdfinfo shows for `field` of `pdf`; "<none>" when the field is
// not shown or pdfinfo fails.
std::string PdfInfo(const std::string& pdf, const std::string& field);

// The text pdftotext reads on page `page` (from 1), without white space;
// "<failed>" when it fails.
std::string PdfPageText(const std::string& pdf, int page);

}  // namespace ocr_testing
