// The page titles of a document renamed all at once, worked out without
// touching the folder: which titles are free, the names a batch gives the
// pages, and the order of the renames that store them, in two passes so that
// pages can swap names. The folder is asked only through `ForeignNames`.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace title_change {

// A page's name: its file is title "." ext, its attached text that name "."
// textExt (none when textExt is empty).
struct PageName {
    std::string title;
    std::string ext;
    std::string textExt;
};

// What holds names in the folder besides the pages of the document being
// renamed: other documents' records and files no page of the document owns.
class ForeignNames {
public:
    virtual ~ForeignNames() = default;
    // True when something else holds the page file of `name`, its attached
    // text, or that file's name followed by ".TXT" (ASCII case ignored).
    virtual bool Holds(const PageName& name) const = 0;
};

// The names a page with `title` holds in its folder, ASCII letters made
// small: its file, that name followed by ".txt", and its attached text.
std::vector<std::string> HeldNames(std::string_view title, const PageName& page);

// The longest title a page with extension `ext` may get in a folder whose
// file names take at most `nameLimit` bytes: 200 bytes, and room left for
// the attached text's name (title "." ext ".TXT").
std::size_t TitleLimit(std::string_view ext, std::size_t nameLimit);

// `base` followed by `suffix`, the base cut at a character boundary so that
// the whole stays within `limit` bytes.
std::string FitTitle(std::string_view base, std::string_view suffix, std::size_t limit);

// Whether `text` is free for row `row`: no other row shows it (ASCII case
// ignored) and nothing else in the folder holds it with the row's extension.
bool IsFree(std::size_t row, std::string_view text, const std::vector<std::string>& rows,
            const std::vector<PageName>& pages, const ForeignNames& foreign);

// The rows named after `base`: "%sの%d頁目", and where that is not free,
// "%sの%d頁目その%d" with 2, 3, ...; rows taken by a later row's old text
// are named again once every row has its new text. Rows marked read-only
// keep their text.
struct BatchNames {
    std::vector<std::string> rows;
    bool readOnlyLeft = false;
};
BatchNames NameBatch(std::string_view base, std::vector<std::string> rows,
                     const std::vector<PageName>& pages, const std::vector<bool>& readOnly,
                     const ForeignNames& foreign, std::size_t nameLimit);

// One rename of the plan: row `row`'s page gets `title`.
struct Move {
    std::size_t row = 0;
    std::string title;
};

// The renames that give each page (`pages` as the dialog opened) its row's
// title (`rows`), in order. A title still held when its turn comes is
// followed by "その%d" with 2, 3, ... and tried again in the second pass;
// a page whose title stays held keeps its stand-in.
std::vector<Move> PlanStore(const std::vector<PageName>& pages,
                            const std::vector<std::string>& rows, const ForeignNames& foreign,
                            std::size_t nameLimit);

}  // namespace title_change
