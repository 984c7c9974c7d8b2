// The rule every document title taken from a caller must pass: 1 to 200 bytes
// of valid UTF-8 holding none of the characters that file names, the folder
// database or the search cannot carry; and its form for extensions.
#pragma once

#include <string>
#include <string_view>

enum class TitleKind { Item, Stack };

// The forbidden characters, in the two sets the rule's message names.
inline constexpr std::string_view kTitleForbiddenFirst = "\"\\/:<>";
inline constexpr std::string_view kTitleForbiddenSecond = "'*?][#|";

bool IsValidTitle(std::string_view title);

// The same rule for a file extension of at most 8 bytes; an empty one passes
// only where the extension may be absent.
enum class EmptyExtension { Refused, Allowed };
bool IsValidExtension(std::string_view extension, EmptyExtension empty);

// The message of a title that breaks the rule, naming the operation.
std::string TitleRuleMessage(std::string_view title, TitleKind kind, std::string_view operation);
