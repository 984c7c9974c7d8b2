// The import descriptions of the handwriting product: a profile file that it
// leaves, with the page files it lists, in the import work folder. Section
// "Command" gives the number of documents ("ImportObjCount") and of pages
// ("ImportItemTotal"); section "ImportObj<n>" gives document n's page count
// ("ItemCount"), title ("StackTitle") and for page j its file's title
// ("ItemTitle<j>"), extension ("ItemExt<j>") and the extension of its
// attached text ("ItemAttachedExt<j>", empty for none). Every value is
// checked before it names a file.
#pragma once

#include <optional>
#include <string>

#include "import/outside/fb2_data.h"

// The most documents, and pages of one document or of all, a description
// may list.
inline constexpr int kMaxDescribedCount = 10000;

struct DescriptionCounts {
    int documents = 0;
    int pages = 0;
};

// The two counts; nothing when either is negative or above the maximum.
std::optional<DescriptionCounts> ReadDescriptionCounts(const std::string& description);

// Document `n` (from 1): its title as written, the description's folder as
// its source, and per page the file
// (title "." extension) as source and item title, and the attached text
// (the file's name, "." and the attached extension) or "". No pages when
// its "ItemCount" is 0. Nothing when a value is refused: a count out of
// range, a value of 260 bytes or more or not readable as text, a page title
// that is no plain file name, an extension that is empty, longer than 8
// bytes or breaks the title rule.
std::optional<ImportBatch> ReadDescribedDocument(const std::string& description, int n);
