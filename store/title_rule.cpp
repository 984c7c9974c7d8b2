#include "store/title_rule.h"

#include "platform/utf8.h"
#include "store/records.h"

namespace {

// In valid UTF-8 no byte of a multi-byte character is an ASCII byte, so a
// byte search never mistakes part of a character for a forbidden one.
bool HasOnlyAllowedCharacters(std::string_view text) {
    return platform::IsValidUtf8(text) &&
           text.find_first_of(kTitleForbiddenFirst) == std::string_view::npos &&
           text.find_first_of(kTitleForbiddenSecond) == std::string_view::npos;
}

}  // namespace

bool IsValidTitle(std::string_view title) {
    return !title.empty() && title.size() <= kTitleMaxBytes && HasOnlyAllowedCharacters(title);
}

bool IsValidExtension(std::string_view extension, EmptyExtension empty) {
    if (extension.empty()) return empty == EmptyExtension::Allowed;
    return extension.size() <= kExtMaxBytes && HasOnlyAllowedCharacters(extension);
}

std::string TitleRuleMessage(std::string_view title, TitleKind kind, std::string_view operation) {
    std::string message = "指定された";
    message += kind == TitleKind::Stack ? "StackTitle(" : "ItemTitle(";
    message += title;
    message += ")に ";
    message += kTitleForbiddenFirst;
    message += kTitleForbiddenSecond;
    message += " が含まれているか、空文字列か文字列が長すぎます。: ";
    message += operation;
    return message;
}
