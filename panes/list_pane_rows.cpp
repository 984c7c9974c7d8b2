/*
 * Builds the texts of a list row from a document's fields, and derives sort keys from those same
 * texts. SortKey pads counts and dates with zeros so that comparing text gives the order of the
 * numbers, and CompareKeys then ranks two such keys. CutToWidth shortens a text for drawing. The
 * functions keep no state between calls.
 */
#include "panes/list_pane_rows.h"

#include <QFontMetrics>
#include <cstdio>

#include "store/text_helpers.h"

namespace list_pane_rows {

namespace {

constexpr int kTextMargin = 4;
constexpr std::size_t kPageCountDigits = 6;

// The last `digits` characters of the text padded with "0" on the left.
std::string Padded(const std::string& text, std::size_t digits) {
    // With six digits "12" becomes "000012"; a longer text keeps only its end.
    const std::string padded =
        std::string(digits > text.size() ? digits - text.size() : 0, '0') + text;
    return padded.substr(padded.size() - digits);
}

std::string DateKey(const std::string& text) {
    const std::size_t first = text.find('/');
    // Without a first slash the second search is skipped, since npos + 1 would wrap to 0 and start
    // again from the front.
    const std::size_t second = first == std::string::npos ? first : text.find('/', first + 1);
    if (second == std::string::npos) return text;
    // "2024/3/5" becomes "2024/03/05", so that March sorts before October.
    return Padded(text.substr(0, first), 4) + "/" +
           Padded(text.substr(first + 1, second - first - 1), 2) + "/" +
           Padded(text.substr(second + 1), 2);
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

}  // namespace

// The date is one number, year first: 20240315 gives 2024, 3 and 15, shown as "2024/03/15". Zero
// gives "0000/00/00".
std::string DateText(std::int32_t date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", date / 10000, date / 100 % 100, date % 100);
    return text;
}

std::string ShownName(const std::string& title, const std::string& extension, bool showExtension) {
    return showExtension ? title + "." + extension : title;
}

// A null stack means a single item, whose second title and page count stay empty. For a stack the
// item's name moves to the second column and the dates are the stack's.
RowTexts MakeRowTexts(const StackInfo* stack, const ItemInfo& item, bool showExtension) {
    if (stack == nullptr) {
        return {ShownName(item.Title, item.ItemExt, showExtension),
                {},
                {},
                DateText(item.OfficialDate),
                DateText(item.LastModifiedDate),
                DateText(item.LastAccessedDate)};
    }
    return {stack->StackTitle,
            ShownName(item.Title, item.ItemExt, showExtension),
            std::to_string(stack->PageCount),
            DateText(stack->OfficialDate),
            DateText(stack->LastModifiedDate),
            DateText(stack->LastAccessedDate)};
}

std::string SortKey(int column, const std::string& text) {
    // An empty count sorts as zero, which puts single items before stacks that have pages.
    if (column == kPageCountColumn) return Padded(text.empty() ? "0" : text, kPageCountDigits);
    if (column > kPageCountColumn) return DateKey(text);
    return text;
}

// Case counts only as a tie-break: "abc" and "ABC" match in upper case, then the exact comparison
// puts "ABC" first. Zero is left for identical texts.
int CompareKeys(const std::string& first, const std::string& second) {
    const int upper = ToUpperDbcs(first).compare(ToUpperDbcs(second));
    return Sign(upper != 0 ? upper : first.compare(second));
}

QString CutToWidth(const QString& text, const QFontMetrics& metrics, int width) {
    const int room = width - kTextMargin;
    if (metrics.horizontalAdvance(text) < room) return text;
    const QString dots = QStringLiteral("...");
    // A character beyond the basic plane is two UTF-16 units: both go
    // together.
    const auto unitsOfCharBefore = [&text](qsizetype end) -> qsizetype {
        return end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate() ? 2
                                                                                             : 1;
    };
    // The first character always stays, both units of it if it is a pair, so even a column too
    // narrow for it shows that character and the dots.
    const qsizetype first = text.size() >= 2 && text[0].isHighSurrogate() ? 2 : 1;
    qsizetype length = text.size();
    while (length > first) {
        length -= unitsOfCharBefore(length);
        if (metrics.horizontalAdvance(text.left(length) + dots) <= room) break;
    }
    return text.left(length) + dots;
}

}  // namespace list_pane_rows
