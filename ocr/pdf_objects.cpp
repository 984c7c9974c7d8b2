/*
 * Formats PDF objects and content pieces as byte strings, without keeping any state. Callers
 * supply the object numbers, and the texts point to each other through them, so a number passed
 * here must be the one under which the object is written. Two links run through several functions:
 * image names join the page resources to the drawing commands, and marked-content ids join page
 * content to structure elements through the parent tree. Text for information and structure values
 * goes through ToPdfHexString, while page text is written as the raw bytes its font's encoding
 * expects.
 */
#include "ocr/pdf_objects.h"

#include <cstdio>
#include <cstdlib>

#include "platform/utf8.h"

namespace ocr::pdf {
namespace {

std::string Num(long long value) {
    return std::to_string(value);
}

std::string Head(int number) {
    return Num(number) + " 0 obj\r\n";
}

std::string Ref(int number) {
    return Num(number) + " 0 R";
}

// "N 0 R " for every number.
std::string RefList(const std::vector<int>& numbers) {
    std::string list;
    for (int number : numbers)
        list += Ref(number) + " ";
    return list;
}

// The code points of valid UTF-8 text.
std::u32string CodePoints(std::string_view utf8) {
    std::u32string points;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t length = platform::Utf8CharLength(utf8, pos);
        const auto lead = static_cast<unsigned char>(utf8[pos]);
        // The shift leaves just the payload bits of the lead byte: for the three bytes E5 9B B3
        // the mask is 0x0F, which gives 5, then 0x15B and at last U+56F3.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i)
            c = (c << 6) | (static_cast<unsigned char>(utf8[pos + i]) & 0x3F);
        points += c;
        pos += length;
    }
    return points;
}

// The masks keep both halves to two digits, so four digits and the final zero fill the buffer
// exactly.
void AppendUnit(std::string& hex, unsigned unit) {
    char digits[5];
    std::snprintf(digits, sizeof digits, "%02X%02X", (unit >> 8) & 0xFF, unit & 0xFF);
    hex += digits;
}

// The hex text of a structure element's value: "FEFF" and the text, or
// nothing for an empty value.
std::string MarkedHex(std::string_view utf8) {
    return utf8.empty() ? std::string() : "FEFF" + ToPdfHexString(utf8);
}

// The language escape before every document information value: "ja"
// between two escape characters, after the byte-order mark.
constexpr std::string_view kInfoPrefix = "FEFF001B6A61001B";

// All values but the index are ready-made PDF syntax that goes into the font objects unchanged.
struct JapaneseFont {
    int index;
    const char* name;
    const char* encoding;
    const char* flags;
    const char* bbox;
    const char* capHeight;
    const char* xHeight;
    const char* ascent;
    const char* descent;
    const char* panose;
};

// The encodings are predefined Shift-JIS character maps, H for horizontal and V for vertical
// writing, so text shown in these fonts must be Shift-JIS bytes. Each index must match an entry of
// kPageFonts. In the names, # and two hex digits stand for one byte.
constexpr JapaneseFont kJapaneseFonts[] = {
    {0, "/#82l#82r#96#BE#92#A9", "/90ms-RKSJ-H", "7", "[ -250 -140 600 860 ]", "860", "602", "860",
     "-140", "010502020609000000000000"},
    {4, "/@#82l#82r#96#BE#92#A9", "/90ms-RKSJ-V", "7", "[ -250 -136 600 864 ]", "864", "604", "864",
     "-136", "010502020609000000000000"},
    {1, "/#82l#82r#83S#83V#83b#83N", "/90ms-RKSJ-H", "5", "[ -250 -140 600 860 ]", "860", "602",
     "860", "-140", "0805020B0609000000000000"},
};

// Null tells the caller that the index belongs to a simple font.
const JapaneseFont* JapaneseFontOf(int index) {
    for (const JapaneseFont& font : kJapaneseFonts)
        if (font.index == index) return &font;
    return nullptr;
}

}  // namespace

