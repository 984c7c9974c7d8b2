// The density presets of a TWAIN source: the names of the nine that the
// scanner dialog offers, their (density, contrast) pairs in the test state's
// current and default tables, and the check of a value typed for one.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "scanfront/scan_conditions.h"
#include "twainport/twain_test_state.h"

namespace scanfront {

inline constexpr int kPresetCount = 9;
// The black-and-white presets 0 to 6 are the density list's entries.
inline constexpr int kBlackAndWhitePresets = 7;

inline constexpr std::array<const char*, kPresetCount> kPresetNames{
    "新聞",     "濃い原稿", "雑誌．書籍", "薄い原稿", "ﾚｰｻﾞｰﾌﾟﾘﾝﾀ",
    "ﾕｰｻﾞ設定", "自動",     "ｸﾞﾚｰｽｷｬﾝ",   "ｶﾗｰｽｷｬﾝ"};

inline constexpr int kMinimumDensity = -128;
inline constexpr int kMaximumDensity = 128;
// The message shown for a typed value outside that range.
inline constexpr const char* kDensityRangeText = "-128から128までの範囲で入力してください";

// `index` when it names a preset, else preset 0 (a damaged saved record).
int ValidPreset(int index);

// Sets pair `index` (0..9) of a table.
void SetPair(twainport::Densities& table, int index, const DensityPair& pair);

// A typed density or contrast text after the check: only its digits and
// '-' are kept ("0" when nothing is left); a value outside -128..128 is
// replaced by the nearer end and marked.
struct CheckedDensityText {
    std::string text;
    bool outOfRange = false;
};
CheckedDensityText CheckDensityText(std::string_view typed);

// The number a checked text stands for (its leading integer, 0 for none).
int DensityValueOf(std::string_view text);

}  // namespace scanfront
