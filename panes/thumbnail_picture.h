// ThumbnailPicture: what a thumbnail cell shows in its picture area, made once
// per binding and kept ready to draw: an 8-bit image with its marks (the
// annotation mark in the upper right corner, the icon of the page file's
// type in the lower right corner), or an icon alone. Owned by its cell.
#pragma once

#include <QPixmap>
#include <cstdint>
#include <span>
#include <string>

class QPainter;

namespace imaging {
struct Image;
}

class ThumbnailPicture {
public:
    // The picture of an image, reduced to 8 bits; `annotated` adds the
    // annotation mark, a non-empty `typeOfFile` the icon of that file's type.
    // False, with nothing loaded, when the image cannot be made.
    bool LoadImage(const imaging::Image& image, bool annotated, const std::string& typeOfFile);
    // The same from a stored thumbnail's encoded bytes; false (nothing
    // loaded) when they hold no readable image.
    bool LoadThumbnail(std::span<const std::uint8_t> bytes, bool annotated,
                       const std::string& typeOfFile);
    // An icon alone: one of the program's marks, or the icon of a file's type.
    void LoadIcon(int iconId);
    void LoadAssociatedIcon(const std::string& path);

    // Draws the picture with its upper left corner at (x, y); an image's
    // marks go to the corners of its `width` x `height`.
    void Draw(QPainter& painter, int x, int y, int width, int height) const;

    // 0 when nothing is loaded; 32 for an icon.
    int GetWidth() const;
    int GetHeight() const;
    bool IsLoaded() const { return loaded_; }
    void Clear();

private:
    QPixmap image_;
    QPixmap icon_;
    QPixmap annotationMark_;
    QPixmap fileTypeIcon_;
    bool loaded_ = false;
};
