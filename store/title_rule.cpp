#include "store/title_rule.h"

#include "platform/utf8.h"
#include "store/records.h"

bool IsValidTitle(std::string_view title) {
    // In valid UTF-8 no byte of a multi-byte character is an ASCII byte, so a
    // byte search never mistakes part of a character for a forbidden one.
    return !title.empty() && title.size() <= kTitleMaxBytes && platform::IsValidUtf8(title) &&
           title.find_first_of(kTitleForbiddenFirst) == std::string_view::npos &&
           title.find_first_of(kTitleForbiddenSecond) == std::string_view::npos;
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
