#include "twainport/strip_preview.h"

#include <algorithm>

namespace twainport {

// Scaled: the whole image height fits the window unless the width then
// exceeds the window's, in which case the whole width does. Row-exact: the
// window, limited to the image's size.
void StripPreview::Start(std::int64_t clientWidth, std::int64_t clientHeight,
                         std::int64_t imageWidth, std::int64_t imageHeight, bool rowExact) {
    destination_ = {};
    rowsDrawn_ = 0;
    rowExact_ = rowExact;
    imageHeight_ = imageHeight > 0 ? static_cast<std::uint64_t>(imageHeight) : 0;
    if (clientWidth <= 0 || clientHeight <= 0 || imageWidth <= 0 || imageHeight <= 0) return;
    if (rowExact) {
        destination_ = {0, 0, std::min(clientWidth, imageWidth),
                        std::min(clientHeight, imageHeight)};
        return;
    }
    const std::int64_t fittingWidth = imageWidth * clientHeight / imageHeight;
    if (fittingWidth > clientWidth) {
        destination_ = {0, 0, clientWidth, imageHeight * clientWidth / imageWidth};
    } else {
        destination_ = {0, 0, fittingWidth, clientHeight};
    }
}

std::vector<PreviewBand> StripPreview::Place(std::uint64_t rowsBefore, std::uint64_t rows) {
    if (destination_.width <= 0 || destination_.height <= 0 || rowsBefore >= imageHeight_) {
        return {};
    }
    rows = std::min(rows, imageHeight_ - rowsBefore);
    return rowExact_ ? PlaceRowExact(rowsBefore, rows) : PlaceScaled(rowsBefore, rows);
}

// Each strip covers its share of the destination's rows below the rows drawn
// so far; the fraction a strip leaves is carried to the next (kept exact:
// the rows drawn after n page rows are n × destination height / image
// height, rounded down).
std::vector<PreviewBand> StripPreview::PlaceScaled(std::uint64_t rowsBefore, std::uint64_t rows) {
    const auto height = static_cast<std::uint64_t>(destination_.height);
    const auto drawnAfter = static_cast<std::int64_t>((rowsBefore + rows) * height / imageHeight_);
    const std::int64_t start = rowsDrawn_;
    rowsDrawn_ = std::max(rowsDrawn_, drawnAfter);
    if (rowsDrawn_ == start) return {};
    return {{rowsBefore, rows, {0, start, destination_.width, rowsDrawn_ - start}}};
}

// Each row goes to its row of the page less whole window heights; of a strip
// taller than the window only its last window's worth shows.
std::vector<PreviewBand> StripPreview::PlaceRowExact(std::uint64_t rowsBefore,
                                                     std::uint64_t rows) const {
    const auto height = static_cast<std::uint64_t>(destination_.height);
    if (rows > height) {
        rowsBefore += rows - height;
        rows = height;
    }
    std::vector<PreviewBand> bands;
    while (rows > 0) {
        const std::uint64_t y = rowsBefore % height;
        const std::uint64_t count = std::min(rows, height - y);
        bands.push_back({rowsBefore,
                         count,
                         {0, static_cast<std::int64_t>(y), destination_.width,
                          static_cast<std::int64_t>(count)}});
        rowsBefore += count;
        rows -= count;
    }
    return bands;
}

}  // namespace twainport
