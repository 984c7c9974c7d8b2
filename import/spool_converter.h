// Turns the virtual printer's spool file ("$$KVT Uni") into one uncompressed
// little-endian TIFF page per printed page. The converter reads the spool
// from a source and hands each page's bytes to a sink, so it touches no file
// itself (ConvertUniToTiff binds it to files). Every size, count and value
// taken from the spool is checked before it is used: a spool that lies makes
// the conversion fail, never read or write out of bounds. No Qt, no
// exceptions leave it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where the spool's bytes come from.
class SpoolSource {
public:
    virtual ~SpoolSource() = default;
    // Up to `size` bytes into `buffer`; 0 at the end of the data.
    virtual std::size_t Read(std::uint8_t* buffer, std::size_t size) = 0;
};

// Where the pages go. A page begun and not ended was cut short by a failure.
class SpoolPageSink {
public:
    virtual ~SpoolPageSink() = default;
    // Starts page `page` (from 1) with the first bytes of its TIFF file.
    virtual bool BeginPage(int page, std::span<const std::uint8_t> header) = 0;
    // Appends `row` `times` times to the page.
    virtual bool WriteRows(std::span<const std::uint8_t> row, std::uint64_t times) = 0;
    // The page is complete.
    virtual bool EndPage() = 0;
};

// The most bytes one pixel row may hold.
inline constexpr std::size_t kSpoolRowBufferSize = 384000;

// The most pixels one page may have: the largest page the imaging control
// can load (1 GiB at 4 bytes a pixel).
inline constexpr std::uint64_t kMaxSpoolPagePixels = std::uint64_t{1} << 28;

// The size of a page's TIFF header; its rows follow at this offset.
inline constexpr std::size_t kSpoolTiffHeaderSize = 206;

struct SpoolPageGeometry {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bytesPerRow = 0;
    bool colour = false;  // 24-bit RGB; else 1 bit, a set bit black
    std::uint32_t xDpi = 0;
    std::uint32_t yDpi = 0;
};

// The bytes of a page's TIFF file that come before its rows.
std::vector<std::uint8_t> SpoolTiffHeader(const SpoolPageGeometry& page);

// Converts the spool. The number of pages written (1 or more); otherwise 0
// (the spool is unusable, or a page's header is), -n (an abort in the
// header of page n) or -n - 1 (page n failed in its rows). `diagnostic`
// receives the converter's own explanation of a failure ("EOF1", ...; the
// spool is called `name` there); failures of the sink are the sink's to tell.
int ConvertSpool(SpoolSource& source, SpoolPageSink& sink, std::string_view name,
                 std::string& diagnostic);
