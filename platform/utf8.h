// UTF-8 text helpers. All text in the system is UTF-8; byte limits stay byte
// limits, so every cut and every scan must respect character boundaries.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF, no truncated sequence).
bool IsValidUtf8(std::string_view text);

// `text` made valid UTF-8 for showing: each byte that is not part of a
// well-formed character is written as "\xNN" (two upper-case hex digits).
std::string EscapeInvalidUtf8(std::string_view text);

// `text` with each byte that is not part of a well-formed character written
// as U+FFFD.
std::string ReplaceInvalidUtf8(std::string_view text);

// ISO-8859-1 (Latin-1) bytes as UTF-8.
std::string Latin1ToUtf8(std::string_view latin1);

// Number of bytes of the character that starts at `text[pos]`; an invalid or
// truncated sequence counts as one byte, so scans always advance.
std::size_t Utf8CharLength(std::string_view text, std::size_t pos);

// The longest prefix of `text` that is at most `maxBytes` long and does not
// end inside a character.
std::string_view CutToBytes(std::string_view text, std::size_t maxBytes);

// The last character of `text` (all of its bytes); empty for empty text.
std::string_view LastChar(std::string_view text);

// Number of characters (an invalid byte counts as one).
std::size_t CharCount(std::string_view text);

// Display width in half-width columns: 1 for ASCII and half-width katakana,
// 2 for any other character.
std::size_t DisplayWidth(std::string_view text);

// The longest prefix of `text` whose display width is at most `maxColumns`
// and that does not end inside a character.
std::string_view CutToDisplayWidth(std::string_view text, std::size_t maxColumns);

// ASCII-only case mapping; bytes of multi-byte characters are never touched.
std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

}  // namespace platform
