/*
 * Checks what the user typed into the settings sheet and moves the sheet's values into the
 * settings block. The checks report through a message text, where empty means accepted, and they
 * stop at the first problem found. TakeSheetValues repeats none of these checks and applies no
 * caps, so it relies on values that were checked before.
 */
#include "app/core/settings_sheet_rules.h"

#include <charconv>

#include "platform/utf8.h"

namespace {

constexpr std::size_t kScanTitleBaseWidth = 100;
constexpr std::string_view kTitleSymbols = "'*?][#|";
constexpr std::string_view kPathSymbols = "\"\\/:<>";

}  // namespace

std::string ScanTitleBaseProblem(std::string_view base, int dateIndex, int timeIndex) {
    if (base.empty() && dateIndex == 0 && timeIndex == 0) {
        return "画像のタイトル名を入力してください。";
    }
    if (platform::DisplayWidth(base) > kScanTitleBaseWidth) {
        return "画像のタイトル名が長すぎます。\n半角１００文字以内にして下さい。";
    }
    // The symbols are ASCII, so this byte search cannot hit the inside of a multi-byte UTF-8
    // character.
    if (base.find_first_of(kTitleSymbols) != std::string_view::npos ||
        base.find_first_of(kPathSymbols) != std::string_view::npos) {
        return "画像のタイトル名に  " + std::string(kTitleSymbols) + std::string(kPathSymbols) +
               "  は使えません。";
    }
    return {};
}

std::string PrintExtensionsProblem(std::string_view extensions) {
    if (extensions.empty()) return "対象ファイルの拡張子が入力されていません。";
    if (!PrintTargetPatternsOf(extensions)) return "対象ファイルの拡張子が不正です。";
    return {};
}

NumberEntry ReadNumberEntry(std::string_view text, int minimum, int maximum) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    if (first != std::string_view::npos) text = text.substr(first, last - first + 1);
    // from_chars takes a minus sign but no plus sign.
    if (text.starts_with('+')) text.remove_prefix(1);
    NumberEntry entry;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), entry.value);
    // The whole text must be consumed, so "12mm" is refused. A number too large for int also gets
    // this message, and value then stays 0.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        entry.error = "整数を入力してください。";
    } else if (entry.value < minimum || entry.value > maximum) {
        entry.error = std::to_string(minimum) + " から " + std::to_string(maximum) +
                      " までの整数を入力してください。";
    }
    return entry;
}

SheetOutcome TakeSheetValues(SettingsBlock& block, const SettingsBlock& sheetValues,
                             bool thumbnailsShown) {
    SheetOutcome outcome;
    // Compared before the block is overwritten, as both sides would be equal afterwards. A change
    // from 120 to 140 alone, without thumbnails, sets fontSizeChanged but not rebuildPane.
    outcome.fontSizeChanged = sheetValues.KankyoShowFontSize != block.KankyoShowFontSize;
    outcome.rebuildPane = sheetValues.KankyoShowExtMode != block.KankyoShowExtMode ||
                          (outcome.fontSizeChanged && thumbnailsShown);
    const int registrationLimit = block.RegistrationLimit;
    block = sheetValues;
    block.RegistrationLimit = registrationLimit;
    // The copy brought the sheet's own patterns along, which need not match its extension list.
    block.ApplyPrintTargets();
    return outcome;
}
