// The check of a search's conditions before it runs: one table of what the
// pages may hold, each row with the page shown and the message, over a real
// desktop folder with the program folder inside it.
#include "search_pages/search_criteria.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "search/date_criteria.h"
#include "store/known_folders.h"
#include "tests/support/test_environment.h"

namespace {

// A fixed day keeps the completion of partly filled dates independent of when the tests run.
constexpr search::CalendarDate kToday{2024, 6, 15};
// Ends most of the messages; the two about similarity come without it.
const std::string kRetype = "\n入力し直してください。";

// The separator goes between pieces only: "tif" three times with "," gives "tif,tif,tif". Zero
// times gives an empty string.
std::string Repeated(const std::string& piece, int times, const std::string& separator = "") {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += (i == 0 ? "" : separator) + piece;
    return text;
}

// A row names only what it alters. `change` is applied to a fresh set of starting conditions, so
// rows cannot affect one another and their order does not matter.
struct CriteriaCase {
    const char* name;
    std::function<void(SearchCriteria&)> change;
    // Page and message; a page of -1 means the conditions are accepted.
    int page;
    std::string message;
};

// A row refused on `page` with `message`, or accepted when the message is
// empty.
CriteriaCase Row(const char* name, std::function<void(SearchCriteria&)> change, int page,
                 std::string message) {
    // Braced initialisers are evaluated left to right, so the emptiness test reads `message`
    // before the move takes its text.
    return {name, std::move(change), message.empty() ? -1 : page, std::move(message)};
}

// The word is captured by value because the change runs later, when this function's parameter is
// gone.
CriteriaCase Word(const char* name, std::string word, std::string message) {
    return Row(
        name, [word](SearchCriteria& c) { c.word.word = word; }, SearchCriteria::kWordPage,
        std::move(message));
}

// Paths start with the word デスクトップ, which stands for the real `desk` folder. That prefix alone is
// not enough: デスクトップ/../.. leads out of it and is refused as invalid, while a missing folder below
// it gets a separate not-found message.
CriteriaCase Folder(const char* name, std::string folder, std::string message) {
    return Row(
        name, [folder](SearchCriteria& c) { c.file.folder = folder; }, SearchCriteria::kFilePage,
        std::move(message));
}

// The starting fileKind of 0 is replaced by 3, the kind for which the file page enables its
// extension box. Repeated entries count towards the limit: sixteen times "tif" passes and
// seventeen times does not.
CriteriaCase Extensions(const char* name, std::string list, std::string message) {
    return Row(
        name,
        [list](SearchCriteria& c) {
            c.file.fileKind = 3;
            c.file.extensions = list;
        },
        SearchCriteria::kFilePage, std::move(message));
}

// Filled in directly instead of through Row, so an empty message would not turn the row into an
// accepted one. Use it for refusals only.
CriteriaCase Dates(const char* name, search::DateFields fields, std::string message) {
    return {name,
            [fields](SearchCriteria& c) {
                c.date.dateKind = 1;
                c.date.fields = fields;
            },
            SearchCriteria::kDatePage, std::move(message)};
}

// The program folder is a setting outside the fixture, so it is remembered before the constructor
// body replaces it and put back in the destructor. Later tests then see the value they would have
// had.
class CriteriaCheck : public testing::Test {
protected:
    CriteriaCheck() {
        std::filesystem::create_directories(desk + "/prog/db");
        std::filesystem::create_directories(desk + "/請求/2024");
        std::filesystem::create_directories(dir / "outside");
        // Set with a trailing separator, while the rows write the same folder without one, so the
        // check has to treat both spellings alike.
        SetProgramFolder(desk + "/prog/");
    }
    ~CriteriaCheck() override { SetProgramFolder(saved); }

    // The conditions the sheet starts with, changed by `change`.
    SearchCriteria Criteria(const std::function<void(SearchCriteria&)>& change) const {
        SearchCriteria criteria;
        // These conditions are accepted as they stand, which the NothingGiven row confirms. A
        // refusal in another row therefore comes from that row's own change.
        criteria.word = {.word = "",
                         .matchKind = 3,
                         .fullText = true,
                         .title = true,
                         .creator = true,
                         .keyword = true,
                         .comment = true,
                         .similarity = 100};
        criteria.file = {.folder = "デスクトップ", .subFolders = true, .fileKind = 0};
        criteria.date = {.dateKind = 0, .period = 0, .within = 0};
        change(criteria);
        return criteria;
    }

