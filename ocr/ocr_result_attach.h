// Records the texts a batch OCR made for pages as the pages' attached texts,
// in the current folder or among search hits.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "store/item_entry.h"
#include "store/records.h"

class CFolderDB;
namespace search {
class CSearchDB;
}

// A page whose text is to be made by OCR: its file, its document as the
// pane holds it, its page number (0 for a single item) and its record.
struct NeedOcrPage {
    std::string path;
    ItemEntry entry;
    std::int32_t pageNo = 0;
    ItemInfo info;
};

// Where the pages' records are: the current folder's database, or (when it
// is null) the search database's hit folders.
struct OcrResultRecords {
    CFolderDB* folder = nullptr;
    search::CSearchDB* hits = nullptr;
};

// For every page whose prepared copy (`prepared[i]`, empty when it was not
// prepared) has a text beside it (the copy's path + ".TXT"): the text
// replaces the page's attached text (the page's path + ".TXT") and only then
// the record gets TextExt "TXT" and today as its last-modified date, and so
// does the page's stack. Answers the attached texts made, in page order; a
// page whose text could not be attached keeps its old text and record.
std::vector<std::string> AttachOcrResults(const OcrResultRecords& records,
                                          std::span<const NeedOcrPage> pages,
                                          std::span<const std::string> prepared);
