// Feeds any bytes to the spool converter and checks what it hands its sink:
// a page's rows never run past the page's height or its row width, every
// ended page is complete, and a success counts the pages ended.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "import/spool_converter.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

using fuzzing::Require;

// Assembles four bytes, lowest first: 2C 01 00 00 gives 300. The caller makes sure that at + 3 is
// inside the span. The top byte is cast first because a shift by 24 could reach the sign bit of an
// int.
std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

class MemorySource : public SpoolSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t Read(std::uint8_t* buffer, std::size_t size) override {
        const std::size_t n = size < size_ - at_ ? size : size_ - at_;
        // Empty input may come with a null pointer, which memcpy must not get even for zero bytes.
        if (n > 0) std::memcpy(buffer, data_ + at_, n);
        at_ += n;
        return n;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class CheckingSink : public SpoolPageSink {
public:
    bool BeginPage(int page, std::span<const std::uint8_t> header) override {
        // The size check precedes the reads at fixed offsets below. A page left open may be begun
        // again, but only under the same number.
        Require(header.size() == kSpoolTiffHeaderSize && page == pagesEnded_ + 1);
        height_ = Le32(header, 42);                     // ImageLength
        const std::uint32_t bytes = Le32(header, 126);  // StripByteCounts
        // The height is tested first, as it divides next: 21600 bytes over 100 rows give rows of
        // 216.
        Require(height_ > 0 && bytes % height_ == 0);
        rowBytes_ = bytes / height_;
        Require(rowBytes_ > 0 && rowBytes_ <= kSpoolRowBufferSize);
        rows_ = 0;
        open_ = true;
        return true;
    }
    bool WriteRows(std::span<const std::uint8_t> row, std::uint64_t times) override {
        // One call stands for `times` equal rows: at row 90 of 100, 10 pass and 11 fail.
        Require(open_ && row.size() == rowBytes_ && times > 0 && rows_ + times <= height_);
        rows_ += times;
        return true;
    }
    bool EndPage() override {
        Require(open_ && rows_ == height_);
        open_ = false;
        ++pagesEnded_;
        return true;
    }
    int pagesEnded_ = 0;

private:
    std::uint64_t height_ = 0;
    std::uint64_t rowBytes_ = 0;
    std::uint64_t rows_ = 0;
    bool open_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemorySource source(data, size);
    CheckingSink sink;
    std::string diagnostic;
    const int result = ConvertSpool(source, sink, "fuzz", diagnostic);
    // A result of zero or less is accepted however many pages ended before it.
    Require(result <= 0 || result == sink.pagesEnded_);
    return 0;
}