    // Declared before `desk`, whose initialiser builds its path from it.
    testing_support::TempDir dir;
    const std::string desk = dir / "デスクトップ";
    // Initialised before the constructor body runs, so it holds the folder from before the
    // fixture's own call.
    const std::string saved = ProgramFolder();
};

TEST_F(CriteriaCheck, RefusesWithTheMessageAndPageOfEachFault) {
    // The message lists the whole forbidden set whichever character was found. The wide asterisk
    // is not in this set and has a message of its own.
    const std::string forbidden =
        "検索文字列中に使用できない文字  '*?][#|)(\"  が存在します。" + kRetype;
    // Limits are tested from both sides: 30 terms pass and 31 do not, 64 characters pass and 65 do
    // not. Length is counted in characters and not bytes, since 64 times 請 takes 192 bytes in
    // UTF-8 and is accepted. It is also counted per term: thirty terms of 64 with their 29 commas
    // make 1949 characters and still pass.
    std::vector<CriteriaCase> cases = {
        {"NothingGiven", [](SearchCriteria&) {}, -1, ""},
        Word("BlankInsideTheWord", "請求 書", "検索文字列にスペースは使えません。" + kRetype),
        Word("WideAsterisk", "請求＊",
             "検索文字列中に使用できない文字  ＊  が存在します。" + kRetype),
        Word("ThirtyOneTerms", Repeated("a", 31, ","),
             "検索文字列が多すぎます。(30個まで)" + kRetype),
        Word("SixtyFiveCharacterTerm", std::string(65, 'a'),
             "検索文字列が長すぎます。(全角半角あわせて64文字まで)" + kRetype),
        Word("SixtyFourJapaneseCharacters", Repeated("請", 64), ""),
        Word("ThirtyTermsOfSixtyFour", Repeated(std::string(64, 'a'), 30, ","), ""),
        Word("OnlyCommas", ",,", "検索文字列中に有効な文字がありません。" + kRetype),
        Word("ControlCharacter", "請求\x01", "検索文字列中に有効な文字がありません。" + kRetype),
        Word("InvalidUtf8", "請求\xff", "検索文字列中に有効な文字がありません。" + kRetype),
        {"NoTargetForTheWord",
         [](SearchCriteria& c) {
             // The starting word is blank, so the row supplies one before clearing all five
             // targets.
             c.word.word = "請求";
             c.word.fullText = c.word.title = c.word.creator = c.word.keyword = c.word.comment =
                 false;
         },
         SearchCriteria::kWordPage, "検索語の対象項目が指定されていません。" + kRetype},
        {"SimilarityBelow", [](SearchCriteria& c) { c.word.similarity = 49; },
         SearchCriteria::kWordPage, "類似度は 50 ～ 100 の間で入力してください。"},
        {"SimilarityAbove", [](SearchCriteria& c) { c.word.similarity = 101; },
         SearchCriteria::kWordPage, "類似度は 50 ～ 100 の間で入力してください。"},
        {"SimilarityIgnoredWithoutTheText",
         [](SearchCriteria& c) {
             // The same 49 is refused two rows earlier with fullText on. Clearing it makes the
             // similarity irrelevant, so the value is not checked.
             c.word.similarity = 49;
             c.word.fullText = false;
         },
         -1, ""},
        Folder("BelowTheDesktopWithSeparator", "デスクトップ/請求/2024/", ""),
        Folder("OutsideTheDesktop", dir / "outside", "検索対象フォルダが不正です。" + kRetype),
        Folder("InsideTheProgramFolder", "デスクトップ/prog/db",
               "検索対象フォルダが不正です。" + kRetype),
        Folder("TheProgramFolder", "デスクトップ/prog", "検索対象フォルダが不正です。" + kRetype),
        Folder("UpAndOutOfTheDesktop", "デスクトップ/../..",
               "検索対象フォルダが不正です。" + kRetype),
        Folder("MissingBelowTheDesktop", "デスクトップ/無い",
               "検索対象フォルダを発見出来ませんでした。" + kRetype),
        Extensions("StarDotStar", "*.*", "拡張子が不正です。" + kRetype),
        Extensions("TwoDots", "a.b.c", "拡張子が不正です。" + kRetype),
        Extensions("SeventeenExtensions", Repeated("tif", 17, ","),
                   "拡張子が多すぎます。(16個まで)" + kRetype),
        Extensions("SixteenExtensions", Repeated("tif", 16, ","), ""),
        Extensions("Empty", "  ", "対象ファイル項目で指定された拡張子が不正です。" + kRetype),
        Dates("NoSuchDay", {"2005", "2", "31", "", "", ""}, "検索日付が不正です。" + kRetype),
        Dates("EndBeforeStart", {"2024", "5", "2", "2024", "5", "1"},
              "検索開始日が検索終了日よりも新しくなっています。" + kRetype),
        Dates("YearWithoutMonth", {"2024", "", "2", "", "", ""}, "検索日付が不正です。" + kRetype),
        Dates("NoDay", {"2024", "5", "", "", "", ""}, "検索日付が不正です。" + kRetype),
    };
    // Adds one row for each of the ten characters, placed inside a word so that it is not at
    // either edge. They share a name, so a failure trace does not tell which character it was.
    for (const char c : std::string("'*?][#|)(\"")) {
        cases.push_back(Word("ForbiddenCharacter", std::string("請") + c + "求", forbidden));
    }
    for (const CriteriaCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Not const, because the check may write completed dates into the conditions it is given.
        SearchCriteria criteria = Criteria(row.change);
        const std::optional<CriteriaRefusal> refusal = ValidateCriteria(criteria, desk, kToday);
        if (row.page < 0) {
            // The streamed text is evaluated only when the expectation fails, which is when a
            // refusal exists, so the dereference never meets an empty optional.
            EXPECT_FALSE(refusal.has_value()) << refusal->message;
        } else {
            // Comparing the optional with a plain value makes a missing refusal an ordinary
            // mismatch, with no need to test has_value() first.
            EXPECT_EQ(refusal, (CriteriaRefusal{row.page, row.message}));
        }
    }
}

TEST_F(CriteriaCheck, CompletedDatesAreWrittenBack) {
    SearchCriteria criteria = Criteria([](SearchCriteria& c) {
        c.date.dateKind = 2;
        // Year 5 is read as 1905. The end has only a day, so its year and month come from kToday,
        // giving 2024, 6, 9. A year with a blank month or day is not completed like this; the
        // table above has both refused.
        c.date.fields = {"5", "3", "1", "", "", "9"};
    });
    EXPECT_FALSE(ValidateCriteria(criteria, desk, kToday).has_value());
    // Read from the same object that was passed in, which the accepted check has updated.
    EXPECT_EQ(criteria.date.fields, (search::DateFields{"1905", "3", "1", "2024", "6", "9"}));
}

}  // namespace
