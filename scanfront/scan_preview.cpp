/*
 * Decodes the packed DIB once, when it is handed over, and paints from the decoded image at
 * whatever size the widget has.
 */
#include "scanfront/scan_preview.h"

#include <QPainter>
#include <cstdint>
#include <span>

#include "platform/global_block.h"
#include "platform/imaging/dib_codec.h"

namespace scanfront {
namespace {

QImage DecodeBlock(void* block) {
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalBlockData(block));
    // Absent data, a header that does not parse and pixels that do not decode all end as a null
    // image, painted as plain white.
    if (bytes == nullptr) return {};
    const std::span<const std::uint8_t> dib(bytes, GlobalBlockSize(block));
    const std::optional<imaging::DibLayout> layout = imaging::ParseDibLayout(dib);
    if (!layout) return {};
    const std::optional<imaging::Image> image = imaging::DecodeDib(dib, *layout);
    return image ? image->pixels : QImage();
}

}  // namespace

CScanPreview::CScanPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("c1011"));
    // Qt does not clear the background under this attribute, so paintEvent has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CScanPreview::ShowImage(void* block) {
    image_ = DecodeBlock(block);
    update();
}

QRect CScanPreview::ImageRect() const {
    if (image_.isNull()) return {};
    // A 200 by 100 image in a 100 by 100 widget becomes 100 by 50, leaving the lower half white.
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    return {QPoint(0, 0), fitted};
}

void CScanPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!image_.isNull()) painter.drawImage(ImageRect(), image_);
}

}  // namespace scanfront
