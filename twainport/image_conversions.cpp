#include "twainport/image_conversions.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/global_block.h"
#include "platform/kvtimgio/pict_record.h"
#include "platform/paths.h"
#include "platform/private_profile.h"
#include "twainport/conversion_notice.h"
#include "twainport/dib_view.h"
#include "twainport/record_dib.h"
#include "twainport/scanner_settings_folder.h"
#include "twainport/twain_messages.h"

namespace twainport {
namespace {

constexpr int kFallbackDpi = 400;
constexpr std::uint64_t kBitonalRowsOffset = kDibHeaderSize + 2 * 4;
constexpr int kJpegQuality = 75;

// A block of the DIB's rows in the order the image library reads them.
using Rows = std::vector<std::uint8_t>;

// The colour table of an 8-bit DIB as the library's R, G, B triples.
std::vector<std::int16_t> LibraryColours(const DibView& dib) {
    std::vector<std::int16_t> table;
    for (std::uint32_t i = 0; i < dib.colourCount(); ++i) {
        const DibColour c = dib.colour(i);
        table.insert(table.end(), {c.red, c.green, c.blue});
    }
    return table;
}

// Swaps the first and third byte of every pixel of a 24-bit DIB's rows in
// place: B, G, R becomes R, G, B and back again.
void SwapRedAndBlue(const DibView& dib) {
    for (std::int32_t y = 0; y < dib.height(); ++y) {
        std::uint8_t* pixel = dib.row(y);
        for (std::int32_t x = 0; x < dib.width(); ++x, pixel += 3)
            std::swap(pixel[0], pixel[2]);
    }
}

// A 24-bit DIB's rows in the library's R, G, B order while it lives, put
// back in their own order when it ends, so that the caller's DIB is as it
// was; unless kept, once the DIB's block holds something else. The rows are
// reordered where they are rather than in a copy of the page.
class RgbOrderScope {
public:
    explicit RgbOrderScope(const DibView& dib) : dib_(dib) { SwapRedAndBlue(*dib_); }
    ~RgbOrderScope() {
        if (dib_) SwapRedAndBlue(*dib_);
    }
    RgbOrderScope(const RgbOrderScope&) = delete;
    RgbOrderScope& operator=(const RgbOrderScope&) = delete;

