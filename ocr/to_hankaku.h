// Half-width output of recognised text: full-width katakana become half-width
// katakana (voiced and semi-voiced ones followed by ﾞ or ﾟ) and the full-width
// forms of the ASCII characters become ASCII; every other character is kept.
// The characters are those the Windows Japanese code page gives for the codes
// the conversion is defined on, so text read from such files meets the same.
#pragma once

#include <string>
#include <string_view>

namespace ocr {

// `text` (UTF-8) with the half-width forms put in. Bytes that are not
// well-formed UTF-8 are copied unchanged.
std::string ToHankaku(std::string_view text);

}  // namespace ocr
