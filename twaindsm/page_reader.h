// One page being read from a started SANE scan, as rows of the protocol's
// pixel types: black and white 1 bit a pixel (1 = black), grey 8 bits
// (0 = black), colour 24 bits in R, G, B order. 16-bit samples keep their
// high byte; the three frames of a three-pass scan are merged. Rows are kept
// as read until they are taken (a page of known length has its room from the
// start; an unknown length simply grows); once every row read is taken, the
// room is used again for the rows that follow.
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
    // The page of a scan just started, its rows kept in `room` (the room of
    // an earlier page, so that its memory is used again); none when its
    // parameters cannot be read or its format is none this manager delivers.
    static std::optional<PageReader> Begin(SaneDevice& device, std::vector<std::uint8_t> room = {});

    const PageFormat& format() const { return format_; }

    // Reads until `rows` rows past those taken are there or the page ends.
    // Good while rows remain to be read, Eof once the page is complete,
    // Cancelled or Failed when the scan broke off.
    ScanStatus Fill(std::size_t rows);
    // Copies up to `rows` of the rows not yet taken to `out`; how many.
    std::size_t Take(std::uint8_t* out, std::size_t rows);
    std::size_t RowsRead() const { return dropped_ + rows_.size() / format_.rowBytes; }
    std::size_t RowsTaken() const { return taken_; }
    bool Complete() const { return complete_; }
    // The rows of a page none of which was taken: the whole page once it is
    // complete.
    const std::vector<std::uint8_t>& rows() const { return rows_; }
    // The room of the rows, emptied, for the next page.
    std::vector<std::uint8_t> ReleaseRows();

private:
    PageReader(SaneDevice& device, const ScanParameters& parameters, const PageFormat& format,
               std::vector<std::uint8_t> room);
    // Reads one chunk of the current frame; Eof at the frame's end.
    ScanStatus ReadChunk();
    // A whole SANE line: to its frame's plane, or as a row.
    void TakeLine(const std::uint8_t* line);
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
    std::size_t dropped_ = 0;  // rows taken and let go from the front of rows_
    bool complete_ = false;
};

}  // namespace twaindsm
