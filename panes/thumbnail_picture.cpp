/*
 * Makes pixmaps at load time so that Draw has only to copy them to the painter. Each loader calls
 * Clear first and sets loaded_ last, so a load that fails leaves the picture empty instead of
 * showing the former one. A non-null icon_ selects the icon form, and Draw, GetWidth and GetHeight
 * test it before they use image_.
 */
#include "panes/thumbnail_picture.h"

#include <QPainter>

#include "panes/pane_art.h"
#include "platform/imaging/depth_conversion.h"
#include "platform/imaging/imaging_control.h"

namespace {

// Measured to a mark's left or top edge, so it includes the mark: at width 100 a 32-pixel icon
// starts at 64 and ends at 96, 4 pixels short of the edge.
constexpr int kMarkInset = 36;  // from the right and the bottom edge
constexpr int kMarkTop = 4;

}  // namespace

bool ThumbnailPicture::LoadImage(const imaging::Image& image, bool annotated,
                                 const std::string& typeOfFile) {
    Clear();
    const std::optional<imaging::Image> reduced = imaging::ReduceColours(image, 8);
    if (!reduced || reduced->isNull()) return false;
    image_ = QPixmap::fromImage(reduced->pixels);
    if (annotated) annotationMark_ = pane_art::Icon(pane_art::kAnnotationMark);
    if (!typeOfFile.empty()) fileTypeIcon_ = pane_art::FileTypeIcon(typeOfFile);
    loaded_ = true;
    return true;
}

bool ThumbnailPicture::LoadThumbnail(std::span<const std::uint8_t> bytes, bool annotated,
                                     const std::string& typeOfFile) {
    Clear();
    imaging::ImagingControl decoder;
    // Clear has already run, so undecodable bytes leave nothing loaded.
    if (decoder.LoadMemory(bytes, 0, 1, 1) != imaging::kStatusOk) return false;
    return LoadImage(decoder.image(), annotated, typeOfFile);
}

void ThumbnailPicture::LoadIcon(int iconId) {
    Clear();
    icon_ = pane_art::Icon(iconId);
    loaded_ = true;
}

void ThumbnailPicture::LoadAssociatedIcon(const std::string& path) {
    Clear();
    icon_ = pane_art::FileTypeIcon(path);
    loaded_ = true;
}

void ThumbnailPicture::Draw(QPainter& painter, int x, int y, int width, int height) const {
    if (!loaded_) return;
    if (!icon_.isNull()) {
        painter.drawPixmap(x, y, icon_);
        return;
    }
    // Cuts and does not scale: a 60-pixel-wide image drawn with width 40 shows its left 40
    // columns.
    painter.drawPixmap(x, y, image_, 0, 0, width, height);
    if (!annotationMark_.isNull()) {
        painter.drawPixmap(x + width - kMarkInset, y + kMarkTop, annotationMark_);
    }
    if (!fileTypeIcon_.isNull()) {
        painter.drawPixmap(x + width - kMarkInset, y + height - kMarkInset, fileTypeIcon_);
    }
}

int ThumbnailPicture::GetWidth() const {
    if (!loaded_) return 0;
    return icon_.isNull() ? image_.width() : pane_art::kIconSide;
}

int ThumbnailPicture::GetHeight() const {
    if (!loaded_) return 0;
    return icon_.isNull() ? image_.height() : pane_art::kIconSide;
}

void ThumbnailPicture::Clear() {
    image_ = QPixmap();
    icon_ = QPixmap();
    annotationMark_ = QPixmap();
    fileTypeIcon_ = QPixmap();
    loaded_ = false;
}
