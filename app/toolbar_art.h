// The pictures of the shell's bars and the program icon, drawn by the
// program itself. A bar's pictures come as three strips of button images
// (normal, disabled, hot) on the magenta transparency key, and become icons
// the way the bars' image lists did: image i of each strip, magenta made
// transparent.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <vector>

struct ToolBarStrips {
    QImage normal;
    QImage disabled;
    QImage hot;
};

// One button image per glyph, `imageSize` pixels square, side by side.
ToolBarStrips PaintToolBarStrips(const std::vector<QString>& glyphs, int imageSize);

// The first `count` images of the strips as icons (normal, disabled and
// active modes), magenta (RGB 255, 0, 255) transparent.
std::vector<QIcon> ToolBarIcons(const ToolBarStrips& strips, int imageSize, int count);

// The program's icon.
QIcon ProgramIcon();