std::string ToPdfHexString(std::string_view utf8) {
    std::string hex;
    for (char32_t c : CodePoints(platform::ReplaceInvalidUtf8(utf8))) {
        if (c < 0x10000) {
            AppendUnit(hex, static_cast<unsigned>(c));
        } else {
            // Beyond U+FFFF a character takes two units, a surrogate pair: U+20BB7 leaves 0x10BB7,
            // whose upper bits give D842 and lower ten bits DFB7.
            const char32_t v = c - 0x10000;
            AppendUnit(hex, 0xD800 + static_cast<unsigned>(v >> 10));
            AppendUnit(hex, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
        }
    }
    return hex;
}

std::string PdfDate(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    const long offset = local.tm_gmtoff;
    // The sign is printed apart, so the absolute value is split: 32400 seconds give 540 minutes
    // and "+09'00'", -12600 give 210 and "-03'30'". The remainder keeps the hours below 24.
    const int minutes = static_cast<int>(std::labs(offset) / 60 % (24 * 60));
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%c%02d'%02d'", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}

// A value that was never set still gets the prefix, so its string is not empty. The date is plain
// ASCII and goes in as a literal string.
std::string InfoObject(const PdfInfoTexts& texts, std::string_view date) {
    const auto field = [](const char* key, const std::string& hex) {
        return std::string(key) + " <" + std::string(kInfoPrefix) + hex + ">\r\n";
    };
    return Head(kInfo) + "<<\n" + field("/Creator", texts.creator) +
           "/CreationDate (D:" + std::string(date) + ")\r\n" + field("/Producer", texts.producer) +
           field("/Title", texts.title) + field("/Subject", texts.subject) +
           field("/Author", texts.author) + field("/Keywords", texts.keywords) + ">>\nendobj\r\n";
}

std::string ProcSetObject(bool withImages) {
    return Head(kProcSet) + (withImages ? "[ /PDF /Text /ImageB /ImageC ]" : "[ /PDF /Text ]") +
           "\r\nendobj\r\n";
}

// `firstPage` is an object number, not a page index; the document opens there, fitted to the
// window.
std::string CatalogObject(int firstPage) {
    return Head(kCatalog) + "<<\r\n/Type /Catalog\r\n/Pages " + Ref(kPages) +
           "\r\n/StructTreeRoot " + Ref(kStructTreeRoot) +
           "\r\n/MarkInfo << /Marked true >>\r\n/OpenAction [ " + Ref(firstPage) +
           " /Fit ]\r\n"
           "/DefaultGray [/CalGray\r\n<<\r\n/WhitePoint [0.9643 1 0.8251 ]\r\n/Gamma 1.9002\r\n"
           ">>\r\n]\r\n/DefaultRGB [/CalRGB\r\n<<\r\n/WhitePoint [0.9643 1 0.8251 ]\r\n"
           "/Gamma [1.9002 1.9002 1.9002 ]\r\n"
           "/Matrix [0.5347 0.2919 0.0252 0.3 0.653 0.1177 0.129 0.055 0.6812 ]\r\n"
           ">>\r\n]\r\n>>\r\nendobj\r\n";
}

// The page tree is flat: all pages are direct children, so the count equals the number of entries.
std::string PagesObject(const std::vector<int>& pages) {
    return Head(kPages) + "<<\r\n/Type /Pages\r\n/Kids [ " + RefList(pages) + "]\r\n/Count " +
           Num(static_cast<long long>(pages.size())) + "\r\n>>\r\nendobj\r\n";
}

// Uses three numbers in a row, ref.number to ref.number + 2, which kPageFonts must leave free: the
// font at 5 takes 5, 6 and 7, and the next starts at 8. The result is empty for an index that is
// not in the table.
std::vector<std::string> JapaneseFontObjects(const PdfFontRef& ref) {
    const JapaneseFont* font = JapaneseFontOf(ref.index);
    if (!font) return {};
    const std::string name = font->name;
    const std::string type0 =
        Head(ref.number) + "<<\r\n/Type /Font\r\n/Subtype /Type0\r\n/Name /F" + Num(font->index) +
        "\r\n/BaseFont " + name + "\r\n/DescendantFonts [ " + Ref(ref.number + 1) +
        " ]\r\n/Encoding " + font->encoding + "\r\n>>\r\nendobj\r\n";
    // Widths are in thousandths of the font size: 1000 by default, a full square, and 500 for the
    // character ids 231 to 389 and 631.
    const std::string cid =
        Head(ref.number + 1) + "<<\r\n/Type /Font\r\n/Subtype /CIDFontType2\r\n/BaseFont " + name +
        "\r\n/WinCharSet 128 /FontDescriptor " + Ref(ref.number + 2) +
        "\r\n/CIDSystemInfo\r\n<<\r\n/Registry(Adobe)\r\n/Ordering(Japan1)\r\n/Supplement 2\r\n"
        ">>\r\n/DW 1000\r\n/W [\r\n231 389 500\r\n631 631 500\r\n]\r\n>>\r\nendobj\r\n";
    const std::string descriptor =
        Head(ref.number + 2) + "<<\r\n/Type /FontDescriptor\r\n/FontName " + name + "\r\n/Flags " +
        font->flags + "\r\n/FontBBox " + font->bbox +
        "\r\n/MissingWidth 500\r\n/StemV 91\r\n/StemH 91\r\n/ItalicAngle 0\r\n/CapHeight " +
        font->capHeight + "\r\n/XHeight " + font->xHeight + "\r\n/Ascent " + font->ascent +
        "\r\n/Descent " + font->descent +
        "\r\n/Leading 0\r\n/MaxWidth 1000\r\n/AvgWidth 500\r\n/Style\r\n<< /Panose <" +
        font->panose + "> >>\r\n>>\r\nendobj\r\n";
    return {type0, cid, descriptor};
}

// Any index other than 2 becomes Arial. The encoding takes one byte per character, unlike the
// Japanese fonts.
std::string SimpleFontObject(const PdfFontRef& ref) {
    return Head(ref.number) + "<<\r\n/Type /Font\r\n/Subtype /TrueType\r\n/Name /F" +
           Num(ref.index) + "\r\n/BaseFont " + (ref.index == 2 ? "/TimesNewRoman" : "/Arial") +
           "\r\n/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n";
}

std::string StructTreeRootObject() {
    return Head(kStructTreeRoot) + "<<\r\n/Type /StructTreeRoot\r\n/ParentTree " +
           Ref(kParentTree) + "\r\n/K [ " + Ref(kDocumentElement) + " ]\r\n>>\r\nendobj\r\n";
}

// The order of `elements` is the reading order of the document.
std::string DocumentElementObject(const std::vector<int>& elements) {
    return Head(kDocumentElement) + "<<\r\n/Type /StructElem\r\n/S /Document\r\n/P " +
           Ref(kStructTreeRoot) + "\r\n/K [ " + RefList(elements) + "]\r\n>>\r\nendobj\r\n";
}

// Leads from page content back to its element: a page's StructParents is the key here, and the
// marked-content id is the index in the array found. With arrays 21 and 27 the list reads "0 21 0
// R 1 27 0 R". Counting up keeps the keys sorted, as a number tree requires.
std::string ParentTreeObject(const std::vector<int>& mcidArrays) {
    std::string nums;
    for (std::size_t i = 0; i < mcidArrays.size(); ++i)
        nums += Num(static_cast<long long>(i)) + " " + Ref(mcidArrays[i]) + " ";
    return Head(kParentTree) + "<<\r\n/Nums [ " + nums + "]\r\n>>\r\nendobj\r\n";
}

// Every page lists all the fonts, used or not, so its content can name any of them. The images are
// only the page's own, under the names that FigureContent draws.
std::string PageObject(const PdfPageRefs& page) {
    std::string fonts;
    for (const PdfFontRef& font : kPageFonts)
        fonts += "/F" + Num(font.index) + " " + Ref(font.number) + "\r\n";
    std::string images;
    for (const PdfFontRef& image : page.images)
        images += "/im" + Num(image.index) + " " + Ref(image.number) + "\r\n";
    return Head(page.number) + "<<\r\n/Type /Page\r\n/Parent " + Ref(kPages) +
           "\r\n/Resources <<\r\n/Font <<\r\n" + fonts + ">>\r\n/XObject <<\r\n" + images +
           ">>\r\n/ProcSet " + Ref(kProcSet) + "\r\n>>\r\n/Contents [ " + Ref(page.contents) +
           " ]\r\n/MediaBox [ 0 0 " + Num(page.width) + " " + Num(page.height) +
           " ]\r\n/StructParents " + Num(page.structParents) + "\r\n>>\r\nendobj\r\n";
}

// The length covers `content` alone. The pieces made by FigureContent and TextLineContent end in a
// line break, so "endstream" starts on a line of its own.
std::string ContentStreamObject(int number, std::string_view content) {
    return Head(number) + "<<\r\n/Length " + Num(static_cast<long long>(content.size())) +
           "\r\n>>\rstream\r\n" + std::string(content) + "endstream\r\nendobj\r\n";
}

// The position in the array is the marked-content id, so `elements` must be in the order in which
// the ids were given.
std::string McidArrayObject(int number, const std::vector<int>& elements) {
    return Head(number) + "[ " + RefList(elements) + "]\r\nendobj\r\n";
}

std::string ImageObject(int number, int index, const PdfImageItem& image) {
    std::string dictionary =
        Head(number) + "<<\r\n/Type /XObject\r\n/Subtype /Image\r\n/Name /im" + Num(index) + "\r\n";
    // K -1 selects Group 4. As no end-of-block mark is expected, the decoder stops by the row
    // count, so Columns and Rows must match the encoded data. With BlackIs1 false, black runs
    // decode to 0, which is black in DeviceGray.
    if (image.bits == 1) {
        const std::string columns = Num(image.pixelWidth);
        const std::string rows = Num(image.pixelHeight);
        dictionary += "/Width " + columns + "\r\n/Height " + rows +
                      "\r\n/BitsPerComponent 1\r\n/ColorSpace /DeviceGray\r\n/Length " +
                      Num(image.Length()) +
                      "\r\n/Filter /CCITTFaxDecode\r\n/DecodeParms\r\n<<\r\n/K -1\r\n"
                      "/EndOfLine false\r\n/EncodeByteAlign false\r\n/Columns " +
                      columns + "\r\n/Rows " + rows +
                      "\r\n/EndOfBlock false\r\n/BlackIs1 false\r\n"
                      "/DamagedRowsBeforeError -1\r\n>>\r\n>>\r\nstream\r\n";
    } else {
        // Eight bits is the depth of one component, so it holds for grey as well as for 24-bit
        // colour, which has three.
        dictionary += "/Filter /DCTDecode\r\n/Width " + Num(image.pixelWidth) + "\r\n/Height " +
                      Num(image.pixelHeight) + "\r\n/BitsPerComponent 8\r\n/ColorSpace " +
                      (image.bits == 24 ? "/DeviceRGB" : "/DeviceGray") + "\r\n/Length " +
                      Num(image.Length()) + "\r\n>>\r\nstream\r\n";
    }
    // The line break before "endstream" is not part of the stated length.
    return dictionary + image.data + "\rendstream\r\nendobj\r\n";
}

// The parent is always the Document element, so the structure is one level deep. `mcid` is unique
// only within a page, which is why the page is stated too. Empty texts are written as "<>".
std::string StructElementObject(int number, std::string_view type, int mcid, int page,
                                std::string_view title, std::string_view alternative,
                                std::string_view language) {
    return Head(number) + "<<\r\n/Type /StructElem\r\n/S /" + std::string(type) + "\r\n/P " +
           Ref(kDocumentElement) + "\r\n/K [ " + Num(mcid) + " ]\r\n/Pg " + Ref(page) + "\r\n/T <" +
           MarkedHex(title) + ">\r\n/Alt <" + MarkedHex(alternative) + ">\r\n/Lang <" +
           MarkedHex(language) + ">\r\n>>\r\nendobj\r\n";
}

// Images are drawn in a unit square, which the matrix stretches to the size in points and moves to
// x, y: "595 0 0 842 0 0 cm" fills a 595 by 842 page from its lower left corner. q and Q confine
// the matrix to the image, or the text after it would be scaled as well.
std::string FigureContent(int mcid, int index, const PdfImageItem& image) {
    return "/Figure << /MCID " + Num(mcid) + " >>\rBDC\rq\r" + Num(image.width) + " 0 0 " +
           Num(image.height) + " " + Num(image.x) + " " + Num(image.y) + " cm\r/im" + Num(index) +
           " Do\rQ\rEMC\r";
}

// Needs a step pair and a byte count for each character, and as many bytes in `text` as the counts
// add up to.
std::string TextLineContent(int mcid, const PdfTextLine& line) {
    std::string characters;
    std::size_t at = 0;
    for (int i = 0; i < line.CharCount(); ++i) {
        // TD moves relative to the start of the previous character, and BT begins at the page
        // origin, so the first step is the line's position. The y step is negated because PDF
        // counts upwards: steps 12 and 3 become "12 -3 TD".
        characters += Num(line.xSteps[i]) + " " + Num(-line.ySteps[i]) + " TD\r<";
        // `at` runs on over all characters, as one may take several bytes: a two-byte character 88
        // 9F becomes <889F>.
        for (int b = 0; b < line.byteCounts[i]; ++b) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02X",
                          static_cast<unsigned char>(line.text[at++]));
            characters += digits;
        }
        characters += "> Tj\r";
    }
    // Spacing and scaling are set anew for each line, because these settings outlast a text block.
    return "/P << /MCID " + Num(mcid) + " >>\rBDC\rBT\r0 0 0 rg \r0 Tc 0 Tw 100 Tz " +
           Num(line.renderMode) + " Tr\r/F" + Num(line.fontIndex) + " " + Num(line.fontSize) +
           " Tf\r" + characters + "\rET\rEMC\r";
}

// `offsets` must start with object 1 and leave no number out, as entries are found by position.
// The size is one more than their count, for the free entry of object 0.
std::string CrossReference(const std::vector<long long>& offsets, long long xrefOffset) {
    const long long size = static_cast<long long>(offsets.size()) + 1;
    std::string table = "xref\r\n0 " + Num(size) + "\r\n0000000000 65535 f\r\n";
    for (long long offset : offsets) {
        char entry[32];
        // Each entry must be exactly 20 bytes, line end included, because readers jump to it by
        // number: offset 1234 gives "0000001234 00000 n" and CR LF.
        std::snprintf(entry, sizeof entry, "%010lld 00000 n\r\n", offset);
        table += entry;
    }
    return table + "trailer\r\n<<\r\n/Size " + Num(size) + "\r\n/Root " + Ref(kCatalog) +
           "\r\n/Info " + Ref(kInfo) + "\r\n>>\r\nstartxref\r\n" + Num(xrefOffset) +
           "\r\n%%EOF\r\n";
}

}  // namespace ocr::pdf
