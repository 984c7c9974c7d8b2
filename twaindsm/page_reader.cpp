/*
 * Reads one page from a started scan and turns SANE lines into unpadded rows. Fill pulls chunks
 * until enough rows wait; ReadChunk cuts them into lines, and TakeLine sends each to rows_ or, in
 * a three-pass scan, to a colour plane that MergePlanes later interleaves. Take then copies out
 * rows that Fill has already brought in. taken_ and dropped_ both count rows from the top of the
 * page, so RowsRead() stays right after rows_ has been emptied.
 */
#include "twaindsm/page_reader.h"

#include <algorithm>
#include <cstring>

namespace twaindsm {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
// The most room taken for a page before its rows come.
constexpr std::size_t kMostReserved = 256 * 1024 * 1024;

bool IsPlane(ScanParameters::Format format) {
    return format == ScanParameters::Format::Red || format == ScanParameters::Format::Green ||
           format == ScanParameters::Format::Blue;
}

// Call it only for a format that IsPlane accepts, since whatever is not red or green gives 2.
int PlaneIndex(ScanParameters::Format format) {
    return format == ScanParameters::Format::Red     ? 0
           : format == ScanParameters::Format::Green ? 1
                                                     : 2;
}

std::optional<PageFormat> FormatOf(const ScanParameters& p) {
    // -1 lines is let through as "length unknown"; anything lower is refused. A positive width
    // also keeps rowBytes above zero, which RowsRead() divides by.
    if (p.pixelsPerLine <= 0 || p.bytesPerLine <= 0 || p.lines < -1) return std::nullopt;
    PageFormat format;
    format.width = p.pixelsPerLine;
    format.lines = p.lines;
    const bool colour = p.format != ScanParameters::Format::Gray;
    if (p.depth == 1 && !colour) {
        format.bitsPerPixel = 1;
        format.pixelType = TWPT_BW;
    } else if (p.depth == 8 || p.depth == 16) {
        format.bitsPerPixel = colour ? 24 : 8;
        format.pixelType = colour ? TWPT_RGB : TWPT_GRAY;
    } else {
        return std::nullopt;
    }
    // Rounded up to whole bytes: 10 pixels take 2 bytes at 1 bit and 30 bytes at 24 bits.
    format.rowBytes = (static_cast<std::size_t>(format.width) * format.bitsPerPixel + 7) / 8;
    // A SANE line must hold the samples it names.
    const std::size_t samples = format.rowBytes * (p.depth == 16 ? 2 : 1);
    // A plane carries one of the three samples of each pixel: width 10 at depth 16 needs 60 bytes
    // as RGB but 20 per plane.
    const std::size_t lineBytes = IsPlane(p.format) ? samples / 3 : samples;
    // Longer lines are fine, their padding is left out of the rows. Shorter ones are refused
    // because AppendLine and MergePlanes would read past their end.
    if (static_cast<std::size_t>(p.bytesPerLine) < lineBytes) return std::nullopt;
    return format;
}

}  // namespace

// The device must have been started, as the format is taken from its parameters. The room is
// passed by value, so a caller that moved it in does not get it back when this returns none.
std::optional<PageReader> PageReader::Begin(SaneDevice& device, std::vector<std::uint8_t> room) {
    const std::optional<ScanParameters> parameters = device.Parameters();
    if (!parameters) return std::nullopt;
    const std::optional<PageFormat> format = FormatOf(*parameters);
    if (!format) return std::nullopt;
    return PageReader(device, *parameters, *format, std::move(room));
}

PageReader::PageReader(SaneDevice& device, const ScanParameters& parameters,
                       const PageFormat& format, std::vector<std::uint8_t> room)
    : device_(&device), parameters_(parameters), format_(format), rows_(std::move(room)) {
    // Clearing keeps the capacity, which is what makes the earlier page's room worth passing on.
    rows_.clear();
    // The whole page's room at once: growing it row by row would move every
    // row read so far again and again.
    if (format_.lines > 0) {
        rows_.reserve(
            std::min(static_cast<std::size_t>(format_.lines) * format_.rowBytes, kMostReserved));
    }
}

// A three-pass page ignores the row count and is read to its end, because no row exists before all
// planes are merged. When the scan breaks off, complete_ stays false and the rows read so far are
// kept.
ScanStatus PageReader::Fill(std::size_t rows) {
    const bool planes = IsPlane(parameters_.format);
    while (!complete_ && (planes || RowsRead() - taken_ < rows)) {
        const ScanStatus status = ReadChunk();
        if (status == ScanStatus::Good) {
            // With a known length the page is complete at its last row, without waiting for Eof.
            if (!planes && format_.lines >= 0 &&
                RowsRead() >= static_cast<std::size_t>(format_.lines)) {
                DrainEnd();
                complete_ = true;
            }
            continue;
        }
        if (status != ScanStatus::Eof) return status;
        // Eof here ends only one colour frame; the next has to be started before reading goes on.
        if (planes && !parameters_.lastFrame) {
            const ScanStatus next = StartNextFrame();
            if (next != ScanStatus::Good) return next;
            continue;
        }
        if (planes) MergePlanes();
        complete_ = true;
    }
    return complete_ ? ScanStatus::Eof : ScanStatus::Good;
}

