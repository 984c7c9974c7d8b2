// The text of each kind of object of the searchable PDF files, from
// "N 0 obj" to "endobj". The layouts are the file format that the system's
// own PDF reader and outside readers take; PdfDocument numbers the objects
// and puts them in order.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "ocr/pdf_image_item.h"
#include "ocr/pdf_text_line.h"

namespace ocr::pdf {

// Object numbers of the objects every file has, in the order they are made.
inline constexpr int kInfo = 1;
inline constexpr int kProcSet = 2;
inline constexpr int kCatalog = 3;
inline constexpr int kPages = 4;
inline constexpr int kStructTreeRoot = 16;
inline constexpr int kDocumentElement = 17;
inline constexpr int kParentTree = 18;
inline constexpr int kFixedObjects = 18;

// The fonts: name index and the number of the font's first object, in the
// order a page lists them. The first three are Shift-JIS fonts of three
// objects each (font, CID font, descriptor), the last two simple ones.
struct PdfFontRef {
    int index;
    int number;
};
inline constexpr PdfFontRef kPageFonts[] = {{0, 5}, {4, 8}, {1, 11}, {2, 14}, {3, 15}};

// UTF-8 text as UTF-16 code units, each four upper-case hex digits, high
// byte first; a byte that is no part of a character counts as U+FFFD.
std::string ToPdfHexString(std::string_view utf8);

// "YYYYMMDDHHMMSS" of `when` in local time followed by its offset from UTC
// as "+HH'MM'" or "-HH'MM'".
std::string PdfDate(std::time_t when);

// The document information values as hex text (ToPdfHexString).
struct PdfInfoTexts {
    std::string creator;
    std::string producer;
    std::string title;
    std::string subject;
    std::string author;
    std::string keywords;
};

std::string InfoObject(const PdfInfoTexts& texts, std::string_view date);
std::string ProcSetObject(bool withImages);
std::string CatalogObject(int firstPage);
std::string PagesObject(const std::vector<int>& pages);
// The three objects of a Shift-JIS font (font, CID font, descriptor),
// numbered from the font's number on.
std::vector<std::string> JapaneseFontObjects(const PdfFontRef& font);
std::string SimpleFontObject(const PdfFontRef& font);
std::string StructTreeRootObject();
std::string DocumentElementObject(const std::vector<int>& elements);
std::string ParentTreeObject(const std::vector<int>& mcidArrays);

struct PdfPageRefs {
    int number = 0;
    int contents = 0;
    int width = 0;  // points
    int height = 0;
    int structParents = 0;
    std::vector<PdfFontRef> images;  // image index and object number
};
std::string PageObject(const PdfPageRefs& page);
std::string ContentStreamObject(int number, std::string_view content);
std::string McidArrayObject(int number, const std::vector<int>& elements);
std::string ImageObject(int number, int index, const PdfImageItem& image);
std::string StructElementObject(int number, std::string_view type, int mcid, int page,
                                std::string_view title, std::string_view alternative,
                                std::string_view language);

// The content stream pieces of an image and of a text line.
std::string FigureContent(int mcid, int index, const PdfImageItem& image);
std::string TextLineContent(int mcid, const PdfTextLine& line);

// "xref" up to "%%EOF": the table of `offsets` (of objects 1, 2, ...) and
// the trailer.
std::string CrossReference(const std::vector<long long>& offsets, long long xrefOffset);

}  // namespace ocr::pdf
