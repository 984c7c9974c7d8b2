/*
 * Builds the flat OpenDocument XML by joining strings: a head common to both kinds, a body chosen
 * by target, and a frame that carries the image as base64. Both public functions test for
 * kOfficeWord, so a caller must give them the same target or the extension will not match the
 * content.
 */
#include "ocr/office_document.h"

#include <QByteArray>
#include <cstdio>

#include "store/office_lookup.h"

namespace {

// Stops inside the open quotes of office:mimetype; the text appended next must be the type, the
// closing quote and the bracket.
constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document"
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
    " office:version=\"1.3\" office:mimetype=\"";

// Four decimals, so 8.26772 becomes "8.2677in".
std::string Inches(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4fin", value);
    return buffer;
}

// The frame holding the image; `placement` adds the attributes that anchor it.
std::string ImageFrame(const OfficeImage& image, std::string_view placement) {
    // Base64 uses no character that XML would need escaped, so the bytes can stand directly as
    // element text.
    const QByteArray encoded = QByteArray(reinterpret_cast<const char*>(image.png.data()),
                                          static_cast<qsizetype>(image.png.size()))
                                   .toBase64();
    std::string frame = "<draw:frame draw:name=\"Image1\" ";
    frame += placement;
    frame += " svg:width=\"" + Inches(image.widthInches) + "\" svg:height=\"" +
             Inches(image.heightInches) + "\"><draw:image><office:binary-data>";
    frame.append(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    frame += "</office:binary-data></draw:image></draw:frame>";
    return frame;
}

}  // namespace

std::string MakeOfficeDocument(int target, const OfficeImage& image) {
    std::string xml(kHead);
    if (target == kOfficeWord) {
        xml += "application/vnd.oasis.opendocument.text\"><office:body><office:text><text:p>";
        // Anchored as a character, the frame sits in the paragraph's line like a letter.
        xml += ImageFrame(image, "text:anchor-type=\"as-char\"");
        xml += "</text:p></office:text></office:body></office:document>\n";
    } else {
        xml +=
            "application/vnd.oasis.opendocument.spreadsheet\"><office:body><office:spreadsheet>"
            "<table:table table:name=\"Sheet1\"><table:shapes>";
        // The frame is in table:shapes, so it belongs to the sheet and not to a cell, and starts
        // at the top left corner. The row with one empty cell follows because a table needs at
        // least one row.
        xml += ImageFrame(image, "svg:x=\"0in\" svg:y=\"0in\"");
        xml +=
            "</table:shapes><table:table-row><table:table-cell/></table:table-row>"
            "</table:table></office:spreadsheet></office:body></office:document>\n";
    }
    return xml;
}

std::string_view OfficeDocumentExtension(int target) {
    return target == kOfficeWord ? ".fodt" : ".fods";
}
