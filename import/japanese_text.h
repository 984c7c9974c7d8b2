// Conversion of Japanese web and mail text: ISO-2022-JP and EUC-JP lines to
// Shift-JIS by the standard arithmetic, a case-blind search, and numeric
// character references. Plain C++; the HTML and MIME readers build on it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// One ISO-2022-JP line written as Shift-JIS into `out`. ESC $ B and ESC $ @
// switch to two-byte JIS X 0208, ESC ( B and ESC ( J back to one byte, and
// ESC ( I to half-width katakana; the escapes are dropped, other escapes and
// bytes are copied. The number of bytes written, or nothing when the output
// does not fit (it is never longer than the line).
std::optional<std::size_t> JisToSjis(std::string_view line, std::span<char> out);

// One EUC-JP line written as Shift-JIS into `out`: a byte 0xA1 to 0xFE and
// the next form a JIS X 0208 pair, 0x8E and the next a half-width katakana,
// 0x8F and the next two a JIS X 0212 character, which Shift-JIS lacks (the
// geta mark stands in for it); other bytes are copied and a zero byte ends
// the line. The number of bytes written, or nothing when it does not fit.
std::optional<std::size_t> EucToSjis(std::string_view line, std::span<char> out);

// Where `word` first occurs in `text`, ASCII letters compared without case.
std::optional<std::size_t> FindNoCase(std::string_view text, std::string_view word);

// The UTF-8 text with every character from U+0080 up written as "&#" and its
// decimal code and ";"; bytes that are no well-formed character are kept.
std::string ToNumericCharRefs(std::string_view text);
