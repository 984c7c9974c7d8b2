// Finds the OCR product through its settings file "E_Lettrix.ini" in the
// Windows folder and gives its version class.
#pragma once

#include <string>

namespace ocr {

// The version classes of FindLettrix: 0 absent; 1 a version below 4; 4, 5,
// 6 for those versions and 7 for version 7 and later.
inline constexpr int kLettrixAbsent = 0;

// The product's version class; when found (above 0) and `folder` is given,
// the product's folder ("INSTPATH" as written) goes there.
int FindLettrix(std::string* folder = nullptr);

}  // namespace ocr
