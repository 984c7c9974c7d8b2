/*
 * Checks run from cheapest to costliest and the first failure decides the message, so a title that
 * is both too long and badly spelt gets only the length message.
 */
#include "viewer/viewer_title_rule.h"

#include <algorithm>

#include "store/title_rule.h"

namespace viewer {

std::optional<std::string> ViewerTitleRefusal(std::string_view title, std::size_t maxLength) {
    if (title.empty()) return "タイトルを入力してください。";
    // The smaller limit wins: a caller passing 500 still gets 200. Bytes count, so a kana takes
    // three.
    if (title.size() > std::min(maxLength, kTitleMostBytes)) return "タイトルが長すぎます。";
    const auto forbidden = [](char c) {
        return kTitleForbiddenFirst.find(c) != std::string_view::npos ||
               kTitleForbiddenSecond.find(c) != std::string_view::npos;
    };
    if (std::any_of(title.begin(), title.end(), forbidden)) {
        return std::string(kTitleForbiddenFirst) + std::string(kTitleForbiddenSecond) +
               "はタイトルには使用できません。";
    }
    return std::nullopt;
}

}  // namespace viewer
