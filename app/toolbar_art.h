// The pictures of the shell's bars and the program icon, drawn by the
// program itself: a glyph on a framed square, in three looks (normal,
// disabled, hot) on the magenta transparency key, the key made transparent,
// as the bars' image lists had them. An icon makes each look the first time
// it is shown, from the pictures made when the program was built.
#pragma once

#include <QIcon>
#include <vector>

#include "app/toolbar_glyphs.h"

// One icon per letter of the bar, its size square: normal, disabled and
// active modes (a selected icon looks normal).
std::vector<QIcon> ToolBarIcons(const ToolBarGlyphs& bar);

// The program's icon.
QIcon ProgramIcon();
