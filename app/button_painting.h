// The picture of one button: a glyph on a framed square in one of three
// looks, on the magenta transparency key, the key made transparent, as the
// bars' image lists had them. Used where the button's pictures are made when
// the program is built, and for a letter not made then.
#pragma once

#include <QPixmap>
#include <QString>

enum class ButtonLook { Normal = 0, Disabled = 1, Hot = 2 };

inline constexpr int kButtonLookCount = 3;

QPixmap PaintButton(const QString& glyph, int imageSize, ButtonLook look);
