// The line breaking of the centred-text statics: the text is laid out from
// its start one character at a time; a line ends before the character that
// would make it wider than the control, at a line feed (a carriage return
// before it is not drawn) and at the end. A character wider than the control
// gets a line of its own, so the layout always moves on. Only the first 309
// bytes (UTF-8) of the text are laid out, never cutting a character.
#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <vector>

struct CenteredLine {
    QString text;
    int x = 0;  // (control width - line width) / 2, toward zero
    int y = 0;
    int height = 0;
};

inline constexpr int kCenteredTextMaxBytes = 309;

// `measure` gives the width and height of a piece of text.
std::vector<CenteredLine> LayoutCenteredText(const QString& text, int width,
                                             const std::function<QSize(const QString&)>& measure);
