/*
 * Builds the parts of one searchable PDF page: text lines as moves between characters, and images
 * as encoded bytes. Recognised text is split into lines, each line takes its share of the boxes,
 * and every character becomes CP932 bytes with a step in points. Images pass through a temporary
 * file, written by the image library and read back as a raw Group 4 strip or a whole JPEG. All
 * conversions share the page's resolution and the first step of a line also needs its height, so
 * SetPageSize has to come before text and images are added.
 */
#include "ocr/pdf_page_source.h"

#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <optional>

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/utf8.h"

namespace ocr {
namespace {

constexpr int kDefaultDpi = 400;

// Bytes 0xA1 to 0xDF, between the two ranges, are the half-width katakana and stand alone as
// one-byte characters.
bool IsCp932Lead(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The CP932 bytes of each character of `utf8`; a character CP932 cannot
// hold (or a byte that is no character) becomes the substitute.
std::vector<std::string> Cp932Characters(std::string_view utf8, int* substitutions) {
    std::vector<std::string> characters;
    // Most lines convert whole; they are cut at the lead bytes.
    if (const std::optional<std::string> whole = platform::Utf8ToCp932(utf8)) {
        // For example, the bytes 41 82 A0 are cut into 41 and 82 A0. The bounds check keeps a lead
        // byte at the very end as a character of one byte.
        for (std::size_t at = 0; at < whole->size();) {
            const std::size_t length =
                IsCp932Lead(static_cast<unsigned char>((*whole)[at])) && at + 1 < whole->size() ? 2
                                                                                                : 1;
            characters.push_back(whole->substr(at, length));
            at += length;
        }
        return characters;
    }
    // Converting one character at a time limits the loss to those that fail. Each of them still
    // yields one entry, so the later characters keep their own boxes.
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = platform::Utf8CharLength(utf8, at);
        std::optional<std::string> one = platform::Utf8ToCp932(utf8.substr(at, length));
        if (!one || one->empty()) {
            one = std::string(PdfPageSource::kSubstitute);
            ++*substitutions;
        }
        characters.push_back(std::move(*one));
        at += length;
    }
    return characters;
}

// A file name of the system's temporary folder that is removed with the
// object.
class WorkFile {
public:
    // mkstemp creates the file as well as choosing its name, so the name is taken from then on. On
    // failure path_ stays empty, ok() is false and the destructor removes nothing.
    WorkFile() {
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "pdf-page-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) return;
        ::close(fd);
        path_ = std::move(pattern);
    }
    ~WorkFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The result 1 tells libtiff that the message has been dealt with, so its global handlers do not
// print it.
int SilentTiffReport(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// The Group 4 data of a one-strip TIFF file whose set bits are black (0
// white), read with libtiff, which checks the strip against the file.
std::optional<std::string> Group4StripOf(const std::string& path) {
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                         TIFFOpenOptionsFree);
    if (!options) return std::nullopt;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), SilentTiffReport, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), SilentTiffReport, nullptr);
    const std::unique_ptr<TIFF, TiffCloser> tiff(TIFFOpenExt(path.c_str(), "r", options.get()));
    if (!tiff) return std::nullopt;
    std::uint16_t compression = 0;
    std::uint16_t photometric = 0;
    std::uint16_t fillOrder = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_FILLORDER, &fillOrder);
    // The strip is taken over without decoding, so everything that decides how its bits are read
    // must match here: compression, polarity, bit order and a single strip. The fill order has a
    // default because files may omit that tag.
    if (!TIFFGetField(tiff.get(), TIFFTAG_COMPRESSION, &compression) ||
        compression != COMPRESSION_CCITTFAX4 ||
        !TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric) ||
        photometric != PHOTOMETRIC_MINISWHITE || fillOrder != FILLORDER_MSB2LSB ||
        TIFFNumberOfStrips(tiff.get()) != 1)
        return std::nullopt;
    const tmsize_t size = TIFFRawStripSize(tiff.get(), 0);
    if (size <= 0 || size > std::numeric_limits<int>::max()) return std::nullopt;
    std::string data(static_cast<std::size_t>(size), '\0');
    if (TIFFReadRawStrip(tiff.get(), 0, data.data(), size) != size) return std::nullopt;
    return data;
}

// The record saved to a work file in the format its fields say, read back
// by `read`.
template <typename Read>
auto SavedAndRead(CPictInfo record, Read read) -> decltype(read(std::string())) {
    // Lives until `read` has returned its result, so the file is deleted only after its bytes are
    // in memory. The record is a parameter by value, which leaves the caller's file name alone.
    const WorkFile work;
    if (!work.ok()) return std::nullopt;
    record.fileName = work.path().c_str();
    if (SaveImageFileProc(&record) != 1) return std::nullopt;
    return read(work.path());
}

// Clears a record loaded by the library when it goes.
struct LoadedRecord {
    // Not copyable, so that one object clears what was loaded exactly once.
    CPictInfo record;
    LoadedRecord() { InitCPictInfo(&record); }
    ~LoadedRecord() { ClearCPictInfo(&record); }
    LoadedRecord(const LoadedRecord&) = delete;
    LoadedRecord& operator=(const LoadedRecord&) = delete;
};

}  // namespace

void PdfPageSource::SetPageSize(const PdfPageSize& size) {
    pixelWidth_ = std::max(size.width, 0);
    pixelHeight_ = std::max(size.height, 0);
    // The image's own resolution wins, then the unrecorded one, then the default: dpi 0 with
    // unrecordedDpi 300 gives 300. The result is above zero in each case, which the divisions by
    // dpi_ depend on.
    dpi_ = size.dpi > 0 ? size.dpi : size.unrecordedDpi > 0 ? size.unrecordedDpi : kDefaultDpi;
}

