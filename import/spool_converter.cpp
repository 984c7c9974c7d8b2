#include "import/spool_converter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view kMagic = "$$KVT Uni";
constexpr std::size_t kLeadBytes = 12;  // the magic and three unused bytes
// A record's value is decimal text ended by a zero byte; longer text is no
// value this converter takes.
constexpr std::size_t kMaxValueText = 255;
constexpr int kEnd = -1;

// The spool's bytes one at a time or in runs, through a buffer.
class ByteReader {
public:
    explicit ByteReader(SpoolSource& source) : source_(source) {}

    int Get() {
        if (pos_ == end_ && !Refill()) return kEnd;
        return buffer_[pos_++];
    }

    // Exactly `count` bytes into `out`; false when the data ends first.
    bool Read(std::uint8_t* out, std::size_t count) {
        while (count > 0) {
            if (pos_ == end_ && !Refill()) return false;
            const std::size_t run = std::min(count, end_ - pos_);
            std::memcpy(out, buffer_.data() + pos_, run);
            pos_ += run;
            out += run;
            count -= run;
        }
        return true;
    }

    // Skips to just after the next "_"; false at the end of the data.
    bool SkipToRecord() {
        while (true) {
            if (pos_ == end_ && !Refill()) return false;
            const std::uint8_t* start = buffer_.data() + pos_;
            const void* hit = std::memchr(start, '_', end_ - pos_);
            if (hit) {
                pos_ += static_cast<const std::uint8_t*>(hit) - start + 1;
                return true;
            }
            pos_ = end_;
        }
    }

private:
    bool Refill() {
        pos_ = 0;
        end_ = source_.Read(buffer_.data(), buffer_.size());
        return end_ > 0;
    }

    SpoolSource& source_;
    std::array<std::uint8_t, 1 << 16> buffer_{};
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
};

// One decimal number as the "%d" of the C library reads it (blanks, a sign,
// digits; what follows is left), limited to 32 bits.
std::optional<std::int64_t> ParseNumber(std::string_view& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i++] - '0');
        if (value > INT32_MAX) return std::nullopt;
    }
    if (i == digits) return std::nullopt;
    text.remove_prefix(i);
    return negative ? -value : value;
}

// "%d,%d".
std::optional<std::pair<std::int64_t, std::int64_t>> ParsePair(std::string_view text) {
    const std::optional<std::int64_t> first = ParseNumber(text);
    if (!first || text.empty() || text.front() != ',') return std::nullopt;
    text.remove_prefix(1);
    const std::optional<std::int64_t> second = ParseNumber(text);
    if (!second) return std::nullopt;
    return std::pair{*first, *second};
}

void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

enum TiffType : std::uint16_t { kShort = 3, kLong = 4, kRational = 5 };

void PutEntry(std::vector<std::uint8_t>& out, std::uint16_t tag, TiffType type, std::uint32_t count,
              std::uint32_t value) {
    PutLe16(out, tag);
    PutLe16(out, type);
    PutLe32(out, count);
    PutLe32(out, value);  // a SHORT sits in the low half, as little-endian puts it first
}

// The settings of the page being read; "_MU", "_Rs", "_Ro" and "_Sz" carry
// over to the next page, the colour mode starts anew on each.
struct PageSettings {
    std::int64_t colourMode = 1;
    std::int64_t unitsPerInch = 0;
    std::int64_t xDpi = 0;
    std::int64_t yDpi = 0;
    std::int64_t rotated = 0;
    std::int64_t width = 0;  // in units
    std::int64_t height = 0;
};

// A page's geometry from its settings; nothing when a value is missing, not
// positive, finer than the unit, or makes a page larger than the limits.
std::optional<SpoolPageGeometry> GeometryOf(const PageSettings& s, std::int64_t& unitsPerRow) {
    std::int64_t xDpi = s.xDpi, yDpi = s.yDpi, width = s.width, height = s.height;
    if (s.rotated != 0) {
        std::swap(xDpi, yDpi);
        std::swap(width, height);
    }
    if (s.unitsPerInch <= 0 || xDpi <= 0 || yDpi <= 0 || width <= 0 || height <= 0 ||
        xDpi > s.unitsPerInch || yDpi > s.unitsPerInch)
        return std::nullopt;
    const std::int64_t unitsPerColumn = s.unitsPerInch / xDpi;
    unitsPerRow = s.unitsPerInch / yDpi;
    SpoolPageGeometry page;
    page.colour = s.colourMode != 1;
    const std::int64_t pixels = width / unitsPerColumn;
    const std::int64_t rows = height / unitsPerRow;
    if (pixels < 1 || rows < 1 || static_cast<std::uint64_t>(pixels * rows) > kMaxSpoolPagePixels)
        return std::nullopt;
    const std::int64_t bytesPerRow = page.colour ? pixels * 3 : (pixels + 7) / 8;
    if (bytesPerRow > static_cast<std::int64_t>(kSpoolRowBufferSize)) return std::nullopt;
    page.width = static_cast<std::uint32_t>(pixels);
    page.height = static_cast<std::uint32_t>(rows);
    page.bytesPerRow = static_cast<std::uint32_t>(bytesPerRow);
    page.xDpi = static_cast<std::uint32_t>(xDpi);
    page.yDpi = static_cast<std::uint32_t>(yDpi);
    return page;
}

