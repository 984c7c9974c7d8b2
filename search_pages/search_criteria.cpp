/*
 * Checks the criteria of the three search pages in turn and returns the first refusal, which pairs
 * a message with the page it belongs to; nullopt means that all were accepted. Each page has its
 * own helper, which skips checks for choices that are switched off.
 */
#include "search_pages/search_criteria.h"

#include "search/criteria_text_rules.h"
#include "search/date_criteria.h"
#include "search/search_folder_text.h"

namespace {

std::optional<CriteriaRefusal> WordRefusal(const SearchStringValues& word) {
    const auto refuse = [](std::string message) {
        return CriteriaRefusal{SearchCriteria::kWordPage, std::move(message)};
    };
    // An empty word is allowed and needs no target item. With a word, the targets are checked
    // before the word itself.
    if (!word.word.empty()) {
        if (!word.fullText && !word.title && !word.creator && !word.keyword && !word.comment) {
            return refuse("検索語の対象項目が指定されていません。\n入力し直してください。");
        }
        if (auto error = search::SearchWordError(word.word)) return refuse(std::move(*error));
    }
    // The similarity matters only for full text: 0 passes when fullText is off, and is refused
    // when it is on, even without a word.
    if (word.fullText && (word.similarity < CDlgSearchString::kMinSimilarity ||
                          word.similarity > CDlgSearchString::kMaxSimilarity)) {
        return refuse("類似度は 50 ～ 100 の間で入力してください。");
    }
    return std::nullopt;
}

std::optional<CriteriaRefusal> FileRefusal(const SearchFileValues& file,
                                           const std::string& desktopRoot) {
    // The normalized path serves the check alone; the folder in the criteria stays as entered.
    const std::string path = search::NormalizeSearchFolder(file.folder, desktopRoot);
    std::optional<std::string> error = search::SearchFolderError(path, desktopRoot);
    // Extensions are examined only for kind 3 and only once the folder has passed, so a folder
    // error takes precedence.
    if (!error && file.fileKind == 3) error = search::ExtensionListError(file.extensions);
    if (!error) return std::nullopt;
    return CriteriaRefusal{SearchCriteria::kFilePage, std::move(*error)};
}

std::optional<CriteriaRefusal> DateRefusal(SearchDateValues& date, search::CalendarDate today) {
    // Kind 0 compares no date, so whatever the fields hold is ignored.
    if (date.dateKind == 0) return std::nullopt;
    std::optional<std::string> error = search::DateFieldsError(date.fields, today);
    if (!error) return std::nullopt;
    return CriteriaRefusal{SearchCriteria::kDatePage, std::move(*error)};
}

}  // namespace

std::optional<CriteriaRefusal> ValidateCriteria(SearchCriteria& criteria,
                                                const std::string& desktopRoot,
                                                search::CalendarDate today) {
    // Later pages are not examined after a refusal, so the user gets one message at a time.
    if (auto refusal = WordRefusal(criteria.word)) return refusal;
    if (auto refusal = FileRefusal(criteria.file, desktopRoot)) return refusal;
    return DateRefusal(criteria.date, today);
}
