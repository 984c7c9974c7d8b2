/*
 * Reads and writes GIF data in memory by giving giflib callbacks over a byte span and a growing
 * vector. Probing and decoding both go through one guarded read: the screen size is checked, a
 * second reader walks the image descriptors, and only then are the pixels decoded. Decoding then
 * places one image on a blank screen of its own, without drawing the earlier ones. Encoding builds
 * a full colour table, then writes the screen, the image descriptor and the rows in that order,
 * and the bytes are complete only after the close.
 */
#include "platform/imaging/gif_codec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace imaging {
namespace {

// giflib holds a pointer to this as UserData, so it must stay alive and in place as long as the
// reader made from it.
struct GifSource {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

// Hands over at most what is left: with 10 bytes remaining and 256 asked for, it returns 10, and 0
// from then on. `position` never passes the size, so the subtraction cannot wrap.
int ReadGif(GifFileType* gif, GifByteType* out, int count) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    if (count <= 0) return 0;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count),
                                                source->bytes.size() - source->position);
    std::memcpy(out, source->bytes.data() + source->position, n);
    source->position += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifReader = std::unique_ptr<GifFileType, GifCloser>;

// Skips the data blocks that follow a record, the first one given.
bool SkipBlocks(GifFileType* gif, GifByteType* block, int (*next)(GifFileType*, GifByteType**)) {
    // `next` replaces `block` with the following one and sets it to null at the end of the chain,
    // which ends the loop. Skipping the whole chain leaves the reader at the next record.
    while (block) {
        if (next(gif, &block) != GIF_OK) return false;
    }
    return true;
}

// True when no image of the file is wider or taller than the logical
// screen. giflib's slurp sizes each image's pixels from its descriptor, so
// the descriptors are walked first, without decoding anything.
bool ImagesFitTheScreen(std::span<const std::uint8_t> bytes) {
    GifSource source{bytes};
    int error = 0;
    const GifReader gif(DGifOpen(&source, ReadGif, &error));
    if (!gif) return false;
    // Ends with success only at the terminator record; a file that stops earlier fails in
    // DGifGetRecordType. Only sizes are compared, not Left and Top, so an image may still stick
    // out of the screen, and DecodeGif clips it.
    for (GifRecordType record = UNDEFINED_RECORD_TYPE; record != TERMINATE_RECORD_TYPE;) {
        if (DGifGetRecordType(gif.get(), &record) != GIF_OK) return false;
        int code = 0;
        GifByteType* block = nullptr;
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.get()) != GIF_OK || gif->Image.Width > gif->SWidth ||
                gif->Image.Height > gif->SHeight ||
                DGifGetCode(gif.get(), &code, &block) != GIF_OK ||
                !SkipBlocks(gif.get(), block, DGifGetCodeNext))
                return false;
        } else if (record == EXTENSION_RECORD_TYPE) {
            if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK ||
                !SkipBlocks(gif.get(), block, DGifGetExtensionNext))
                return false;
        }
    }
    return true;
}

// Opens and reads every image of the file; nothing for a damaged file or
// one with an image larger than its screen.
GifReader Slurp(GifSource& source) {
    int error = 0;
    GifReader gif(DGifOpen(&source, ReadGif, &error));
    // The order matters: the screen is checked against the memory limit, then each image against
    // the screen, and only then does DGifSlurp allocate pixels. The walk uses its own source
    // because it reads to the end. Requiring one image lets callers index SavedImages.
    if (!gif || !FitsInMemory(gif->SWidth, gif->SHeight, 8) || !ImagesFitTheScreen(source.bytes) ||
        DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1)
        return nullptr;
    return gif;
}

// An image's own map wins over the screen's. The result is null when the file has neither, so
// callers must test it.
const ColorMapObject* ColourMapOf(const GifFileType* gif, const SavedImage& image) {
    return image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
}

// Takes the first non-empty comment block found among the blocks stored with the images, in image
// order.
std::string CommentOf(const GifFileType* gif) {
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        for (int b = 0; b < image.ExtensionBlockCount; ++b) {
            const ExtensionBlock& block = image.ExtensionBlocks[b];
            if (block.Function == COMMENT_EXT_FUNC_CODE && block.ByteCount > 0)
                return std::string(reinterpret_cast<const char*>(block.Bytes),
                                   static_cast<std::size_t>(block.ByteCount));
        }
    }
    return {};
}

// Rounds up to a depth that Image uses: 2 or 3 bits become 4, and 5 to 7 become 8.
int ContainerBits(int colourBits) {
    return colourBits <= 1 ? 1 : (colourBits <= 4 ? 4 : 8);
}

struct GifWriter {
    std::vector<std::uint8_t> bytes;
};

// Returning the full count tells giflib that the write succeeded.
int WriteGif(GifFileType* gif, const GifByteType* data, int count) {
    auto* writer = static_cast<GifWriter*>(gif->UserData);
    writer->bytes.insert(writer->bytes.end(), data, data + count);
    return count;
}

struct MapFreer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

}  // namespace

