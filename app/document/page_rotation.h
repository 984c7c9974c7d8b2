// Turning the image pages of documents by a quarter or a half turn. Each
// page file is loaded into the imaging control, turned with white fill and
// written back in a format the control can save (a whole new file renamed
// over the old one); the page's stored thumbnail is turned likewise. A page
// whose file is missing, read-only, cannot be loaded or cannot be written is
// reported and left wholly as it was: file, thumbnail and dates. The pages
// and stacks turned get the day's last-modified and last-referenced dates at
// the end, in one write for the stacks and one for the pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"

class CFolderDB;
class CopyProgress;
struct SettingsBlock;
namespace imaging {
class ImagingControl;
}

class PageRotation {
public:
    // What turning one document came to.
    enum class Outcome {
        Untouched,        // no page turned
        Turned,           // some page turned, not the one the pane shows
        ShownPageTurned,  // the page the pane shows (a stack's current page, the item) turned
        Cancelled,        // the user cancelled before a page; what turned before stays turned
    };

    // `folder` is the current folder (no trailing "/"); `angle` 90, 180 or
    // 270 degrees clockwise.
    PageRotation(CFolderDB& db, imaging::ImagingControl& control, std::string folder,
                 const SettingsBlock& settings, CopyProgress& progress, int angle);

    // Turns the image pages of the document `key` names.
    Outcome RotateDocument(const ObjectKey& key);
    // Stores `today` (yyyymmdd) as last-modified and last-referenced date of
    // every stack and page turned so far.
    void StampDates(std::int32_t today);

private:
    enum class FileResult { Turned, Left, Cancelled };
    Outcome RotateStack(std::int32_t stackNo);
    Outcome RotateItem(std::int32_t itemNo);
    FileResult RotateFile(const ItemInfo& item);
    // Loads, turns and writes the page file; false when it was left as it
    // was (the user was told).
    bool RotatePageFile(const ItemInfo& item, const std::string& path);
    void RotateThumbnail(std::int32_t itemNo);

    CFolderDB& db_;
    imaging::ImagingControl& control_;
    std::string folder_;
    const SettingsBlock& settings_;
    CopyProgress& progress_;
    int angle_;
    std::vector<std::int32_t> stacks_;
    std::vector<std::int32_t> items_;
};
