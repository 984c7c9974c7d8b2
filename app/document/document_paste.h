// DocumentPaste: pastes the documents that clipboard references name into
// the current folder of the document. A reference into the same folder
// duplicates its document there; one into another folder copies the files
// (never over an existing file) and then the records, the source folder's
// database opened read-only. The source folder is never changed. Clashes
// of titles and file names skip their document; the registration limit, a
// failed copy (the files of that document copied so far removed again) or
// a full disk stop the paste. The user is told of each.
#pragma once

#include <string>
#include <vector>

#include "app/core/clipboard_block.h"

class CFB3Doc;

class DocumentPaste {
public:
    enum class Result {
        // Every reference was handled (pasted, or skipped with a message).
        Done,
        // The paste stopped part-way: the limit, a failed copy or a
        // duplicate that stopped.
        Stopped,
        // The target folder was refused before any reference was handled.
        NotStarted,
    };

    explicit DocumentPaste(CFB3Doc& document);

    // Pastes into the folder `target` (no trailing "/"), which the document
    // makes current; the pane is filled anew from it afterwards unless the
    // paste did not start.
    Result Paste(const std::string& target,
                 const std::vector<clipboard_block::DocumentReference>& references);

private:
    CFB3Doc& document_;
};
