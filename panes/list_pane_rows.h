// What the list pane shows and sorts by, as plain functions: the six texts
// of a row, the sort key of a text in its column and the comparison of two
// keys, and a text cut with "..." to the width of its column.
#pragma once

#include <QString>
#include <array>
#include <string>

#include "store/records.h"

class QFontMetrics;

namespace list_pane_rows {

inline constexpr int kColumnCount = 6;
inline constexpr int kTitleColumn = 0;
inline constexpr int kPageTitleColumn = 1;
inline constexpr int kPageCountColumn = 2;
inline constexpr int kModifiedDateColumn = 4;
inline constexpr int kAccessedDateColumn = 5;

using RowTexts = std::array<std::string, kColumnCount>;

// A date yyyymmdd as "yyyy/mm/dd".
std::string DateText(std::int32_t date);

// A title with "." and the extension when extensions are shown.
std::string ShownName(const std::string& title, const std::string& extension, bool showExtension);

// The texts of a stack's row (with the page it shows) or, without a stack,
// of a single item's.
RowTexts MakeRowTexts(const StackInfo* stack, const ItemInfo& item, bool showExtension);

// The key a row sorts by in `column`: dates with their parts padded to
// 4, 2 and 2 digits, the page count padded to 6 digits ("000000" for none),
// titles as they are.
std::string SortKey(int column, const std::string& text);

// Below, equal to or above zero as `first` sorts before, with or after
// `second`: compared byte for byte with the ASCII letters capital, then,
// when equal so, as they are.
int CompareKeys(const std::string& first, const std::string& second);

// The text when it fits into `width` pixels less 4; else as many of its
// whole characters as fit with "..." after them (at least one).
QString CutToWidth(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace list_pane_rows
