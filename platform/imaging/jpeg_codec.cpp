/*
 * Reads and writes JPEG data in memory, with libjpeg's jump-based errors turned into plain failure
 * results. Each group of libjpeg calls runs in a phase function that arms its own jump and returns
 * false when libjpeg gives up. Decompressor and Compressor own the libjpeg state and call the
 * phases; the public functions create one per call, so nothing is shared between calls. Decoding
 * goes header, output scale, image allocation, rows, in that order, because the scaled size
 * decides the image to allocate. Both encoders meet in Encode, which takes bare rows.
 */
#include "platform/imaging/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <cmath>

namespace imaging {
namespace {

// libjpeg leaves a failing call through longjmp. The functions that arm the
// jump (the "phases" below) hold only plain C data, so the jump skips no
// destructor; the C++ objects live in their callers.
struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to the manager, and OnJpegError
    // casts it to the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which would end the process. Control returns to the setjmp
// of the phase that is running, so a libjpeg call that can fail belongs inside a phase that has
// armed the jump.
[[noreturn]] void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Warnings are not shown; a file that ends before its image data does is a
// failure, not an image with a grey rest.
void OnJpegMessage(j_common_ptr info, int level) {
    // Negative levels are libjpeg's warnings. Other warnings pass and decoding goes on with what
    // libjpeg could recover.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) OnJpegError(info);
}

void UseErrorManager(JpegError& error) {
    jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.emit_message = OnJpegMessage;
}

struct JpegHeader {
    int width;
    int height;
    int components;
    int xDpi;
    int yDpi;
    char comment[1024];
};

// Dots per inch from the JFIF density. Unit 2 counts dots per centimetre, so 118 becomes
// floor(299.72 + 0.5) = 300. Any other unit gives only an aspect ratio, and 0 stands for an
// unknown resolution.
int DensityDpi(int density, int unit) {
    if (density <= 0) return 0;
    if (unit == 1) return density;
    if (unit == 2) return static_cast<int>(std::floor(density * 2.54 + 0.5));
    return 0;
}

bool CreateDecompressPhase(jpeg_decompress_struct* info, JpegError* error) {
    if (setjmp(error->jump)) return false;
    jpeg_create_decompress(info);
    return true;
}

bool ReadHeaderPhase(jpeg_decompress_struct* info, JpegError* error, const std::uint8_t* data,
                     unsigned long size, JpegHeader* header) {
    if (setjmp(error->jump)) return false;
    // libjpeg reads from the caller's bytes without copying them, so they must stay alive until
    // the rows have been read.
    jpeg_mem_src(info, data, size);
    // Has to come before jpeg_read_header, since libjpeg drops comment markers it was not told to
    // keep.
    jpeg_save_markers(info, JPEG_COM, 0xFFFF);
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
    header->width = static_cast<int>(info->image_width);
    header->height = static_cast<int>(info->image_height);
    header->components = info->num_components;
    header->xDpi = info->saw_JFIF_marker ? DensityDpi(info->X_density, info->density_unit) : 0;
    header->yDpi = info->saw_JFIF_marker ? DensityDpi(info->Y_density, info->density_unit) : 0;
    header->comment[0] = '\0';
    for (jpeg_saved_marker_ptr marker = info->marker_list; marker; marker = marker->next) {
        if (marker->marker != JPEG_COM) continue;
        // Keeps one byte for the terminator, so a comment is cut at 1023 bytes. The first comment
        // marker wins, even an empty one.
        const unsigned length = std::min<unsigned>(marker->data_length, sizeof header->comment - 1);
        std::memcpy(header->comment, marker->data, length);
        header->comment[length] = '\0';
        break;
    }
    return true;
}

// The side of `full` pixels decoded at `eighths`/8, as libjpeg rounds it.
int ScaledSide(int full, int eighths) {
    // Rounds up: 1001 pixels at 1/8 give (1001 + 7) / 8 = 126.
    return static_cast<int>((static_cast<long long>(full) * eighths + 7) / 8);
}

// The eighths of the full size to decode at: the fewest whose image still
// holds `atLeast`; 8 (full size) for an empty `atLeast`.
int EighthsFor(int width, int height, QSize atLeast) {
    if (atLeast.isEmpty()) return 8;
    // For 4000 x 3000 and an `atLeast` of 1000 x 700, 1/8 gives 500 x 375, too small, and 2/8
    // gives 1000 x 750, so the result is 2. The loop stops at 8, so an image smaller than
    // `atLeast` is decoded at full size and not enlarged.
    int eighths = 1;
    while (eighths < 8 && (ScaledSide(width, eighths) < atLeast.width() ||
                           ScaledSide(height, eighths) < atLeast.height()))
        ++eighths;
    return eighths;
}

// Sets the output colour space and scale; the output size follows.
bool SetOutputPhase(jpeg_decompress_struct* info, JpegError* error, bool grey, int eighths) {
    if (setjmp(error->jump)) return false;
    // The colour layout is four bytes per pixel, the one DecodeJpeg's 24-bit images are filled
    // with; the three bytes of JCS_RGB would not line up with it.
    info->out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRA;
    info->scale_num = static_cast<unsigned>(eighths);
    info->scale_denom = 8;
    jpeg_calc_output_dimensions(info);
    return true;
}

// Needs the settings of SetOutputPhase, and a buffer of at least the output size they gave.
// libjpeg writes through the row pointers without knowing where the buffer ends.
bool ReadRowsPhase(jpeg_decompress_struct* info, JpegError* error, uchar* firstRow,
                   qsizetype bytesPerLine, const ProgressFn* progress) {
    if (setjmp(error->jump)) return false;
    jpeg_start_decompress(info);
    const int height = static_cast<int>(info->output_height);
    // jpeg_read_scanlines may deliver fewer rows than asked for, so each round starts from
    // output_scanline and not from a count of its own.
    while (info->output_scanline < info->output_height) {
        JSAMPROW rows[16];
        const int first = static_cast<int>(info->output_scanline);
        const int count = std::min(16, height - first);
        for (int i = 0; i < count; ++i)
            rows[i] = firstRow + bytesPerLine * (first + i);
        jpeg_read_scanlines(info, rows, static_cast<JDIMENSION>(count));
        if (*progress)
            (*progress)(
                static_cast<int>(static_cast<long long>(info->output_scanline) * 100 / height));
    }
    jpeg_finish_decompress(info);
    return true;
}

// Owns one decompression. ReadHeader, SetOutput and ReadRows are to be called once each in that
// order, going on only after success. It cannot be copied because info_ points at its own error_.
class Decompressor {
public:
    Decompressor() {
        UseErrorManager(error_);
        // Set before the create call, because creating can already fail and reports through this
        // manager.
        info_.err = &error_.manager;
        created_ = CreateDecompressPhase(&info_, &error_);
    }
    ~Decompressor() {
        // After a failed create there is no complete libjpeg object to destroy.
        if (created_) jpeg_destroy_decompress(&info_);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    bool ReadHeader(std::span<const std::uint8_t> bytes, JpegHeader& header) {
        return created_ && ReadHeaderPhase(&info_, &error_, bytes.data(),
                                           static_cast<unsigned long>(bytes.size()), &header);
    }
    // The output size at `eighths`/8 of the full size; empty on failure.
    QSize SetOutput(bool grey, int eighths) {
        if (!SetOutputPhase(&info_, &error_, grey, eighths)) return {};
        return {static_cast<int>(info_.output_width), static_cast<int>(info_.output_height)};
    }
    bool ReadRows(QImage& pixels, const ProgressFn& progress) {
        return ReadRowsPhase(&info_, &error_, pixels.bits(), pixels.bytesPerLine(), &progress);
    }

private:
    jpeg_decompress_struct info_{};
    JpegError error_{};
    bool created_ = false;
};

// Starts null so that libjpeg allocates the buffer with malloc and enlarges it as needed;
// Compressor frees it with std::free, on failure too.
struct JpegOutput {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

bool CreateCompressPhase(jpeg_compress_struct* info, JpegError* error) {
    if (setjmp(error->jump)) return false;
    jpeg_create_compress(info);
    return true;
}

// How the rows handed to the compressor hold their pixels.
enum class RowPixels { kGrey, kRgb, kBgrx };

struct CompressSettings {
    int width;
    int height;
    RowPixels pixels;
    int quality;
    int horizontalSampling;
    int verticalSampling;
    int xDpi;
    int yDpi;
    bool optimizeCoding;
};

// Rows holding the pixels as `s->pixels` says, the top one at `firstRow`,
// each next one `step` bytes further.
bool CompressPhase(jpeg_compress_struct* info, JpegError* error, const CompressSettings* s,
                   const uchar* firstRow, std::ptrdiff_t step, JpegOutput* output) {
    if (setjmp(error->jump)) return false;
    jpeg_mem_dest(info, &output->buffer, &output->size);
    info->image_width = static_cast<JDIMENSION>(s->width);
    info->image_height = static_cast<JDIMENSION>(s->height);
    const bool grey = s->pixels == RowPixels::kGrey;
    info->input_components = grey ? 1 : s->pixels == RowPixels::kRgb ? 3 : 4;
    info->in_color_space = grey                           ? JCS_GRAYSCALE
                           : s->pixels == RowPixels::kRgb ? JCS_RGB
                                                          : JCS_EXT_BGRX;
    // The defaults depend on in_color_space, so that is set first. They also overwrite quality,
    // coding and sampling, so those are set afterwards.
    jpeg_set_defaults(info);
    jpeg_set_quality(info, s->quality, TRUE);
    info->optimize_coding = s->optimizeCoding ? TRUE : FALSE;
    if (!grey) {
        // Sampling factors are relative: luma at 2 x 1 against chroma at 1 x 1 stores chroma at
        // half the width and full height. Grey has a single component and keeps the defaults.
        info->comp_info[0].h_samp_factor = s->horizontalSampling;
        info->comp_info[0].v_samp_factor = s->verticalSampling;
        for (int c = 1; c < 3; ++c)
            info->comp_info[c].h_samp_factor = info->comp_info[c].v_samp_factor = 1;
    }
    info->write_JFIF_header = TRUE;
    info->density_unit = 1;
    // The JFIF fields have 16 bits, and a density of 0 is not valid there, so an unknown
    // resolution is written as 1.
    info->X_density = static_cast<UINT16>(std::clamp(s->xDpi, 1, 65535));
    info->Y_density = static_cast<UINT16>(std::clamp(s->yDpi, 1, 65535));
    jpeg_start_compress(info, TRUE);
    while (info->next_scanline < info->image_height) {
        JSAMPROW rows[16];
        const JDIMENSION count = std::min<JDIMENSION>(16, info->image_height - info->next_scanline);
        // `step` may be negative: with -300, row 2 starts 600 bytes before `firstRow`. The cast is
        // needed because libjpeg's row type is not const, though it does not write to the rows
        // when compressing.
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = const_cast<uchar*>(firstRow + step * (info->next_scanline + i));
        jpeg_write_scanlines(info, rows, count);
    }
    jpeg_finish_compress(info);
    return true;
}

class Compressor {
public:
    Compressor() {
        UseErrorManager(error_);
        info_.err = &error_.manager;
        created_ = CreateCompressPhase(&info_, &error_);
    }
    ~Compressor() {
        if (created_) jpeg_destroy_compress(&info_);
        std::free(output_.buffer);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    std::optional<std::vector<std::uint8_t>> Compress(const CompressSettings& settings,
                                                      const uchar* firstRow, std::ptrdiff_t step) {
        if (!created_ || !CompressPhase(&info_, &error_, &settings, firstRow, step, &output_))
            return std::nullopt;
        // Copied out because the destructor frees libjpeg's buffer.
        return std::vector<std::uint8_t>(output_.buffer, output_.buffer + output_.size);
    }

private:
    jpeg_compress_struct info_{};
    JpegError error_{};
    JpegOutput output_;
    bool created_ = false;
};

// The grey levels of an 8-bit image's pixels, whatever its palette.
QImage GreyLevels(const Image& image) {
    if (HasIdentityGreyPalette(image)) return image.pixels;
    const QList<QRgb> table = image.pixels.colorTable();
    QImage grey = image.pixels.copy();
    grey.setColorTable(GreyRamp(8));
    uchar levels[256] = {};
    for (int i = 0; i < table.size() && i < 256; ++i)
        levels[i] = static_cast<uchar>(qGray(table[i]));
    for (int y = 0; y < grey.height(); ++y) {
        uchar* row = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            row[x] = levels[row[x]];
    }
    return grey;
}

// Turns the sampling into luma factors: k444 gives 1 x 1, k422 gives 2 x 1 and k411 gives 2 x 2,
// so k411 halves the chroma in both directions.
std::optional<std::vector<std::uint8_t>> Encode(RowPixels pixels, const JpegRows& rows,
                                                int jpegQuality, JpegSampling sampling,
                                                bool optimizeCoding) {
    const CompressSettings settings{
        rows.width,
        rows.height,
        pixels,
        std::clamp(jpegQuality, 1, 100),
        sampling == JpegSampling::k444 ? 1 : 2,
        sampling == JpegSampling::k411 ? 2 : 1,
        rows.xDpi,
        rows.yDpi,
        optimizeCoding,
    };
    Compressor compressor;
    return compressor.Compress(settings, rows.first, rows.step);
}

}  // namespace

bool LooksLikeJpeg(std::span<const std::uint8_t> bytes) {
    // The start-of-image marker FF D8, then the FF that opens the next marker.
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Parses the header without decoding pixels. It accepts files that DecodeJpeg refuses: one with
// four components is reported here with 32 bits.
std::optional<ImageFacts> ProbeJpeg(std::span<const std::uint8_t> bytes) {
    Decompressor decompressor;
    JpegHeader header{};
    if (!decompressor.ReadHeader(bytes, header)) return std::nullopt;
    ImageFacts facts;
    facts.format = 10;
    facts.width = header.width;
    facts.height = header.height;
    facts.bits = header.components * 8;
    facts.xDpi = header.xDpi;
    facts.yDpi = header.yDpi;
    facts.text = header.comment;
    return facts;
}

std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> bytes, const ProgressFn& progress,
                                QSize atLeast) {
    Decompressor decompressor;
    JpegHeader header{};
    if (!decompressor.ReadHeader(bytes, header)) return std::nullopt;
    if (header.components != 1 && header.components != 3) return std::nullopt;
    const bool grey = header.components == 1;
    const QSize size =
        decompressor.SetOutput(grey, EighthsFor(header.width, header.height, atLeast));
    // Also covers a failure in SetOutput, which returns an empty size.
    if (size.isEmpty()) return std::nullopt;
    Image image =
        CreateBlankImage(size.width(), size.height(), grey ? 8 : 24,
                         ResolutionOrDefault(header.xDpi), ResolutionOrDefault(header.yDpi));
    if (image.isNull() || !decompressor.ReadRows(image.pixels, progress)) return std::nullopt;
    return image;
}

// Maps the 253 steps from 2 to 255 onto the 99 from 100 to 1; adding 126 rounds to the nearest.
// Factor 50 gives (48 * 99 + 126) / 253 = 19, so quality 81.
int JpegQualityForFactor(int factor) {
    const int f = std::clamp(factor, 2, 255);
    return 100 - ((f - 2) * 99 + 126) / 253;
}

std::optional<std::vector<std::uint8_t>> EncodeJpeg(const Image& image, int jpegQuality,
                                                    JpegSampling sampling, bool optimizeCoding) {
    if (image.bits != 8 && image.bits != 24) return std::nullopt;
    const bool grey = image.bits == 8;
    // Held in a local because JpegRows carries a bare pointer: the pixels, possibly a fresh grey
    // copy, must live until Encode returns.
    const QImage rows = grey ? GreyLevels(image) : image.pixels;
    return Encode(grey ? RowPixels::kGrey : RowPixels::kBgrx,
                  {rows.constBits(), rows.bytesPerLine(), image.width(), image.height(), grey,
                   image.xRes, image.yRes},
                  jpegQuality, sampling, optimizeCoding);
}

std::optional<std::vector<std::uint8_t>> EncodeJpegRows(const JpegRows& rows, int jpegQuality,
                                                        JpegSampling sampling,
                                                        bool optimizeCoding) {
    if (rows.first == nullptr || rows.width <= 0 || rows.height <= 0) return std::nullopt;
    return Encode(rows.grey ? RowPixels::kGrey : RowPixels::kRgb, rows, jpegQuality, sampling,
                  optimizeCoding);
}

}  // namespace imaging
