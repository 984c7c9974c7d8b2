/*
 * Checks the search words and extension lists a user types and splits them into items. The error
 * functions return a finished message, or nullopt when the text is acceptable; SearchTerms and
 * SearchExtensions repeat the same check and give an empty list on an error. Characters are tested
 * before splitting, and extensions are tested once more item by item. ParseExtensionList is a
 * separate, lenient reader without messages. StarDotForm gives both extension paths one common
 * "*." form.
 */
#include "search/criteria_text_rules.h"

#include <algorithm>

#include "platform/utf8.h"
#include "store/text_helpers.h"

namespace search {
namespace {

constexpr std::string_view kRetype = "\n入力し直してください。";
constexpr std::string_view kWordForbidden = "'*?][#|)(\"";
// "*" is missing here because "*.txt" is a valid entry; ExtensionItemError refuses it inside the
// extension itself.
constexpr std::string_view kExtensionForbidden = "'?][#|\"\\/:<>";
constexpr std::string_view kWideAsterisk = "＊";
constexpr std::string_view kBlanks = " \t";
// The longest UTF-8 character: byte row widths that let every item the
// character and width limits accept through, so that those limits decide.
constexpr int kMaxCharBytes = 4;
constexpr int kTermRowBytes = kMaxTermChars * kMaxCharBytes + 1;
// The leading 2 makes room for "*.", which the width limit does not count.
constexpr int kExtensionRowBytes = 2 + kMaxExtensionWidth * kMaxCharBytes + 1;

std::string Retype(std::string_view text) {
    return std::string(text) + std::string(kRetype);
}

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    // Text of blanks alone must leave here, as there is no first character to cut from.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The forbidden characters are all ASCII, so a byte scan never matches one
// inside a multi-byte character.
bool HoldsAnyOf(std::string_view text, std::string_view characters) {
    return text.find_first_of(characters) != std::string_view::npos;
}

std::optional<std::string> CharacterError(std::string_view text, std::string_view forbidden,
                                          std::string_view prefix) {
    const auto message = [&](std::string_view shown) {
        return Retype(std::string(prefix) + "使用できない文字  " + std::string(shown) +
                      "  が存在します。");
    };
    // The message lists the whole forbidden set, not just the character that was found.
    if (HoldsAnyOf(text, forbidden)) return message(forbidden);
    // The wide asterisk is several bytes long, so it is searched as a whole; a search for any of
    // its bytes would also hit other characters.
    if (text.find(kWideAsterisk) != std::string_view::npos) return message(kWideAsterisk);
    return std::nullopt;
}

std::optional<std::string> TermSplitError(int result, int count) {
    switch (result) {
        case kCsvDone:
            // A split that succeeds without yielding a term is still an error.
            if (count == 0) return Retype("検索文字列中に有効な文字がありません。");
            return std::nullopt;
        case kCsvItemTooLong:
        case kCsvOverLimit:
            return Retype("検索文字列が長すぎます。(全角半角あわせて" +
                          std::to_string(kMaxTermChars) + "文字まで)");
        case kCsvTooManyItems:
            return Retype("検索文字列が多すぎます。(" + std::to_string(kMaxSearchTerms) +
                          "個まで)");
        case kCsvBlankInItem:
            return Retype("検索文字列にスペースは使えません。");
        default:
            return Retype("検索文字列中に間違った使われ方をされている 「\"」 があります。");
    }
}

// SearchWordError passes null to get only the result and count, while SearchTerms collects.
// Sharing the limits here keeps the check and the collection in agreement.
int SplitTerms(std::string_view word, int& count, std::vector<std::string>* terms) {
    return SplitCsvLine(word, count, terms, kMaxSearchTerms, kTermRowBytes, kMaxTermChars,
                        kCsvRefuseBlanks);
}

int SplitExtensionItems(std::string_view text, int& count, std::vector<std::string>* items) {
    // Unlike search terms, extensions pass neither a character limit nor kCsvRefuseBlanks;
    // ExtensionItemError measures their width afterwards.
    return SplitCsvLine(text, count, items, kMaxExtensions, kExtensionRowBytes, 0, 0);
}

const std::string& ExtensionTooLong() {
    static const std::string message = Retype("拡張子が長すぎます。(半角8文字まで)");
    return message;
}

std::optional<std::string> ExtensionSplitError(int result, int count) {
    switch (result) {
        case kCsvDone:
            if (count == 0) return Retype("拡張子中に有効な文字がありません。");
            return std::nullopt;
        case kCsvItemTooLong:
            return ExtensionTooLong();
        case kCsvTooManyItems:
            return Retype("拡張子が多すぎます。(" + std::to_string(kMaxExtensions) + "個まで)");
        default:
            return Retype("拡張子中に間違った使われ方をされている 「\"」 があります。");
    }
}

// StarDotForm always puts "*." in front, so cutting two characters is valid even for an empty
// item. "." leaves an empty extension, "tar.gz" keeps a dot and "*" becomes "*.*"; all three are
// refused.
std::optional<std::string> ExtensionItemError(std::string_view item) {
    const std::string form = StarDotForm(item);
    const std::string_view extension = std::string_view(form).substr(2);
    if (platform::DisplayWidth(extension) > static_cast<std::size_t>(kMaxExtensionWidth)) {
        return ExtensionTooLong();
    }
    if (extension.empty() || HoldsAnyOf(extension, "*.")) return Retype("拡張子が不正です。");
    return std::nullopt;
}

}  // namespace

bool IsAcceptableFieldText(std::string_view text) {
    if (!platform::IsValidUtf8(text)) return false;
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7f;
    });
}

