/*
 * Reads and writes the three words of an item one at a time through the records, and warns the
 * user of failures. Both directions walk the same table, so one failed word does not stop the
 * others.
 */
#include "panes/page_words.h"

#include <array>
#include <utility>

#include "panes/thumbnail_records.h"
#include "platform/prompter.h"
#include "store/records.h"

namespace {

// The pointers lead into `words`, which must outlive the table.
std::array<std::pair<std::string_view, std::string*>, 3> Kinds(PageWords& words) {
    return {{{attribute::kCreator, &words.creator},
             {attribute::kKeyword, &words.keyword},
             {attribute::kComment, &words.comment}}};
}

}  // namespace

PageWords ReadPageWords(ThumbnailRecords& records, const ItemEntry& entry, std::int32_t itemNo) {
    PageWords words;
    for (const auto& [kind, text] : Kinds(words)) {
        if (ShowRecordsFailure(records, records.GetWord(entry, itemNo, kind, *text))) text->clear();
    }
    return words;
}

void WritePageWords(ThumbnailRecords& records, const ItemEntry& entry, std::int32_t itemNo,
                    const PageWords& words) {
    // Kinds needs words it may change, hence the copy.
    PageWords written = words;
    for (const auto& [kind, text] : Kinds(written))
        ShowRecordsFailure(records, records.SetWord(entry, itemNo, kind, *text));
}

bool ShowRecordsFailure(ThumbnailRecords& records, std::int32_t code) {
    // The result depends on `code` alone, even when there is no text to show.
    if (const std::optional<std::string> text = records.FailureText(code)) platform::Warn(*text);
    return code != 0;
}
