// The model of one searchable PDF page: its size and resolution, its image
// as ready-to-embed JPEG or Group 4 data, and the recognised text lines with
// a move for every character, all in PDF points (1/72 inch). The PDF
// conversion fills one per page and hands it to PdfDocument::AddPage.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ocr/ocr_engine.h"
#include "ocr/pdf_image_item.h"
#include "ocr/pdf_text_line.h"
#include "platform/kvtimgio/kvtimgio.h"

namespace ocr {

struct PdfPageSize {
    int width = 3305;  // pixels
    int height = 4677;
    int dpi = 400;  // 0 or less: the image records none
    // The resolution taken when `dpi` is 0 or less (the settings'
    // KankyoBmpRes); 400 when this is 0 or less too.
    int unrecordedDpi = 0;
};

class PdfPageSource {
public:
    // The character CP932 cannot hold is written as this one (U+3013).
    static constexpr std::string_view kSubstitute = "\x81\xAC";

    void SetPageSize(const PdfPageSize& size);

    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    int Dpi() const { return dpi_; }
    // The page in points: pixels x 72 / dpi, rounded.
    int WidthPoints() const;
    int HeightPoints() const;
    // `pixels` in points at the page's resolution, rounded.
    int Points(std::int64_t pixels) const;

    // Adds one line of UTF-8 text with one box (image pixels) per
    // character. Characters without a box are cut off; a line left with no
    // character is not added. Returns the number of lines.
    int AddTextLine(std::string_view text, std::span<const CharBox> boxes);
    // Adds the lines of a recognised page text (UTF-8, lines ended by CR,
    // LF or both; blanks and tabs are not characters and have no box), the
    // boxes taken in text order. Returns the number of lines.
    int AddRecognisedText(std::string_view text, std::span<const CharBox> boxes);
    // How many characters of the added lines CP932 could not hold and were
    // written as kSubstitute.
    int Substitutions() const { return substitutions_; }

    // Adds the first page of an image file. False, with no image added and
    // no work file left, when it cannot be read or encoded.
    bool AddImageFile(const std::string& path);
    // Adds the image of a loaded record (1, 8 or 24 bits per pixel), as
    // AddImageFile does after loading.
    bool AddImage(const CPictInfo& record);

    const std::vector<PdfTextLine>& TextLines() const { return lines_; }
    const std::vector<PdfImageItem>& Images() const { return images_; }
    int TextLineCount() const { return static_cast<int>(lines_.size()); }
    int ImageCount() const { return static_cast<int>(images_.size()); }

private:
    int pixelWidth_ = 3305;
    int pixelHeight_ = 4677;
    int dpi_ = 400;
    int substitutions_ = 0;
    std::vector<PdfTextLine> lines_;
    std::vector<PdfImageItem> images_;
};

}  // namespace ocr