int PdfPageSource::Points(std::int64_t pixels) const {
    // At 400 dpi, 3305 pixels are 594.9 points; adding 0.5 and cutting the fraction gives 595. The
    // clamp comes before the cast because converting a double outside the range of int is
    // undefined.
    const double points = static_cast<double>(pixels) * 72.0 / dpi_ + 0.5;
    return static_cast<int>(std::clamp(std::trunc(points),
                                       static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

int PdfPageSource::WidthPoints() const {
    return Points(pixelWidth_);
}

int PdfPageSource::HeightPoints() const {
    return Points(pixelHeight_);
}

int PdfPageSource::AddTextLine(std::string_view text, std::span<const CharBox> boxes) {
    std::vector<std::string> characters = Cp932Characters(text, &substitutions_);
    // Text and boxes are paired by position, and whichever is longer loses its tail.
    const std::size_t count = std::min(characters.size(), boxes.size());
    if (count == 0) return TextLineCount();
    PdfTextLine line;
    std::int64_t sizes = 0;
    int previousX = 0;
    int previousY = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const CharBox& box = boxes[i];
        // Widened to 64 bits so that the subtraction cannot overflow for extreme coordinates.
        const std::int64_t width = std::int64_t{box.right} - box.left;
        const std::int64_t height = std::int64_t{box.bottom} - box.top;
        sizes += std::max(Points(height), Points(width));
        const int centreX = Points(box.left + width / 2);
        const int centreY = Points(box.top + height / 2);
        // The first step leads to the box's lower left corner, the later ones from centre to
        // centre. At 400 dpi, boxes spanning 400 to 500 and 520 to 620 across have centres at 81
        // and 103 points, so the x steps are 72 and 22. With a bottom edge at 1100 pixels on a
        // page 842 points high, the first y step is 198 - 842 = -644.
        line.xSteps.push_back(i == 0 ? Points(box.left) : centreX - previousX);
        line.ySteps.push_back(i == 0 ? Points(box.bottom) - HeightPoints() : centreY - previousY);
        previousX = centreX;
        previousY = centreY;
        line.text += characters[i];
        line.byteCounts.push_back(static_cast<int>(characters[i].size()));
    }
    // A font size of 0 would leave the text without extent for readers.
    line.fontSize =
        static_cast<int>(std::max<std::int64_t>(sizes / static_cast<std::int64_t>(count), 1));
    lines_.push_back(std::move(line));
    return TextLineCount();
}

int PdfPageSource::AddRecognisedText(std::string_view text, std::span<const CharBox> boxes) {
    std::string line;
    std::size_t characters = 0;
    std::size_t used = 0;
    // Hands the collected line over with the next unused boxes. An empty line is skipped, so CR LF
    // ends one line and not two. `take` never exceeds what is left, so once the boxes run out the
    // remaining lines get none and AddTextLine drops them.
    const auto flush = [&] {
        if (characters == 0) return;
        const std::size_t take = std::min(characters, boxes.size() - used);
        AddTextLine(line, boxes.subspan(used, take));
        used += take;
        line.clear();
        characters = 0;
    };
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = platform::Utf8CharLength(text, at);
        const char c = text[at];
        if (length == 1 && (c == '\r' || c == '\n')) {
            // With "ab c", CR LF, "d" and four boxes, the line "abc" takes the first three and "d"
            // the fourth. A full-width blank is longer than one byte and so counts as a character
            // with a box.
            flush();
        } else if (!(length == 1 && (c == ' ' || c == '\t'))) {
            line.append(text.substr(at, length));
            ++characters;
        }
        at += length;
    }
    // The last line may come without a line end.
    flush();
    return TextLineCount();
}

bool PdfPageSource::AddImageFile(const std::string& path) {
    try {
        LoadedRecord loaded;
        loaded.record.fileName = path.c_str();
        // The record's field has 16 bits, hence the cap at 32767.
        loaded.record.resolution = static_cast<int16_t>(std::min(dpi_, 32767));
        return LoadImageFileProc(&loaded.record, 0, 0) != 0 && AddImage(loaded.record);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool PdfPageSource::AddImage(const CPictInfo& record) {
    const int bits = record.bitsPerPixel;
    if ((bits != 1 && bits != 8 && bits != 24) || record.width <= 0 || record.height <= 0)
        return false;
    try {
        CPictInfo saved = record;
        std::optional<std::string> data;
        if (bits == 1) {
            saved.fileFormat = KVT_FORMAT_TIFF;
            saved.compression = KVT_COMPRESSION_G4;
            // Group4StripOf refuses a file with more than one strip.
            saved.singleStrip[0] = saved.singleStrip[1] = 1;
            data = SavedAndRead(saved, Group4StripOf);
        } else {
            saved.fileFormat = KVT_FORMAT_JPEG;
            saved.jpegQuality = 100;
            saved.optimizedJpeg = 0;
            data = SavedAndRead(
                saved, [](const std::string& path) { return platform::ReadFileBytes(path); });
        }
        if (!data || data->empty()) return false;
        PdfImageItem item;
        item.data = std::move(*data);
        item.pixelWidth = record.width;
        item.pixelHeight = record.height;
        // Unlike Points, this adds one pixel's worth and drops the fraction: (3305 x 72 + 72) /
        // 400 = 595.08, so 595. The product is formed in 64 bits.
        item.width = static_cast<int>((std::int64_t{record.width} * 72 + 72) / dpi_);
        item.height = static_cast<int>((std::int64_t{record.height} * 72 + 72) / dpi_);
        item.bits = bits;
        // Reached only when encoding has succeeded, so a failed image leaves the list as it was.
        images_.push_back(std::move(item));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace ocr
