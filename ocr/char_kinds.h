// Character kinds of recognised text: which kind a character belongs to,
// whether it is Japanese (no blank is written next to one), and the
// characters of the kinds a recognition leaves out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ocr {

// The CharKind bit of `c`, or 0 for a blank or control character.
short CharKindOf(char32_t c);

// Kana, kanji, CJK punctuation and the full-width forms.
bool IsJapanese(char32_t c);

// The characters (UTF-8) of every kind whose bit is not in `kinds`; empty
// when `kinds` is 0 or holds every kind.
std::string CharactersOutside(short kinds);

// The code points of UTF-8 `text`; an invalid byte becomes U+FFFD.
std::u32string CodePoints(std::string_view text);

// `c` as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace ocr
