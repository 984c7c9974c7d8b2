/*
 * Works out new titles on paper: texts are tested against the rows and the folder, and the result
 * is rows or moves for a caller to carry out. Both NameBatch and PlanStore take the rows in order,
 * put a numbered suffix on a title that is held at that moment, and come back to those rows once
 * the others have changed. Clashes within the document are judged by title alone when naming a
 * batch, but by full file names when planning the renames.
 */
#include "panes/title_change_plan.h"

#include <algorithm>

#include "import/import_names.h"
#include "platform/utf8.h"
#include "store/records.h"

namespace title_change {
namespace {

// Room the attached text's name needs besides the title and extension: the
// two dots and "TXT".
constexpr std::size_t kTextNameRoom = 5;

// The names are compared exactly, so both lists must already be in the small letters HeldNames
// gives.
bool Overlap(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return std::ranges::any_of(
        a, [&](const std::string& name) { return std::ranges::find(b, name) != b.end(); });
}

// The pages under their titles of the moment, as the plan goes.
class PlannedFolder {
public:
    // Keeps references to `pages` and `foreign`, so both must outlive the object; only the titles
    // are copied, to be changed by Rename.
    PlannedFolder(const std::vector<PageName>& pages, const ForeignNames& foreign)
        : pages_(pages), foreign_(foreign) {
        for (const PageName& page : pages)
            current_.push_back(page.title);
    }

    // Whether row `row`'s page cannot take `title` now: another page holds
    // one of its names, or something outside the document does.
    bool Held(std::size_t row, const std::string& title) const {
        const PageName& page = pages_[row];
        const std::vector<std::string> wanted = HeldNames(title, page);
        for (std::size_t other = 0; other < pages_.size(); ++other) {
            // The other page counts under its planned title, not its first one, so a title given
            // up by an earlier move is free here. The row itself is skipped, which lets a page
            // change only the case of its own title.
            if (other != row && Overlap(wanted, HeldNames(current_[other], pages_[other])))
                return true;
        }
        return foreign_.Holds({title, page.ext, page.textExt});
    }

    void Rename(std::size_t row, const std::string& title) { current_[row] = title; }

private:
    const std::vector<PageName>& pages_;
    const ForeignNames& foreign_;
    std::vector<std::string> current_;
};

// The batch name of row `row`: "%sの%d頁目", with "その%d" from 2 on while
// it is not free; `suffixed` tells whether it needed one.
std::string BatchName(std::string_view base, std::size_t row, const std::vector<std::string>& rows,
                      const std::vector<PageName>& pages, const ForeignNames& foreign,
                      std::size_t nameLimit, bool& suffixed) {
    // Rows count from 0 and page numbers from 1, so row 0 becomes page 1.
    const std::string named = std::string(base) + PageSuffix(static_cast<int>(row) + 1);
    const std::size_t limit = TitleLimit(pages[row].ext, nameLimit);
    std::string candidate = FitTitle(named, "", limit);
    suffixed = false;
    for (int n = 2; !IsFree(row, candidate, rows, pages, foreign); ++n) {
        // Fitted anew from the full name each time: the suffix takes its bytes from the end of the
        // name, and suffixes never pile up.
        candidate = FitTitle(named, UniqueSuffix(n), limit);
        suffixed = true;
    }
    return candidate;
}

}  // namespace

std::vector<std::string> HeldNames(std::string_view title, const PageName& page) {
    // Title "Plan" with ext "JPG" and textExt "TXT" gives "plan.jpg" and twice "plan.jpg.txt"; the
    // repeat does no harm to an overlap test.
    const std::string file = platform::ToLowerAscii(std::string(title) + "." + page.ext);
    std::vector<std::string> names{file, file + ".txt"};
    if (!page.textExt.empty()) names.push_back(file + "." + platform::ToLowerAscii(page.textExt));
    return names;
}

std::size_t TitleLimit(std::string_view ext, std::size_t nameLimit) {
    // With ext "JPG" the room is 3 + 5 = 8 bytes: a name limit of 255 leaves 247, capped to 200,
    // while a limit of 143 leaves 135. A limit no larger than the room gives 0.
    const std::size_t room = ext.size() + kTextNameRoom;
    return nameLimit > room ? std::min(kTitleMaxBytes, nameLimit - room) : 0;
}

std::string FitTitle(std::string_view base, std::string_view suffix, std::size_t limit) {
    const std::size_t room = limit > suffix.size() ? limit - suffix.size() : 0;
    return std::string(platform::CutToBytes(base, room)) + std::string(suffix);
}

bool IsFree(std::size_t row, std::string_view text, const std::vector<std::string>& rows,
            const std::vector<PageName>& pages, const ForeignNames& foreign) {
    for (std::size_t other = 0; other < rows.size(); ++other) {
        // Extensions play no part between rows: "a" with JPG and "A" with PNG clash here, though
        // their files would not.
        if (other != row && platform::EqualsIgnoreAsciiCase(rows[other], text)) return false;
    }
    const PageName& page = pages[row];
    return !foreign.Holds({std::string(text), page.ext, page.textExt});
}

BatchNames NameBatch(std::string_view base, std::vector<std::string> rows,
                     const std::vector<PageName>& pages, const std::vector<bool>& readOnly,
                     const ForeignNames& foreign, std::size_t nameLimit) {
    BatchNames named;
    std::vector<std::size_t> again;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (readOnly[row]) {
            named.readOnlyLeft = true;
            continue;
        }
        bool suffixed = false;
        // Written back at once, so the next rows are tested against the new texts of earlier rows
        // and the old texts of later ones.
        rows[row] = BatchName(base, row, rows, pages, foreign, nameLimit, suffixed);
        if (suffixed) again.push_back(row);
    }
    // Later rows have left the texts that made these rows take a suffix.
    for (const std::size_t row : again) {
        bool suffixed = false;
        // If row 1 began with the text meant for row 0, row 0 took "その2" in the first pass; row 1
        // has its own new text now, so row 0 gets the plain name.
        rows[row] = BatchName(base, row, rows, pages, foreign, nameLimit, suffixed);
    }
    named.rows = std::move(rows);
    return named;
}

std::vector<Move> PlanStore(const std::vector<PageName>& pages,
                            const std::vector<std::string>& rows, const ForeignNames& foreign,
                            std::size_t nameLimit) {
    PlannedFolder folder(pages, foreign);
    std::vector<Move> moves;
    std::vector<std::size_t> again;
    for (std::size_t row = 0; row < pages.size(); ++row) {
        if (rows[row] == pages[row].title) continue;
        const std::size_t limit = TitleLimit(pages[row].ext, nameLimit);
        std::string target = FitTitle(rows[row], "", limit);
        // To swap A and B with equal extensions, row 0 finds B held and takes "Bその2", row 1 then
        // gets A, and the second pass gives row 0 its B: three moves, which must be carried out in
        // this order.
        for (int n = 2; folder.Held(row, target); ++n)
            target = FitTitle(rows[row], UniqueSuffix(n), limit);
        if (target != FitTitle(rows[row], "", limit)) again.push_back(row);
        // Recorded before `target` is moved from in the next line.
        folder.Rename(row, target);
        moves.push_back({row, std::move(target)});
    }
    for (const std::size_t row : again) {
        const std::string wanted = FitTitle(rows[row], "", TitleLimit(pages[row].ext, nameLimit));
        if (folder.Held(row, wanted)) continue;
        folder.Rename(row, wanted);
        moves.push_back({row, wanted});
    }
    return moves;
}

}  // namespace title_change