std::optional<std::string> SearchWordError(std::string_view word) {
    if (auto error = CharacterError(word, kWordForbidden, "検索文字列中に")) return error;
    if (!IsAcceptableFieldText(word)) return Retype("検索文字列中に有効な文字がありません。");
    int count = 0;
    const int result = SplitTerms(word, count, nullptr);
    return TermSplitError(result, count);
}

// An empty result stands for a refused word; a caller that needs the reason must ask
// SearchWordError.
std::vector<std::string> SearchTerms(std::string_view word) {
    std::vector<std::string> terms;
    int count = 0;
    if (SearchWordError(word) || SplitTerms(word, count, &terms) != kCsvDone) return {};
    return terms;
}

std::optional<std::string> ExtensionListError(std::string_view text) {
    // Blank text is caught first because it has a message of its own.
    if (Trim(text).empty()) {
        return Retype("対象ファイル項目で指定された拡張子が不正です。");
    }
    if (auto error =
            CharacterError(text, kExtensionForbidden, "対象ファイル項目で指定された拡張子中に")) {
        return error;
    }
    if (!IsAcceptableFieldText(text)) return Retype("拡張子中に有効な文字がありません。");
    std::vector<std::string> items;
    int count = 0;
    const int result = SplitExtensionItems(text, count, &items);
    if (auto error = ExtensionSplitError(result, count)) return error;
    // The first bad item decides the message, and later ones are not looked at.
    for (const std::string& item : items) {
        if (auto error = ExtensionItemError(item)) return error;
    }
    return std::nullopt;
}

std::vector<std::string> SearchExtensions(std::string_view text) {
    if (ExtensionListError(text)) return {};
    std::vector<std::string> items;
    int count = 0;
    (void)SplitExtensionItems(text, count, &items);
    // "*.txt", ".txt" and "txt" all end up as "txt".
    for (std::string& item : items)
        item = StarDotForm(item).substr(2);
    return items;
}

// An empty item gives "*." and a lone "*" gives "*.*", so callers must filter these where they
// matter.
std::string StarDotForm(std::string_view item) {
    if (item.starts_with("*.")) return std::string(item);
    if (item.starts_with('.')) return "*" + std::string(item);
    return "*." + std::string(item);
}

// Reads quoted and plain items separated by commas and drops empty ones. `txt, "a,b" x, .c` gives
// "*.txt", "*.a,b" and "*.c": the quotes protect the comma, and the stray x after them is skipped.
std::vector<std::string> ParseExtensionList(std::string_view text) {
    std::vector<std::string> entries;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && kBlanks.find(text[pos]) != std::string_view::npos)
            ++pos;
        if (pos >= text.size()) break;
        std::string_view item;
        if (text[pos] == '"') {
            // A missing closing quote lets the item run to the end of the text.
            const std::size_t close = std::min(text.find('"', pos + 1), text.size());
            item = text.substr(pos + 1, close - pos - 1);
            // The search starts at the closing quote, so commas inside the quotes are passed over.
            // Without a further comma, pos becomes size + 1 and the loop ends.
            pos = std::min(text.find(',', close), text.size()) + 1;
        } else {
            const std::size_t comma = std::min(text.find(',', pos), text.size());
            item = text.substr(pos, comma - pos);
            pos = comma + 1;
        }
        item = Trim(item);
        if (!item.empty()) entries.push_back(StarDotForm(item));
    }
    return entries;
}

// Entries from ParseExtensionList come back unchanged when the joined text is parsed again, unless
// one holds a comma, because no quotes are added here.
std::string JoinExtensionList(const std::vector<std::string>& entries) {
    std::string joined;
    for (const std::string& entry : entries) {
        if (!joined.empty()) joined += ", ";
        joined += entry;
    }
    return joined;
}

// The bounds appear in the order given, so low must be the smaller one for the sentence to make
// sense.
std::string RangePrompt(int low, int high) {
    return std::to_string(low) + " から " + std::to_string(high) +
           " までの整数を入力してください。";
}

std::string LengthPrompt(int maxChars) {
    return std::to_string(maxChars) + " 文字以内で入力してください。";
}

}  // namespace search
