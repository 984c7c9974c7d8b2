// The class word of a file being imported or registered: what kind of
// document it becomes, the levels its item row gets and where its thumbnail
// comes from, packed into 32 bits.
#pragma once

#include <cstdint>
#include <string>

#include "store/records.h"

using ImportClass = std::uint32_t;

namespace import_class {

// Bits 0-5: where the thumbnail comes from.
inline constexpr ImportClass kThumbMask = 0x3F;
inline constexpr ImportClass kThumbImage = 0x01;    // the page loaded into the imaging control
inline constexpr ImportClass kThumbSpool = 0x02;    // a page of the converted spool file
inline constexpr ImportClass kThumbDrawing = 0x04;  // the converted drawing
inline constexpr ImportClass kThumbHtml = 0x08;     // the HTML page's rendered picture
inline constexpr ImportClass kThumbPrinter = 0x10;  // captured through the virtual printer
inline constexpr ImportClass kThumbNone = 0x20;

// Bits 24-29: the kind of document.
inline constexpr ImportClass kKindMask = 0x3F000000;
inline constexpr ImportClass kKindRaster = 0x01000000;   // pages the imaging control reads
inline constexpr ImportClass kKindSpool = 0x02000000;    // converted to TIFF pages
inline constexpr ImportClass kKindDrawing = 0x04000000;  // converted to a 1-bit bitmap
inline constexpr ImportClass kKindHtml = 0x08000000;     // reserved: HTML pages are other files
inline constexpr ImportClass kKindText = 0x10000000;
inline constexpr ImportClass kKindOther = 0x20000000;  // stored byte for byte

// Bits 12-13: whether the file is an OLE compound file.
inline constexpr ImportClass kOleMask = 0x3000;
inline constexpr ImportClass kOleNo = 0x1000;
inline constexpr ImportClass kOleYes = 0x2000;

// The words of each kind of file, without their OLE bits.
inline constexpr ImportClass kPdf = 0x20020410;
inline constexpr ImportClass kText = 0x10040120;
inline constexpr ImportClass kOfficeDocument = 0x20010410;  // ".DOC", ".XLS", ".XLB"
inline constexpr ImportClass kWordProcessor = 0x20010120;  // ".JSW", ".JAW", ".JBW", ".JFW", ".JTD"
// An HTML page (".htm", ".html"): stored byte for byte like an other file,
// its thumbnail the page as a renderer draws it.
inline constexpr ImportClass kHtmlPage = 0x20020408;
inline constexpr ImportClass kSpool = 0x02010202;
inline constexpr ImportClass kDrawing = 0x04010204;
// These two replace the OLE bits.
inline constexpr ImportClass kRaster = 0x01011201;
inline constexpr ImportClass kOther = 0x20011120;

// Bits 8-10: the image level of the item row.
inline constexpr ImportClass kImageLevelMask = 0x700;
inline constexpr ImportClass kImageLevelPage = 0x200;  // an image page, its thumbnail from itself
inline constexpr ImportClass kImageLevelPrinted = 0x400;  // a printed document (PDF, office, HTML)

// The levels of the item row a class word makes.
inline std::int32_t ImageLevelOf(ImportClass word) {
    switch (word & kImageLevelMask) {
        case kImageLevelPage:
            return 1;
        case kImageLevelPrinted:
            return 2;
        default:
            return 0;
    }
}

inline std::int32_t OleLevelOf(ImportClass word) {
    return (word & kOleMask) == kOleYes ? 2 : 0;
}

inline std::int32_t FullTextLevelOf(ImportClass word) {
    switch (word & 0x70000) {
        case 0x20000:
            return 1;
        case 0x40000:
            return 3;
        default:
            return 0;
    }
}

// A new item row of class `word` stored with `extension`, dated `today`
// (yyyymmdd): its levels from the class word.
inline ItemInfo NewItemOfClass(ImportClass word, const std::string& extension, std::int32_t today) {
    ItemInfo item;
    item.ItemExt = extension;
    item.ImageLevel = ImageLevelOf(word);
    item.OLELevel = OleLevelOf(word);
    item.FullTextLevel = FullTextLevelOf(word);
    item.OfficialDate = item.LastModifiedDate = item.LastAccessedDate = today;
    return item;
}

}  // namespace import_class
