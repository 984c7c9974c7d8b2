// The pictures of the thumbnail pane, drawn by the program once and shared:
// the cells' 32 x 32 marks (annotations, a file type without an icon of its
// own, an image that cannot be shown), the icon of a file's type, and the
// faces of the page bar in its four states.
#pragma once

#include <QImage>
#include <QPixmap>
#include <string>

namespace pane_art {

// The font family of the Japanese text the program draws itself: the
// thumbnail captions, the letters of its art, its dialogs' texts.
inline constexpr char kJapaneseFamily[] = "Noto Sans CJK JP";

// The icons by their resource numbers.
inline constexpr int kAnnotationMark = 134;
inline constexpr int kUnknownFileType = 135;
inline constexpr int kBrokenImage = 140;
inline constexpr int kIconSide = 32;

// A mark by its resource number (one of the three above).
const QPixmap& Icon(int id);

// The icon of the file's type as the desktop shows it, 32 x 32; the unknown
// file type's mark when the desktop has none.
QPixmap FileTypeIcon(const std::string& path);

// The page bar's states: nothing pressed, or one of its zones.
enum class PageBarState { Normal, PreviousPressed, NextPressed, ChoosePressed };

// The bar's face in a state, 101 x 20: its buttons' frames and arrows, and
// transparent wherever the button face shows through.
const QImage& PageBarFace(PageBarState state);

}  // namespace pane_art
