/*
 * Splits a line into items, by commas or by blanks, where quotes let an item contain the
 * separator. Both splitters move a position forward, cut each item as a view and copy it to the
 * caller's vector once it has passed the checks. A failure returns at once and leaves the items
 * already taken in the vector; a null vector makes the call a check only.
 */
#include "store/text_helpers.h"

namespace {

constexpr std::string_view kBlanks = " \t";

void SkipBlanks(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && kBlanks.find(text[pos]) != std::string_view::npos)
        ++pos;
}

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && kBlanks.find(text.back()) != std::string_view::npos) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

bool CanDrawText(int rectWidth, unsigned format) {
    const unsigned wrapped = kDrawWordBreak | kDrawEditControl;
    // The width matters only when both flags are set: then 29 is refused and 30 accepted.
    return (format & wrapped) != wrapped || rectWidth >= 30;
}

int SplitCsvLine(std::string_view text, int& count, std::vector<std::string>* rows, int rowCount,
                 int rowWidth, int charLimit, unsigned flags) {
    count = 0;
    if (rows != nullptr) rows->clear();
    std::size_t pos = 0;
    while (true) {
        SkipBlanks(text, pos);
        if (pos >= text.size()) return kCsvDone;
        std::string_view item;
        if (text[pos] != '"') {
            // Without another comma the item runs to the end of the text, and the position lands
            // one past it, which the test at the top of the loop accepts.
            const std::size_t comma = std::min(text.find(',', pos), text.size());
            item = TrimEnd(text.substr(pos, comma - pos));
            pos = comma + 1;
        } else {
            const std::size_t close = text.find('"', pos + 1);
            // An unclosed quote takes the rest of the line as the item, trailing blanks included.
            if (close == std::string_view::npos) {
                item = text.substr(pos + 1);
                pos = text.size();
            } else {
                item = text.substr(pos + 1, close - pos - 1);
                pos = close + 1;
                SkipBlanks(text, pos);
                // Only blanks may stand between the closing quote and the next comma or the end:
                // "a" ,b passes, "a"b does not.
                if (pos < text.size() && text[pos] != ',') return kCsvBadQuoting;
                ++pos;
            }
        }
        if (charLimit > 0) {
            const auto limit = static_cast<std::size_t>(charLimit);
            if (platform::DisplayWidth(item) > 2 * limit || platform::CharCount(item) > limit) {
                return kCsvOverLimit;
            }
        }
        // The item's bytes must stay below the width: with 16, the longest accepted item has 15. A
        // width of 0 or less turns the check off.
        if (rowWidth > 0 && item.size() >= static_cast<std::size_t>(rowWidth)) {
            return kCsvItemTooLong;
        }
        if ((flags & kCsvRefuseBlanks) && item.find_first_of(kBlanks) != std::string_view::npos) {
            return kCsvBlankInItem;
        }
        // Empty items are dropped without being counted, so a,,b gives two.
        if (item.empty()) continue;
        // Tested only once a further item turns up, so a line with exactly rowCount items still
        // succeeds.
        if (count >= rowCount) return kCsvTooManyItems;
        if (item.find('"') != std::string_view::npos) return kCsvBadQuoting;
        if (rows != nullptr) rows->emplace_back(item);
        ++count;
    }
}

// Items are appended to what the vector already holds. Unlike in the comma form, an empty pair of
// quotes yields an empty item.
int SplitCommandLine(std::string_view text, std::vector<std::string>* items) {
    if (!platform::IsValidUtf8(text)) return kCommandLineBadQuoting;
    std::size_t pos = 0;
    while (true) {
        SkipBlanks(text, pos);
        if (pos >= text.size()) return kCommandLineDone;
        std::string_view item;
        if (text[pos] == '"') {
            const std::size_t close = text.find('"', pos + 1);
            if (close == std::string_view::npos) return kCommandLineBadQuoting;
            item = text.substr(pos + 1, close - pos - 1);
            pos = close + 1;
        } else {
            const std::size_t blank = std::min(text.find_first_of(kBlanks, pos), text.size());
            item = text.substr(pos, blank - pos);
            pos = blank;
        }
        // Only an unquoted item can still hold a quote here, as in ab"c.
        if (!item.empty() && item.find('"') != std::string_view::npos) {
            return kCommandLineBadQuoting;
        }
        if (items != nullptr) items->emplace_back(item);
    }
}
