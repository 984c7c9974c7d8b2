/*
 * Checks the headers of a bitmap file image, has Qt decode it and draws the result clipped but
 * unscaled. LoadFile reads the whole file and passes its bytes to SetFileImage, which checks the
 * headers before the decoder runs. A null image_ stands for nothing loaded.
 */
#include "import/dib_image.h"

#include <QFile>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;

// The caller makes sure that four bytes exist at `offset`. The bytes 36 00 00 00 (hexadecimal)
// give 54; the cast to unsigned char keeps a byte of 80 or more from being sign-extended.
std::uint32_t ReadLe32(std::string_view bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i]))
                 << (8 * i);
    return value;
}

// A file header "BM" with its pixel data inside the file, followed by an
// information header of at least 40 bytes.
bool HasBitmapHeaders(std::string_view bytes) {
    if (bytes.size() < kFileHeaderBytes + kInfoHeaderBytes || !bytes.starts_with("BM")) {
        return false;
    }
    const std::uint32_t pixelOffset = ReadLe32(bytes, 10);
    const std::uint32_t infoHeaderSize = ReadLe32(bytes, kFileHeaderBytes);
    // With a 40-byte information header the pixels may start at 54 (14 + 40) at the earliest, and
    // the file needs at least one byte from there on.
    return infoHeaderSize >= kInfoHeaderBytes && pixelOffset < bytes.size() &&
           kFileHeaderBytes + infoHeaderSize <= pixelOffset;
}

}  // namespace

int DibImage::LoadFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    // A file that cannot be opened leaves the earlier bitmap in place, unlike the failures below.
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        image_ = QImage();
        return -2;
    }
    return SetFileImage(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
               ? 0
               : -2;
}

bool DibImage::SetFileImage(std::string_view bytes) {
    image_ = QImage();
    // The size is passed on as an int, so a larger input is refused before the cast.
    if (!HasBitmapHeaders(bytes) || bytes.size() > std::numeric_limits<int>::max()) return false;
    return image_.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                               static_cast<int>(bytes.size()), "BMP");
}

int DibImage::Paint(QPainter& painter, int x, int y, int width, int height) const {
    if (image_.isNull() || width <= 0 || height <= 0) return 0;
    // A 300 by 200 bitmap painted with width 400 and height 150 shows 300 by 150 pixels, and 150
    // is returned.
    const int rows = std::min(height, image_.height());
    painter.drawImage(QPoint(x, y), image_, QRect(0, 0, std::min(width, image_.width()), rows));
    return rows;
}
