// The checks that keep a pasted document from clashing with what the
// target folder holds: a document under its page's name, one whose file
// would be the page's attached text or whose attached text would be the
// page's file, and any file under the name of the page or of its attached
// text. Made per paste over the target folder's open database.
#pragma once

#include <optional>
#include <string>

#include "store/records.h"

class CFolderDB;

class PasteClashCheck {
public:
    // `folder` without a trailing "/"; messages carry `caption`.
    PasteClashCheck(CFolderDB& db, std::string folder, std::string caption);

    // How a file under the page's own name is told: as a document of that
    // name (a single item) or as a file (a page of a stack).
    enum class FileClash { AsDocument, AsFile };

    // True when `page` may not be pasted (the user was told of the clash,
    // or of a failed look-up).
    bool Refused(const ItemInfo& page, FileClash fileClash);

    // Tells the user that the folder holds a document named `name`.
    void TellDocumentClash(const std::string& name) const;

private:
    // Whether the folder holds an item named title "." extension; nothing
    // when the look-up failed (shown). A name that breaks the title rule
    // cannot be there.
    std::optional<bool> HasItem(const std::string& title, const std::string& extension) const;
    // The message when a document clashes with the page named `name`; empty
    // when none does; nothing when a look-up failed.
    std::optional<std::string> DocumentClash(const ItemInfo& page, const std::string& name) const;
    bool FileExists(const std::string& name) const;
    void TellFileClash(const std::string& name) const;

    CFolderDB& db_;
    std::string folder_;
    std::string label_;
    std::string caption_;
};
