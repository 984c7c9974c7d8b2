// The text rules of the search conditions: which characters a search word and
// an extension list may hold, how many terms and extensions they split into,
// how long each may be, and the "*." form of an extension. Limits told to the
// user in half-width characters count display widths (platform::DisplayWidth).
// Each check answers the message to show, or nothing when the text is valid.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace search {

inline constexpr int kMaxSearchTerms = 30;
inline constexpr int kMaxTermChars = 64;  // and a display width of twice that
inline constexpr int kMaxExtensions = 16;
inline constexpr int kMaxExtensionWidth = 8;

// The message for a search word that may not be searched for.
std::optional<std::string> SearchWordError(std::string_view word);

// The terms of a valid search word (empty items skipped); empty when the word
// is not valid.
std::vector<std::string> SearchTerms(std::string_view word);

// The message for an extension list (of the file page) that may not be used.
std::optional<std::string> ExtensionListError(std::string_view text);

// The extensions of a valid list without their "*.", in order; empty when the
// list is not valid.
std::vector<std::string> SearchExtensions(std::string_view text);

// `item` in the "*." form: "*.x" stays, ".x" gets "*" in front, anything else
// "*." in front.
std::string StarDotForm(std::string_view item);

// The extension dialog's reading of a list: items split at commas (an item in
// double quotes runs to the closing quote), trimmed, empty ones skipped, each
// in the "*." form.
std::vector<std::string> ParseExtensionList(std::string_view text);

// The extension dialog's result: the entries joined by ", ".
std::string JoinExtensionList(const std::vector<std::string>& entries);

// The prompt of a number field outside its range, and of a text field holding
// more than `maxChars` characters.
std::string RangePrompt(int low, int high);
std::string LengthPrompt(int maxChars);

// True when `text` is valid UTF-8 without control characters: text a field may
// take at all.
bool IsAcceptableFieldText(std::string_view text);

}  // namespace search
