// A Windows bitmap file held in memory and painted unscaled: the splash
// window loads "Splash.bmp" with it, sizes itself by the bitmap and paints it
// on every repaint.
#pragma once

#include <QImage>
#include <string>
#include <string_view>

class QPainter;

class DibImage {
public:
    // 0 when the file was read whole and taken over; -1 when it cannot be
    // opened; -2 when it cannot be read or holds no readable bitmap (nothing
    // is loaded then).
    int LoadFile(const std::string& path);

    // Takes over a bitmap file image from memory, replacing what was loaded;
    // false, with nothing loaded, when the bytes are no readable bitmap file.
    bool SetFileImage(std::string_view bytes);

    // Draws the bitmap's upper-left part, at most `width` by `height` pixels,
    // unscaled at (x, y); the number of rows drawn, 0 when nothing is loaded.
    int Paint(QPainter& painter, int x, int y, int width, int height) const;

    // The bitmap's size; 0 when nothing is loaded.
    int GetWidth() const { return image_.width(); }
    int GetHeight() const { return image_.height(); }

private:
    QImage image_;
};
