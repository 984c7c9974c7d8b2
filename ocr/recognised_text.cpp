/*
 * Applies the half-width choice to recognised text, refuses product text that is invalid UTF-8,
 * and trims one final line end.
 */
#include "ocr/recognised_text.h"

#include "ocr/to_hankaku.h"
#include "platform/utf8.h"

namespace ocr {

std::string OutputText(std::string_view text, bool halfWidth) {
    return halfWidth ? ToHankaku(text) : std::string(text);
}

std::optional<std::string> AcceptProductText(std::string_view text, bool halfWidth) {
    if (!platform::IsValidUtf8(text)) return std::nullopt;
    return OutputText(text, halfWidth);
}

std::string_view WithoutFinalLineEnd(std::string_view text) {
    // Tested before the single characters, since otherwise "a\r\n" would keep its CR.
    if (text.ends_with("\r\n")) return text.substr(0, text.size() - 2);
    if (text.ends_with('\n') || text.ends_with('\r')) return text.substr(0, text.size() - 1);
    return text;
}

}  // namespace ocr
