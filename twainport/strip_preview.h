// Where the strips of a page go in the preview window while they arrive:
// scaled so that the whole page fits the window (the default), or row-exact,
// unscaled and starting again at the top once the window's height is used
// up. Plain arithmetic; the Qt form draws the bands it gives.
#pragma once

#include <cstdint>
#include <vector>

namespace twainport {

struct PreviewRect {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    friend bool operator==(const PreviewRect&, const PreviewRect&) = default;
};

// Rows of the page (counted from the top) and the rectangle they are drawn
// into, stretched or shrunk to fill it.
struct PreviewBand {
    std::uint64_t firstRow = 0;
    std::uint64_t rows = 0;
    PreviewRect target;
    friend bool operator==(const PreviewBand&, const PreviewBand&) = default;
};

class StripPreview {
public:
    // Starts a page of the image's size in a window of the client size.
    void Start(std::int64_t clientWidth, std::int64_t clientHeight, std::int64_t imageWidth,
               std::int64_t imageHeight, bool rowExact);
    // The bands of a strip of `rows` rows that follows `rowsBefore` rows of
    // the page; rows beyond the page's height are left out.
    std::vector<PreviewBand> Place(std::uint64_t rowsBefore, std::uint64_t rows);
    // The part of the window the page is drawn into.
    const PreviewRect& destination() const { return destination_; }

private:
    std::vector<PreviewBand> PlaceScaled(std::uint64_t rowsBefore, std::uint64_t rows);
    std::vector<PreviewBand> PlaceRowExact(std::uint64_t rowsBefore, std::uint64_t rows) const;

    PreviewRect destination_;
    std::uint64_t imageHeight_ = 0;
    std::int64_t rowsDrawn_ = 0;
    bool rowExact_ = false;
};

}  // namespace twainport
