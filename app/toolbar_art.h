// The pictures of the shell's bars and the program icon, drawn by the
// program itself: a glyph on a framed square, in three looks (normal,
// disabled, hot) on the magenta transparency key, the key made transparent,
// as the bars' image lists had them. An icon paints each look the first time
// it is shown, so that a start paints only what its first screen shows.
#pragma once

#include <QIcon>
#include <QString>
#include <vector>

// One icon per glyph, `imageSize` pixels square: normal, disabled and active
// modes (a selected icon looks normal).
std::vector<QIcon> ToolBarIcons(const std::vector<QString>& glyphs, int imageSize);

// The program's icon.
QIcon ProgramIcon();
