// One page being read from a started SANE scan, as rows of the protocol's
// pixel types: black and white 1 bit a pixel (1 = black), grey 8 bits
// (0 = black), colour 24 bits in R, G, B order. 16-bit samples keep their
// high byte; the three frames of a three-pass scan are merged. Rows are kept
// as read until the page is done, so an unknown length simply grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "twaindsm/sane_device.h"
#include "twainport/twain_protocol.h"

namespace twaindsm {

struct PageFormat {
    int width = 0;
    int lines = -1;  // -1: not known before the end
    int bitsPerPixel = 8;
    TW_INT16 pixelType = TWPT_GRAY;
    std::size_t rowBytes = 0;  // bytes of one row, no padding
};

class PageReader {
public:
    // The page of a scan just started; none when its parameters cannot be
    // read or its format is none this manager delivers.
    static std::optional<PageReader> Begin(SaneDevice& device);

    const PageFormat& format() const { return format_; }

    // Reads until `rows` rows past those taken are there or the page ends.
    // Good while rows remain to be read, Eof once the page is complete,
    // Cancelled or Failed when the scan broke off.
    ScanStatus Fill(std::size_t rows);
    // Copies up to `rows` of the rows not yet taken to `out`; how many.
    std::size_t Take(std::uint8_t* out, std::size_t rows);
    std::size_t RowsRead() const { return rows_.size() / format_.rowBytes; }
    std::size_t RowsTaken() const { return taken_; }
    bool Complete() const { return complete_; }
    const std::vector<std::uint8_t>& rows() const { return rows_; }

private:
    PageReader(SaneDevice& device, const ScanParameters& parameters, const PageFormat& format)
        : device_(&device), parameters_(parameters), format_(format) {}
    // Reads one chunk of the current frame; Eof at the frame's end.
    ScanStatus ReadChunk();
    void AppendLine(const std::uint8_t* line);
    // Reads what is left of a page whose rows are all there, up to SANE's end.
    void DrainEnd();
    // Three-pass: starts the next frame, and merges the three at the end.
    ScanStatus StartNextFrame();
    void MergePlanes();

    SaneDevice* device_;
    ScanParameters parameters_;
    PageFormat format_;
    std::vector<std::uint8_t> line_;  // the part of a SANE line read so far
    std::vector<std::uint8_t> rows_;
    std::vector<std::uint8_t> planes_[3];  // three-pass: the red, green and blue frames
    std::size_t taken_ = 0;
    bool complete_ = false;
};

}  // namespace twaindsm