class Converter {
public:
    Converter(SpoolSource& source, SpoolPageSink& sink, std::string_view name,
              std::string& diagnostic)
        : in_(source), sink_(sink), name_(name), diagnostic_(diagnostic) {}

    int Run() {
        std::array<std::uint8_t, kLeadBytes> lead{};
        if (!in_.Read(lead.data(), lead.size()) ||
            std::memcmp(lead.data(), kMagic.data(), kMagic.size()) != 0)
            return Fail(std::string(name_) + " はKVT Uniのファイルではありません。", 0);
        int page = 1;
        while (true) {
            if (const std::optional<int> failed = ReadHeader(page)) return *failed;
            std::int64_t unitsPerRow = 0;
            const std::optional<SpoolPageGeometry> geometry = GeometryOf(settings_, unitsPerRow);
            if (!geometry) return Fail("Init ERRER", 0);
            page_ = *geometry;
            unitsPerRow_ = unitsPerRow;
            if (!sink_.BeginPage(page, SpoolTiffHeader(page_))) return 0;
            if (row_.empty() && !AllocateRow())
                return Fail("メモリ確保に失敗しました。", -page - 1);
            if (!ReadRaster()) return -page - 1;
            if (!NextPage()) return page;
            ++page;
        }
    }

private:
    int Fail(std::string why, int result) {
        diagnostic_ = std::move(why);
        return result;
    }