    void Keep() { dib_.reset(); }

private:
    std::optional<DibView> dib_;
};

// The record of the DIB's image for the library: its rows (24-bit ones in
// R, G, B order while it lives), its colours.
struct LibraryImage {
    PictRecord record;
    std::optional<RgbOrderScope> order;
    std::vector<std::int16_t> colours;
};

void Describe(const DibView& dib, int dpi, LibraryImage& image) {
    CPictInfo& r = *image.record.get();
    r.rows = dib.rows();
    r.width = dib.width();
    r.bytesPerRow = static_cast<std::int32_t>(dib.stride());
    r.height = dib.height();
    r.bitsPerPixel = static_cast<std::int16_t>(dib.bits());
    r.resolution = static_cast<std::int16_t>(dib.Dpi(dpi));
    if (dib.bits() == 24) {
        image.order.emplace(dib);
    } else {
        image.colours = LibraryColours(dib);
        r.colorCount = static_cast<std::int16_t>(dib.colourCount());
        r.colorTable = image.colours.data();
    }
}

// Whether the DIB is a colour image the conversions work on: 24-bit, or
// 8-bit with colours that are not all grey.
bool IsColourImage(const DibView& dib) {
    return dib.bits() == 24 || (dib.bits() == 8 && !dib.HasGreyColours());
}

bool ToGrey(const CPictInfo& source, PictRecord& grey) {
    const std::int16_t done = source.bitsPerPixel == 24
                                  ? Convert24BitColorImageTo8BitGrayscaleImage(&source, grey.get())
                                  : Convert8BitColorImageTo8BitGrayscaleImage(&source, grey.get());
    return done > 0;
}

// A NULL block gets a new one of `size` bytes, a smaller one grows; false
// (message 1) when memory is short. `allocated` tells whether it is new.
bool ProvideBlock(void** block, std::uint64_t size, bool& allocated) {
    allocated = *block == nullptr;
    if (allocated) {
        *block = GlobalBlockAlloc(size);
    } else if (GlobalBlockSize(*block) < size && GlobalBlockResize(*block, size) == 0) {
        ShowTwainMessage(TwainMessage::NoMemory);
        return false;
    }
    if (*block == nullptr) ShowTwainMessage(TwainMessage::NoMemory);
    return *block != nullptr;
}

// A new block holding the path and its terminator.
void* PathBlock(const std::string& path) {
    void* block = GlobalBlockAlloc(path.size() + 1);
    if (block != nullptr) std::memcpy(GlobalBlockData(block), path.c_str(), path.size() + 1);
    return block;
}

// A new file for the colour page in the work folder; when none can be made
// there, the folder's fixed name, which is noted in the scanner settings.
std::string NewColourFile(const std::string& workFolder) {
    std::string name = platform::JoinPath(workFolder, "jpgXXXXXX.jpg");
    const int fd = ::mkstemps(name.data(), 4);
    if (fd >= 0) {
        ::close(fd);
        return name;
    }
    const std::string fixed = platform::JoinPath(workFolder, "twpclr.jpg");
    if (const auto ini = ScannerSettingsPath(ScannerSettingsFile::TwainScannerIni))
        platform::profile::WriteString("SCANWORKDIR", "TMPSCANFILENAME", fixed, *ini);
    return fixed;
}

void FreePath(void** colorPath) {
    GlobalBlockFree(*colorPath);
    *colorPath = nullptr;
}

// The notice shown while it lives, when asked for; closed before a message.
using Notice = std::optional<ConversionNoticeScope>;

void Show(Notice& notice, NoticeRequest request) {
    if (request.shown) notice.emplace(request.parent);
}

int PreProcess(void** dib, void** colorPath, const std::string& workFolder, Notice& notice) {
    if (dib == nullptr || colorPath == nullptr) return 0;
    FreePath(colorPath);
    const std::optional<DibView> view = DibView::Of(*dib);
    if (!view) return 0;
    if (!IsColourImage(*view)) return 1;
    LibraryImage image;
    Describe(*view, 0, image);
    const std::string file = NewColourFile(workFolder);
    void* path = PathBlock(file);
    if (path == nullptr) {
        ::unlink(file.c_str());
        ShowTwainMessage(TwainMessage::NoMemory);
        return 0;
    }
    const auto fail = [&](TwainMessage message) {
        image.order.reset();
        notice.reset();
        GlobalBlockFree(path);
        ShowTwainMessage(message);
        ::unlink(file.c_str());
        return 0;
    };
    CPictInfo& r = *image.record.get();
    r.fileName = file.c_str();
    r.fileFormat = KVT_FORMAT_JPEG;
    r.jpegQuality = kJpegQuality;
    r.optimizedJpeg = 1;
    if (SaveImageFileProc(&r) != 1) return fail(TwainMessage::ColourImageFailed);
    PictRecord grey;
    if (!ToGrey(r, grey)) return fail(TwainMessage::ColourImageFailed);
    if (!StoreGreyDib(dib, *grey.get())) return fail(TwainMessage::NoMemory);
    if (image.order) image.order->Keep();
    *colorPath = path;
    return 1;
}

}  // namespace

int ChangeGrayToBlack(void** out, void* grey, int dpi, int threshold, NoticeRequest request) {
    if (out == nullptr) return 0;
    const std::optional<DibView> view = DibView::Of(grey);
    if (!view || view->bits() != 8) return 0;
    Notice notice;
    Show(notice, request);
    int resolution = view->Dpi(dpi);
    if (resolution < 1) resolution = kFallbackDpi;
    // Level 0 is white for the library: a page whose first colour is black
    // is inverted, in a copy, so that the caller's page stays as it was.
    Rows inverted;
    std::uint8_t* rows = view->rows();
    const DibColour first = view->colour(0);
    if (first.red == 0 && first.green == 0 && first.blue == 0) {
        inverted.assign(rows, rows + view->rowsSize());
        for (std::uint8_t& v : inverted)
            v = static_cast<std::uint8_t>(255 - v);
        rows = inverted.data();
    }
    const std::uint64_t stride = DibStrideOf(view->stride(), 1);
    bool allocated = false;
    if (!ProvideBlock(out, kBitonalRowsOffset + stride * view->height(), allocated)) return 0;
    auto* bytes = static_cast<std::uint8_t*>(GlobalBlockData(*out));
    PictRecord source;
    source->rows = rows;
    source->width = view->width();
    source->bytesPerRow = static_cast<std::int32_t>(view->stride());
    source->height = view->height();
    source->bitsPerPixel = 8;
    source->resolution = static_cast<std::int16_t>(resolution);
    PictRecord bitonal;
    bitonal->rows = bytes + kBitonalRowsOffset;
    bitonal->width = view->width();
    bitonal->bytesPerRow = static_cast<std::int32_t>(stride);
    bitonal->height = view->height();
    bitonal->bitsPerPixel = 1;
    bitonal->resolution = static_cast<std::int16_t>(resolution);
    if (MakeBinDataFromGrayscaleData(source.get(), bitonal.get(), threshold, 0) <= 0) {
        if (allocated) FreePath(out);
        notice.reset();
        ShowTwainMessage(TwainMessage::ImageFailed);
        return 0;
    }
    const DibShape shape{view->width(),           view->height(),          1,
                         view->xPixelsPerMetre(), view->yPixelsPerMetre(), 2};
    WriteDibHeader(bytes, shape, {255, 255, 255, 0, 0, 0, 0, 0});
    return 1;
}

int ChangeColorToGray(void** out, void* dib, int dpi, NoticeRequest request) {
    if (out == nullptr) return 0;
    const std::optional<DibView> view = DibView::Of(dib);
    if (!view) return 0;
    if (!IsColourImage(*view)) return 1;
    Notice notice;
    Show(notice, request);
    LibraryImage image;
    Describe(*view, dpi, image);
    PictRecord grey;
    const bool converted = ToGrey(*image.record.get(), grey);
    image.order.reset();
    if (!converted) {
        notice.reset();
        ShowTwainMessage(TwainMessage::ColourImageFailed);
        return 0;
    }
    if (!StoreGreyDib(out, *grey.get())) {
        notice.reset();
        ShowTwainMessage(TwainMessage::NoMemory);
        return 0;
    }
    return 1;
}

int ColorImagePreProc(void** dib, void** colorPath, const std::string& workFolder) {
    Notice none;
    return PreProcess(dib, colorPath, workFolder, none);
}

int MakeBinaryGazou(void** out, void* dib, int dpi, int threshold, NoticeRequest request,
                    void** colorPath, const std::string& workFolder) {
    if (dib == nullptr || colorPath == nullptr) return 0;
    Notice notice;
    Show(notice, request);
    if (PreProcess(&dib, colorPath, workFolder, notice) == 1 &&
        ChangeGrayToBlack(out, dib, dpi, threshold, {}) == 1)
        return 1;
    FreePath(colorPath);
    return 0;
}

}  // namespace twainport
