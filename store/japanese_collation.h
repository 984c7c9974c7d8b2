// The Japanese sort order of titles: the "ja" collation at secondary strength
// (kana before kanji, ASCII letter case ignored), ties broken by the bytes so
// that the order is total. Every database connection registers it under
// `kJapaneseCollation`, for queries that sort with "COLLATE JA".
#pragma once

#include <string_view>

inline constexpr const char* kJapaneseCollation = "JA";

// Negative, 0 or positive as `a` sorts before, with or after `b` (UTF-8).
int CompareJapanese(std::string_view a, std::string_view b);