    bool AllocateRow() {
        try {
            row_.resize(kSpoolRowBufferSize);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    // The text of a record's value up to its zero byte; nothing at the end
    // of the data or for text too long to be a value.
    std::optional<std::string> ReadValueText() {
        std::string text;
        while (true) {
            const int c = in_.Get();
            if (c == kEnd || text.size() > kMaxValueText) return std::nullopt;
            if (c == 0) return text;
            text.push_back(static_cast<char>(c));
        }
    }

    std::optional<std::int64_t> ReadNumber() {
        const std::optional<std::string> text = ReadValueText();
        if (!text) return std::nullopt;
        std::string_view view = *text;
        return ParseNumber(view);
    }

    bool ReadPair(std::int64_t& first, std::int64_t& second) {
        const std::optional<std::string> text = ReadValueText();
        const auto pair = text ? ParsePair(*text) : std::nullopt;
        if (!pair) return false;
        first = pair->first;
        second = pair->second;
        return true;
    }

    bool ReadInto(std::int64_t& field) {
        const std::optional<std::int64_t> value = ReadNumber();
        if (value) field = *value;
        return value.has_value();
    }

    // Reads the header records of page `page` up to "_DS"; a failure result
    // when the header is unusable.
    std::optional<int> ReadHeader(int page) {
        settings_.colourMode = 1;
        while (true) {
            if (!in_.SkipToRecord()) return Fail("EOF1", 0);
            const int first = in_.Get();
            bool valueOk = true;
            switch (first) {
                case kEnd:
                case 'E':
                case 'W':
                    return Fail("Read ERRER", 0);
                case 'A':
                    return Fail("Read ERRER", -page);
                case 'B': {
                    const int second = in_.Get();
                    if (second != 'P' && second != 'D') return Fail("Read ERRER", 0);
                    break;
                }
                case 'D':
                    if (in_.Get() == 'S') return std::nullopt;
                    break;
                case 'C':
                    if (in_.Get() == 'o') valueOk = ReadInto(settings_.colourMode);
                    break;
                case 'M':
                    if (in_.Get() == 'U') valueOk = ReadInto(settings_.unitsPerInch);
                    break;
                case 'R': {
                    const int second = in_.Get();
                    if (second == 's') valueOk = ReadPair(settings_.xDpi, settings_.yDpi);
                    if (second == 'o') valueOk = ReadInto(settings_.rotated);
                    break;
                }
                case 'S':
                    if (in_.Get() == 'z') valueOk = ReadPair(settings_.width, settings_.height);
                    break;
                default:
                    break;
            }
            if (!valueOk) return Fail("Read ERRER", 0);
        }
    }

    // Writes `count` white rows, never past the page's last row.
    bool WriteFill(std::uint64_t count) {
        count = std::min<std::uint64_t>(count, page_.height - rows_);
        if (count == 0) return true;
        std::fill_n(row_.begin(), page_.bytesPerRow, FillByte());
        rows_ += count;
        return sink_.WriteRows(RowSpan(), count);
    }

    std::uint8_t FillByte() const { return page_.colour ? 0xFF : 0x00; }
    std::span<const std::uint8_t> RowSpan() const { return {row_.data(), page_.bytesPerRow}; }

    // A row of `length` bytes completed to the page's width: 1-bit rows with
    // white, colour rows with their last complete pixel (white when there
    // is none).
    void CompleteRow(std::size_t length) {
        if (length >= page_.bytesPerRow) return;
        const auto rest = row_.begin() + static_cast<std::ptrdiff_t>(length);
        const auto end = row_.begin() + page_.bytesPerRow;
        if (!page_.colour || length < 3) {
            std::fill(rest, end, FillByte());
            return;
        }
        const std::size_t complete = length / 3 * 3;
        for (std::size_t at = complete; at < page_.bytesPerRow; ++at)
            row_[at] = row_[complete - 3 + (at - complete) % 3];
    }

    // One "_DL": n bytes of a row.
    bool ReadDataLine() {
        const std::optional<std::int64_t> length = ReadNumber();
        if (!length || *length < 0 || *length > static_cast<std::int64_t>(row_.size())) {
            diagnostic_ = "Read ERRER";
            return false;
        }
        if (!in_.Read(row_.data(), static_cast<std::size_t>(*length))) {
            diagnostic_ = "EOF3";
            return false;
        }
        if (rows_ == page_.height) return true;  // rows beyond the page are dropped
        CompleteRow(static_cast<std::size_t>(*length));
        ++rows_;
        return sink_.WriteRows(RowSpan(), 1);
    }

    // One "_WL": n units of white rows.
    bool ReadWhiteLines() {
        const std::optional<std::int64_t> units = ReadNumber();
        if (!units || *units < 0) {
            diagnostic_ = "Read ERRER";
            return false;
        }
        return WriteFill(static_cast<std::uint64_t>(*units / unitsPerRow_));
    }

    // Reads the raster records up to "_EP" and completes the page.
    bool ReadRaster() {
        rows_ = 0;
        while (true) {
            if (!in_.SkipToRecord()) {
                diagnostic_ = "EOF3";
                return false;
            }
            const int first = in_.Get();
            const int second = first == kEnd ? kEnd : in_.Get();
            if (first == 'D' && second == 'L') {
                if (!ReadDataLine()) return false;
            } else if (first == 'W' && second == 'L') {
                if (!ReadWhiteLines()) return false;
            } else if (first == 'A' && second == 'B') {
                return false;
            } else if (first == 'E' && second == 'P') {
                return WriteFill(page_.height - rows_) && sink_.EndPage();
            }
        }
    }

    // After a page: true when "_BP" starts another, false at "_ED" or the
    // end of the data.
    bool NextPage() {
        while (in_.SkipToRecord()) {
            const int first = in_.Get();
            const int second = first == kEnd ? kEnd : in_.Get();
            if (first == 'B' && second == 'P') return true;
            if (first == 'E' && second == 'D') return false;
        }
        return false;
    }

    ByteReader in_;
    SpoolPageSink& sink_;
    std::string_view name_;
    std::string& diagnostic_;
    PageSettings settings_;
    SpoolPageGeometry page_;
    std::int64_t unitsPerRow_ = 1;
    std::uint64_t rows_ = 0;
    std::vector<std::uint8_t> row_;
};

}  // namespace

std::vector<std::uint8_t> SpoolTiffHeader(const SpoolPageGeometry& page) {
    constexpr std::uint32_t kBitsPerSampleAt = 182;
    constexpr std::uint32_t kXResolutionAt = 190;
    constexpr std::uint32_t kYResolutionAt = 198;
    const std::uint32_t samples = page.colour ? 3 : 1;
    std::vector<std::uint8_t> out;
    out.reserve(kSpoolTiffHeaderSize);
    out.insert(out.end(), {'I', 'I'});
    PutLe16(out, 42);
    PutLe32(out, 8);
    PutLe16(out, 14);
    PutEntry(out, 254, kLong, 1, 0);
    PutEntry(out, 256, kLong, 1, page.width);
    PutEntry(out, 257, kLong, 1, page.height);
    PutEntry(out, 258, kShort, samples, page.colour ? kBitsPerSampleAt : 1);
    PutEntry(out, 259, kShort, 1, 1);
    PutEntry(out, 262, kShort, 1, page.colour ? 2 : 0);
    PutEntry(out, 273, kLong, 1, kSpoolTiffHeaderSize);
    PutEntry(out, 277, kShort, 1, samples);
    PutEntry(out, 278, kLong, 1, page.height);
    PutEntry(out, 279, kLong, 1, page.bytesPerRow * page.height);
    PutEntry(out, 282, kRational, 1, kXResolutionAt);
    PutEntry(out, 283, kRational, 1, kYResolutionAt);
    PutEntry(out, 284, kShort, 1, 1);
    PutEntry(out, 296, kShort, 1, 2);
    PutLe32(out, 0);
    for (int i = 0; i < 3; ++i)
        PutLe16(out, page.colour ? 8 : 0);
    PutLe16(out, 0);
    PutLe32(out, page.xDpi);
    PutLe32(out, 1);
    PutLe32(out, page.yDpi);
    PutLe32(out, 1);
    return out;
}

int ConvertSpool(SpoolSource& source, SpoolPageSink& sink, std::string_view name,
                 std::string& diagnostic) {
    diagnostic.clear();
    try {
        return Converter(source, sink, name, diagnostic).Run();
    } catch (const std::bad_alloc&) {
        diagnostic = "メモリ確保に失敗しました。";
        return 0;
    }
}
