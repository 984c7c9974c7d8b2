// What becomes of a recognised text before it is kept: the half-width
// choice, the check of text the OCR product hands over, and the line end
// the product's job leaves off.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ocr {

// `text`, converted by ToHankaku when `halfWidth`.
std::string OutputText(std::string_view text, bool halfWidth);

// A page text the OCR product gave, as OutputText makes it; nothing when it
// is not valid UTF-8 (a text from outside the system is never kept broken).
std::optional<std::string> AcceptProductText(std::string_view text, bool halfWidth);

// `text` without the line end it finishes with (CR LF, LF or CR), so that
// no bare CR and no part of a character is left; text that does not end a
// line is kept whole.
std::string_view WithoutFinalLineEnd(std::string_view text);

}  // namespace ocr
