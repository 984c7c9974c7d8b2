// Renames the files of one page (a single item or a page of a stack): its
// page file (title "." extension) and, when it has one, its attached text
// (that name "." TextExt). Nothing is ever replaced or deleted: a name taken
// on disk refuses the rename, and a failure halfway moves the page file
// back. A change of ASCII case alone is carried out on file systems that
// ignore case too. A page file missing on disk is no failure: only the
// attached text, if there, is renamed.
#pragma once

#include <string>

enum class PageRenameOutcome {
    Renamed,
    ReadOnly,     // the page file is write-protected
    NameTaken,    // a file stands under the new page name
    NameTooLong,  // the file system refuses the new name's length
    Failed,       // the page file could not be renamed otherwise
    TextFailed,   // the attached text could not be renamed; the page moved back
};

struct PageRename {
    PageRenameOutcome outcome = PageRenameOutcome::Renamed;
    bool pageMoved = false;
    bool textMoved = false;
};

// Renames folder/oldName to folder/newName and folder/oldName.textExt to
// folder/newName.textExt (an empty `textExt`: the page has no attached
// text).
PageRename RenamePageFiles(const std::string& folder, const std::string& oldName,
                           const std::string& newName, const std::string& textExt);

// Moves back what a rename that succeeded moved (when what follows it
// failed).
void UndoPageRename(const std::string& folder, const std::string& oldName,
                    const std::string& newName, const std::string& textExt, const PageRename& done);
