// The names duplicates take in the current folder: the title followed by
// "のコピー", else by "のコピーその2" up to "のコピーその999", the first that
// neither a file of the folder nor a record of its database holds.
#pragma once

#include <string>
#include <string_view>

#include "store/records.h"

class CFolderDB;

inline constexpr int kCopyNameTries = 999;

// The `n`th copy title of `title` (n from 1).
std::string CopyTitle(std::string_view title, int n);

enum class CopyNameOutcome {
    Chosen,
    TooLong,      // the first free name breaks the length limits
    UsedUp,       // every one of the names is taken
    LookupFailed  // the database could not be asked (the user was told)
};

struct CopyName {
    CopyNameOutcome outcome = CopyNameOutcome::UsedUp;
    std::string title;
};

// The copy title of `source`, a page or item of the folder (no trailing
// "/") whose database `db` is. A name is taken when the copy's page file or
// attached text exists, when an item carries the name, or when an item's
// files would be the copy's attached text or the other way round.
CopyName ChooseItemCopyName(CFolderDB& db, const std::string& folder, const ItemInfo& source);

// The copy title of the stack titled `title`: the first no stack carries.
CopyName ChooseStackCopyName(CFolderDB& db, std::string_view title);
