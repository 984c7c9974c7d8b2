// Remaking the thumbnails of printed documents among the pages of the
// selected documents: each PDF, DOC, XLS or XLB page of printed content gets
// the thumbnail of the first page the virtual printer renders of it; image
// pages and other files keep theirs. The view runs one walk per command
// over the current folder, which must be open.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "import/document_capture.h"
#include "store/records.h"

class CFB3Doc;
class RegenerationProgress;

// Whether the item is a PDF or an office file (DOC, XLS, XLB, any case) of
// printed content, whose thumbnail the virtual printer makes.
bool IsPrintedDocument(const ItemInfo& item);

class ThumbnailRegeneration {
public:
    // What remaking the thumbnail of one item came to.
    enum class ItemResult { NotPrinted = 0, Made = 1, Failed = 2 };

    // `folder`: the current folder (ending in "/" or not).
    ThumbnailRegeneration(CFB3Doc& document, std::string folder, RegenerationProgress& progress,
                          PrinterCapture capture);

    // Walks `documents` in order, moving the bar by the documents done, until
    // the user cancels; `regenerated` is called for each document one of
    // whose pages got a new thumbnail, the cancelled one included. False when
    // the walk ended because a document's records could not be read (told):
    // the pane is then left as it is; true otherwise.
    bool Run(const std::vector<ObjectKey>& documents,
             const std::function<void(const ObjectKey&)>& regenerated);

    // Remakes the thumbnail of `item` from its file `path`; NotPrinted for a
    // page that is no PDF or office file of printed content.
    ItemResult RegenerateItemThumbnail(const ItemInfo& item, const std::string& path);

private:
    enum class Walk { Goes, Cancelled, Failed };
    struct DocumentResult {
        bool regenerated = false;
        Walk walk = Walk::Goes;
    };
    DocumentResult RegenerateStack(std::int32_t stackNo, int percent);
    DocumentResult RegenerateItem(std::int32_t itemNo, int percent);
    // Shows the page and the bar, then remakes its thumbnail; true when one
    // was made.
    bool RegeneratePage(const ItemInfo& page, int percent);

    CFB3Doc& document_;
    std::string folder_;
    RegenerationProgress& progress_;
    PrinterCapture capture_;
};
