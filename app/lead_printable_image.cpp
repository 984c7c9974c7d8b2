/*
 * Lets the print routine draw an imaging control's picture. DrawInto first copies the pixels in
 * bands and falls back on the control's Render when there is no image, the target is empty or the
 * painter is inactive. The control is only pointed to, so it must outlive this object.
 */
#include "app/lead_printable_image.h"

#include <QPainter>
#include <algorithm>

#include "app/lead.h"

namespace {

constexpr int kBandRows = 128;

// Copies the image into `target` band by band: the band ending at source row
// min(height, k x 128) ends at that row's share of the target height.
bool DrawInBands(QPainter& painter, const QImage& image, const QRect& target) {
    if (image.isNull() || target.isEmpty() || !painter.isActive()) return false;
    const int height = image.height();
    int sourceTop = 0;
    int targetTop = 0;
    while (sourceTop < height) {
        const int sourceEnd = std::min(height, sourceTop + kBandRows);
        // Ends are computed from the image's top, so rounding leaves no gaps: 300 rows onto 150
        // end at 64, 128 and 150. The product is widened because rows times printer pixels can
        // exceed an int.
        const int targetEnd = std::min(
            target.height(),
            static_cast<int>(static_cast<long long>(sourceEnd) * target.height() / height));
        painter.drawImage(
            QRect(target.left(), target.top() + targetTop, target.width(), targetEnd - targetTop),
            image, QRect(0, sourceTop, image.width(), sourceEnd - sourceTop));
        sourceTop = sourceEnd;
        targetTop = targetEnd;
    }
    return true;
}

}  // namespace

LeadPrintableImage::LeadPrintableImage(const CLead& lead)
    : control_(lead ? lead.operator->() : nullptr) {}

QSize LeadPrintableImage::PixelSize() const {
    if (control_ == nullptr) return {};
    return {static_cast<int>(control_->GetBitmapWidth()),
            static_cast<int>(control_->GetBitmapHeight())};
}

bool LeadPrintableImage::DrawInto(QPainter& painter, const QRect& target) const {
    if (control_ == nullptr) return false;
    if (DrawInBands(painter, control_->image().pixels, target)) return true;
    return control_->Render(painter, target.left(), target.top(), target.width(),
                            target.height()) == imaging::kStatusOk;
}
