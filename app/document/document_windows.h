// What the document asks of the windows around it: the two panes that show
// the current folder, the folder tree's selection, the hidden imaging
// control, the notice shown while a large folder is read, the progress
// dialog of an import, the new order of a document's pages, the titles of
// a document and its pages, and the settings.
// The main view's side implements it; tests use a fake.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/records.h"

class ImportProgress;
class ListPaneApi;
class ThumbnailPaneApi;
struct SettingsBlock;

namespace imaging {
class ImagingControl;
}

// A notice with a main and a sub message, shown until it is destroyed.
class DocumentNotice {
public:
    virtual ~DocumentNotice() = default;
    // 0: the main message; any other line: the sub message.
    virtual void SetText(int line, const std::string& text) = 0;
};

class DocumentWindows {
public:
    virtual ~DocumentWindows() = default;

    virtual ThumbnailPaneApi& ThumbnailPane() = 0;
    virtual ListPaneApi& ListPane() = 0;
    // Leaves no folder selected in the tree.
    virtual void ClearTreeSelection() = 0;

    // The hidden imaging control, made when missing and made anew when
    // `recreate` is set; null when it cannot be made (the user was told).
    virtual imaging::ImagingControl* PrepareLeadControl(bool recreate) = 0;
    virtual void DestroyLeadControl() = 0;

    // Shows a notice over the main window.
    virtual std::unique_ptr<DocumentNotice> ShowNotice(const std::string& caption,
                                                       const std::string& mainText,
                                                       const std::string& subText) = 0;

    // Shows the import progress dialog over the main window, which stays
    // disabled until the dialog goes.
    virtual std::unique_ptr<ImportProgress> ShowImportProgress() = 0;

    // Asks the user for a new order of a document's pages, given in their
    // present order: their former positions (from 0) in the new order, or
    // nothing when the user cancelled.
    virtual std::optional<std::vector<int>> AskPageOrder(const std::vector<ItemInfo>& pages) = 0;

    // Lets the user retitle the stack at holder entry `index` and its pages,
    // and stores what was changed: true when the user confirmed.
    virtual bool ChangeTitles(int index) = 0;

    virtual const SettingsBlock& Settings() const = 0;
};
