// Text helpers shared by every subsystem: comma lists, command lines, the
// last character of a text, ASCII upper-casing, and the narrow-rectangle rule
// of word-wrapped drawing. All are UTF-8 aware: no character is split and no
// byte of a multi-byte character is taken for an ASCII one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/utf8.h"

// The last character of the text, all of its bytes; empty for empty text.
inline std::string GetLastChar(std::string_view text) {
    return std::string(platform::LastChar(text));
}

// A copy with the ASCII letters a to z made capital.
inline std::string ToUpperDbcs(std::string_view text) {
    return platform::ToUpperAscii(text);
}

// Word-wrapped, edit-control-style drawing (format bits 0x10 and 0x2000)
// cannot fit a rectangle narrower than 30 pixels: false then, and the caller
// skips the drawing.
inline constexpr unsigned kDrawWordBreak = 0x10;
inline constexpr unsigned kDrawEditControl = 0x2000;
bool CanDrawText(int rectWidth, unsigned format);

// Results of `SplitCsvLine`.
enum CsvSplitResult : int {
    kCsvDone = 0,
    kCsvItemTooLong = 1,   // an item of row width or more bytes
    kCsvTooManyItems = 2,  // more items than rows
    kCsvBadQuoting = 3,
    kCsvOverLimit = 4,    // more characters than the limit allows
    kCsvBlankInItem = 5,  // a blank inside an item, where refused
};

inline constexpr unsigned kCsvRefuseBlanks = 0x1;

// Splits a comma list whose items may be double-quoted; blanks around items
// and empty items are skipped. Items are checked in this order: the character
// limit (when not 0: more characters than it, or a display width of more than
// twice it), the row width in bytes, blanks (with kCsvRefuseBlanks), the row
// count, a double quote inside. The first failure ends the split; items
// stored before it stay. `rows` may be null when only the count is wanted.
[[nodiscard]] int SplitCsvLine(std::string_view text, int& count, std::vector<std::string>* rows,
                               int rowCount, int rowWidth, int charLimit, unsigned flags);

// Results of `SplitCommandLine`.
inline constexpr int kCommandLineDone = 0;
inline constexpr int kCommandLineBadQuoting = 3;

// Splits a command line at blanks; an item in double quotes may hold blanks.
// A quote left open, a quote inside an unquoted item or text that is not
// valid UTF-8 gives kCommandLineBadQuoting. Items are appended to `items`
// when it is given.
[[nodiscard]] int SplitCommandLine(std::string_view text, std::vector<std::string>* items);
