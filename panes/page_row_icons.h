// The small icons of a page's row in the page lists (the page selection
// dialog, the list pane, the title and page-order dialogs): which icon a
// page gets from its levels and extension, and the 16 x 16 pictures, drawn
// by the program once and shared; and the text of a page's row.
#pragma once

#include <QPixmap>
#include <QString>

#include "store/records.h"

namespace page_row_icons {

// The icons by their resource numbers.
inline constexpr int kOtherFile = 141;
inline constexpr int kImage = 142;
inline constexpr int kLinkedFile = 143;
inline constexpr int kFullText = 144;
inline constexpr int kConvertedFile = 148;
inline constexpr int kPdf = 152;
inline constexpr int kSpreadsheet = 153;
inline constexpr int kWordProcessor = 154;
inline constexpr int kStack = 146;
inline constexpr int kIconSide = 16;

// The icon of a page: a linked (OLE) or converted file by its extension
// (ASCII case ignored), an image, a page with full text, any other.
int IconId(const ItemInfo& page);

// The picture of an icon (one of the numbers above; kStack: a document of
// several pages).
const QPixmap& Icon(int id);

// The page's title, followed by "." and its extension when
// `showExtensions`.
QString RowText(const ItemInfo& page, bool showExtensions);

}  // namespace page_row_icons
