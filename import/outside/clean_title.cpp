/*
 * Makes titles from other programs fit for the store by changing one character at a time until
 * none of the unwanted ones is left. CleanStackTitle builds on CleanTitle and adds the length
 * limit and a final check.
 */
#include "import/outside/clean_title.h"

#include "platform/prompter.h"
#include "platform/utf8.h"
#include "store/records.h"
#include "store/title_rule.h"

namespace {

// Makes the first change the rule asks for; false when none is left.
bool ChangeOnce(std::string& title) {
    // Each change removes one of the four characters and adds none, so the caller's loop must end:
    // "[a]#1" becomes "(a]#1", "(a)#1", then "(a)1".
    if (const std::size_t open = title.find('['); open != std::string::npos) {
        title[open] = '(';
    } else if (const std::size_t close = title.find(']'); close != std::string::npos) {
        title[close] = ')';
    } else if (const std::size_t mark = title.find_first_of("'#"); mark != std::string::npos) {
        title.erase(mark, 1);
    } else {
        return false;
    }
    return true;
}

}  // namespace

void CleanTitle(std::string& title, bool& notice) {
    while (ChangeOnce(title)) {
        if (!notice) continue;
        notice = false;
        platform::Warn(
            "ファイル名にモルテナでは扱えない文字が使われています。\nファイル名を変更します。", {},
            platform::Raise::MainWindow);
    }
    if (title.empty()) title = kNonTitle;
}

std::string CleanStackTitle(const std::string& title, bool& notice) {
    std::string cleaned = title;
    CleanTitle(cleaned, notice);
    cleaned = std::string(platform::CutToBytes(cleaned, kTitleMaxBytes));
    return IsValidTitle(cleaned) ? cleaned : std::string(kNonTitle);
}
