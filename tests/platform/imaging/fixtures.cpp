/*
 * Supplies the imaging tests with inputs and comparisons. Pages are painted in full colour and
 * then reduced to the wanted depth, BMP files are serialised from their fields without any check
 * of consistency, and outside programs run as child processes. Pixels are compared as decoded
 * colours, so images of different storage formats can be matched.
 */
#include "tests/platform/imaging/fixtures.h"

#include <QPainter>
#include <QProcess>
#include <QStringList>
#include <cstdlib>

#include "platform/imaging/byte_order.h"
#include "platform/imaging/depth_conversion.h"

namespace imaging_testing {

imaging::Image PaintedPage(int bits, int width, int height) {
    QImage rgb(width, height, QImage::Format_RGB32);
    rgb.fill(Qt::white);
    QPainter painter(&rgb);
    painter.fillRect(2, 2, width / 3, height / 2, QColor(200, 30, 40));
    painter.fillRect(width / 2, 3, width / 3, height / 3, QColor(20, 120, 220));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(0, height - 1, width - 1, 0);
    painter.drawLine(3, height - 4, width - 3, height - 4);
    // Red is x * 6, which must stay within QColor's 0 to 255. At the default width of 37 the last
    // strip starts at x = 35 and gives 210; a width above 45 would exceed the range.
    for (int x = 0; x < width; x += 5)
        painter.fillRect(x, height / 2 + 2, 2, 3, QColor(x * 6, 180, 40));
    painter.end();
    imaging::Image image{rgb, 24, 300, 300};
    if (bits == 24) return image;
    // Both reductions are dereferenced unchecked, so `bits` must be a depth they accept.
    if (bits == 8) return *imaging::ToGrey(image);
    return *imaging::ReduceColours(image, bits);
}

Bytes BmpFields::ToFile() const {
    Bytes dib;
    imaging::AppendLe32(dib, headerSize);
    // The 12-byte header has 16-bit dimensions and ends after the bit count, so compression,
    // resolution and colours used are not written for it.
    if (headerSize == 12) {
        imaging::AppendLe16(dib, static_cast<std::uint32_t>(width));
        imaging::AppendLe16(dib, static_cast<std::uint32_t>(height));
        imaging::AppendLe16(dib, planes);
        imaging::AppendLe16(dib, bitCount);
    } else {
        imaging::AppendLe32(dib, static_cast<std::uint32_t>(width));
        imaging::AppendLe32(dib, static_cast<std::uint32_t>(height));
        imaging::AppendLe16(dib, planes);
        imaging::AppendLe16(dib, bitCount);
        imaging::AppendLe32(dib, compression);
        imaging::AppendLe32(dib, static_cast<std::uint32_t>(rows.size()));
        imaging::AppendLe32(dib, static_cast<std::uint32_t>(xPelsPerMetre));
        imaging::AppendLe32(dib, static_cast<std::uint32_t>(yPelsPerMetre));
        imaging::AppendLe32(dib, colorsUsed);
        imaging::AppendLe32(dib, 0);
        // Changes nothing at 40, where the fields already fill the header; a larger headerSize is
        // padded with zeros.
        dib.resize(headerSize, 0);
    }
    dib.insert(dib.end(), masks.begin(), masks.end());
    for (std::uint32_t c : palette) {
        dib.push_back(static_cast<std::uint8_t>(c));
        dib.push_back(static_cast<std::uint8_t>(c >> 8));
        dib.push_back(static_cast<std::uint8_t>(c >> 16));
        if (headerSize != 12) dib.push_back(0);
    }
    Bytes file{'B', 'M'};
    // 14 is the size of the file header written here. With a 40-byte header, 4 palette entries and
    // 8 bytes of rows, the pixels start at 70 and the file size is 78.
    imaging::AppendLe32(file, static_cast<std::uint32_t>(14 + dib.size() + rows.size()));
    imaging::AppendLe32(file, 0);
    imaging::AppendLe32(file,
                        static_cast<std::uint32_t>(bitsOffset >= 0 ? bitsOffset : 14 + dib.size()));
    file.insert(file.end(), dib.begin(), dib.end());
    file.insert(file.end(), rows.begin(), rows.end());
    return file;
}

Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

std::string ToString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& a : arguments)
        list << QString::fromStdString(a);
    QProcess process;
    process.start(QString::fromStdString(program), list);
    // This also fails when the program cannot be started, so a missing tool gives the same result
    // as a timeout: not ok, with no output.
    if (!process.waitForFinished(30000)) return {};
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            process.readAllStandardOutput().toStdString()};
}

QRgb PixelOf(const imaging::Image& image, int x, int y) {
    // Sets alpha to opaque, so expected colours can be written as 0xFFRRGGBB whatever the image's
    // format.
    return image.pixels.pixel(x, y) | 0xFF000000u;
}

bool SamePixels(const QImage& a, const QImage& b, int tolerance) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // A difference equal to the tolerance still passes. Alpha is not compared.
            if (std::abs(qRed(p) - qRed(q)) > tolerance ||
                std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                return false;
        }
    return true;
}

}  // namespace imaging_testing