void PageReader::DrainEnd() {
    std::uint8_t rest[256];
    std::size_t read = 0;
    // The page already has its rows, so the bytes are thrown away and a bad status merely ends the
    // loop. The test for read > 0 stops it if Good comes with no data.
    while (device_->Read(rest, sizeof rest, read) == ScanStatus::Good && read > 0) {
    }
}

// Chunks need not end on a line boundary. With 100-byte lines, a chunk of 250 bytes gives two
// lines directly and leaves 50 bytes in line_, which the first 50 of the next chunk complete.
ScanStatus PageReader::ReadChunk() {
    std::uint8_t chunk[kChunkBytes];
    std::size_t read = 0;
    const ScanStatus status = device_->Read(chunk, sizeof chunk, read);
    if (status != ScanStatus::Good) return status;
    const auto lineBytes = static_cast<std::size_t>(parameters_.bytesPerLine);
    for (std::size_t i = 0; i < read;) {
        // Whole lines go straight from the chunk; a line split between
        // chunks is put together first.
        if (line_.empty() && read - i >= lineBytes) {
            TakeLine(chunk + i);
            i += lineBytes;
            continue;
        }
        const std::size_t part = std::min(read - i, lineBytes - line_.size());
        line_.insert(line_.end(), chunk + i, chunk + i + part);
        i += part;
        if (line_.size() == lineBytes) {
            TakeLine(line_.data());
            line_.clear();
        }
    }
    return ScanStatus::Good;
}

void PageReader::TakeLine(const std::uint8_t* line) {
    if (IsPlane(parameters_.format)) {
        std::vector<std::uint8_t>& plane = planes_[PlaneIndex(parameters_.format)];
        // The plane keeps the padding of each line, so MergePlanes steps through it by
        // bytesPerLine.
        plane.insert(plane.end(), line, line + parameters_.bytesPerLine);
    } else {
        AppendLine(line);
    }
}

void PageReader::AppendLine(const std::uint8_t* line) {
    if (parameters_.depth != 16) {
        // Copies rowBytes, not bytesPerLine, which drops the padding and keeps rows_ a whole
        // number of rows.
        rows_.insert(rows_.end(), line, line + format_.rowBytes);
        return;
    }
    // 16-bit samples in host order (little-endian here): the high byte.
    for (std::size_t i = 0; i < format_.rowBytes; ++i)
        rows_.push_back(line[2 * i + 1]);
}

ScanStatus PageReader::StartNextFrame() {
    const ScanStatus started = device_->Start();
    if (started != ScanStatus::Good) return started;
    const std::optional<ScanParameters> next = device_->Parameters();
    // MergePlanes uses one line size, width and depth for all three planes, so a frame that
    // differs cannot be merged.
    if (!next || !IsPlane(next->format) || next->bytesPerLine != parameters_.bytesPerLine ||
        next->pixelsPerLine != parameters_.pixelsPerLine || next->depth != parameters_.depth) {
        return ScanStatus::Failed;
    }
    // From here TakeLine fills the plane of the new frame's colour, and Fill sees whether it is
    // the last.
    parameters_ = *next;
    return ScanStatus::Good;
}

void PageReader::MergePlanes() {
    const auto lineBytes = static_cast<std::size_t>(parameters_.bytesPerLine);
    // The shortest plane decides: planes of 100, 100 and 98 lines give 98 rows.
    const std::size_t lines =
        std::min({planes_[0].size(), planes_[1].size(), planes_[2].size()}) / lineBytes;
    const std::size_t sampleBytes = parameters_.depth == 16 ? 2 : 1;
    std::vector<std::uint8_t> line(format_.rowBytes * sampleBytes);
    for (std::size_t y = 0; y < lines; ++y) {
        for (std::size_t plane = 0; plane < 3; ++plane) {
            const std::uint8_t* source = planes_[plane].data() + y * lineBytes;
            for (std::size_t x = 0; x < static_cast<std::size_t>(format_.width); ++x) {
                // At depth 16, the green sample (plane 1) of pixel 2 goes to byte (2 * 3 + 1) * 2
                // = 14. AppendLine then reduces the merged line to 8 bits a sample.
                std::memcpy(&line[(x * 3 + plane) * sampleBytes], source + x * sampleBytes,
                            sampleBytes);
            }
        }
        AppendLine(line.data());
    }
    for (std::vector<std::uint8_t>& plane : planes_)
        plane.clear();
}

// Call it last: the rows are gone while taken_ stays as it was, so the counts that Fill and Take
// compare may no longer agree.
std::vector<std::uint8_t> PageReader::ReleaseRows() {
    rows_.clear();
    return std::move(rows_);
}

std::size_t PageReader::Take(std::uint8_t* out, std::size_t rows) {
    const std::size_t count = std::min(rows, RowsRead() - taken_);
    // rows_ starts at page row dropped_: with 100 dropped and 120 taken, copying begins 20 rows
    // in.
    std::memcpy(out, rows_.data() + (taken_ - dropped_) * format_.rowBytes,
                count * format_.rowBytes);
    taken_ += count;
    // Room is reclaimed only when no row is waiting, so nothing has to be moved down; after a
    // partial take the rows stay in place.
    if (taken_ == RowsRead()) {
        dropped_ = taken_;
        rows_.clear();
    }
    return count;
}

}  // namespace twaindsm
