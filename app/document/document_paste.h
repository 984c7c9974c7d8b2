// DocumentPaste: pastes the documents that clipboard references name into
// the current folder of the document. A reference into the same folder
// duplicates its document there; one into another folder copies the files
// (never over an existing file) and then the records, the source folder's
// database opened read-only. The source folder is never changed. Clashes
// of titles and file names skip their document; the registration limit, a
// failed copy (the files of that document copied so far removed again) or
// a full disk stop the paste. The user is told of each.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/core/clipboard_block.h"
#include "store/folder_db.h"
#include "store/records.h"

class CFB3Doc;
class PasteClashCheck;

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
    using Reference = clipboard_block::DocumentReference;
    // After one reference: go on with the next, or stop the paste.
    enum class Step { Next, Stop };

    // The checks of the target and its database made current; false when
    // the paste must not start (the user was told).
    bool PrepareTarget(const std::string& target);
    Step PasteOne(const Reference& reference, PasteClashCheck& clashes);
    // A document of the target folder itself: duplicated there.
    Step Duplicate(const Reference& reference);
    Step PasteStack(const Reference& reference, PasteClashCheck& clashes);
    Step PasteItem(const Reference& reference, PasteClashCheck& clashes);
    // Copies the pages' files and then the document's rows; refuses a
    // document with a missing page file before anything is copied.
    Step CopyDocument(const ObjectKey& source, const std::vector<ItemInfo>& pages,
                      const std::string& name);
    // The copy of the document's rows, placed as a new cell; false when it
    // failed (shown) and nothing of it is in the target.
    bool CopyRecords(const ObjectKey& source);
    // Opens the source database read-only on `folder` unless it is open
    // there already; false when it cannot be read.
    bool OpenSource(const std::string& folder);
    void CloseSource();
    // A look-up of `title` (and for an item `extension`) in `db`: the number
    // found, 0 when there is none, nothing when it failed (shown).
    std::optional<std::int32_t> Find(CFolderDB& db, const Reference& reference) const;
    void TellNotFound(const std::string& name) const;

    CFB3Doc& document_;
    std::string target_;
    std::string canonicalTarget_;
    // The folder the paste copies from while it reads a run of references
    // of one folder.
    CFolderDB source_;
    std::string sourceFolder_;
};