// Accepts GIF87a and GIF89a; the size test comes first so that the six bytes exist.
bool LooksLikeGif(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 6 && std::memcmp(bytes.data(), "GIF8", 4) == 0 &&
           (bytes[4] == '7' || bytes[4] == '9') && bytes[5] == 'a';
}

std::optional<ImageFacts> ProbeGif(std::span<const std::uint8_t> bytes, int page) {
    GifSource source{bytes};
    GifReader gif = Slurp(source);
    if (!gif) return std::nullopt;
    ImageFacts facts;
    facts.format = 2;
    facts.pageCount = gif->ImageCount;
    // With 3 images, page 9 becomes 3 and page 0 becomes 1. DecodeGif differs: it returns nothing
    // for page 9.
    facts.page = std::clamp(page, 1, gif->ImageCount);
    facts.width = gif->SWidth;
    facts.height = gif->SHeight;
    const ColorMapObject* map = ColourMapOf(gif.get(), gif->SavedImages[facts.page - 1]);
    // This is the palette's own depth, so a 5-bit palette reports 5 although DecodeGif stores the
    // page as 8 bits.
    facts.bits = map ? map->BitsPerPixel : 8;
    facts.text = CommentOf(gif.get());
    return facts;
}

std::optional<Image> DecodeGif(std::span<const std::uint8_t> bytes, int page) {
    GifSource source{bytes};
    GifReader gif = Slurp(source);
    if (!gif || page > gif->ImageCount) return std::nullopt;
    const SavedImage& saved = gif->SavedImages[std::max(page, 1) - 1];
    const ColorMapObject* map = ColourMapOf(gif.get(), saved);
    if (!map || !saved.RasterBits) return std::nullopt;
    const int bits = ContainerBits(map->BitsPerPixel);
    Image image =
        CreateBlankImage(gif->SWidth, gif->SHeight, bits, kDefaultResolution, kDefaultResolution);
    if (image.isNull()) return std::nullopt;
    QList<QRgb> table;
    for (int i = 0; i < map->ColorCount; ++i)
        table.push_back(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    // Fills the table up to the container depth: 8 colours in a 4-bit image get 8 black entries
    // after them.
    table.resize(1 << bits, qRgb(0, 0, 0));
    image.pixels.setColorTable(table);
    // The background index may lie beyond this page's table, for example 200 in a 4-bit image;
    // entry 0 is used then.
    const int background = gif->SBackGroundColor < (1 << bits) ? gif->SBackGroundColor : 0;
    image.pixels.fill(static_cast<uint>(background));
    const GifImageDesc& desc = saved.ImageDesc;
    for (int y = 0; y < desc.Height; ++y) {
        // Moves the image to its place on the screen and drops what falls outside: with Left 10
        // and Width 100 on a screen 100 wide, columns 90 to 99 are skipped.
        const int screenY = desc.Top + y;
        if (screenY < 0 || screenY >= image.height()) continue;
        for (int x = 0; x < desc.Width; ++x) {
            const int screenX = desc.Left + x;
            if (screenX < 0 || screenX >= image.width()) continue;
            const int index = saved.RasterBits[static_cast<std::size_t>(y) * desc.Width + x];
            image.pixels.setPixel(screenX, screenY,
                                  static_cast<uint>(index < (1 << bits) ? index : 0));
        }
    }
    return image;
}

std::optional<std::vector<std::uint8_t>> EncodeGif(const Image& image, int colourBits) {
    if (image.isNull() || image.bits > 8 || colourBits < 1 || colourBits > 8) return std::nullopt;
    const int colours = 1 << colourBits;
    const QList<QRgb> table = image.pixels.colorTable();
    std::vector<GifColorType> entries(static_cast<std::size_t>(colours));
    // The map needs exactly 2^colourBits entries, so missing colours become black and surplus ones
    // are left out.
    for (int i = 0; i < colours; ++i) {
        const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        entries[i] = {static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                      static_cast<GifByteType>(qBlue(c))};
    }
    std::unique_ptr<ColorMapObject, MapFreer> map(GifMakeMapObject(colours, entries.data()));
    GifWriter writer;
    int error = 0;
    GifFileType* gif = EGifOpen(&writer, WriteGif, &error);
    // The writer handle has no owning pointer, so it is closed by hand here when only the map
    // failed.
    if (!gif || !map) {
        if (gif) EGifCloseFile(gif, &error);
        return std::nullopt;
    }
    bool ok =
        EGifPutScreenDesc(gif, image.width(), image.height(), colourBits, 0, map.get()) == GIF_OK &&
        EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<std::size_t>(image.width()));
    for (int y = 0; ok && y < image.height(); ++y) {
        // The mask keeps each index inside the written table: with colourBits 2, index 5 would
        // become 1.
        for (int x = 0; x < image.width(); ++x)
            line[x] = static_cast<GifPixelType>(image.pixels.pixelIndex(x, y) & (colours - 1));
        ok = EGifPutLine(gif, line.data(), image.width()) == GIF_OK;
    }
    // The close stands before `&& ok` so that it runs even after a failed write; it frees the
    // handle and writes the trailer.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    if (!ok) return std::nullopt;
    return std::move(writer.bytes);
}

}  // namespace imaging
