// The character set of a web page or of a text part of a mail: declared in
// a "<meta" or "<!--" line naming a charset, else sniffed from its bytes;
// and the page's bytes as UTF-8 text.
#pragma once

#include <string>
#include <string_view>

enum class HtmlCharset {
    Unknown = 0,  // not determined, or ISO-8859 (read as Latin-1)
    ShiftJis = 1,
    Iso2022Jp = 2,
    EucJp = 3,
    Utf8 = 4,
};

// The kind of the file's text; Unknown also when it cannot be read.
HtmlCharset DetectHtmlCharset(const std::string& path);

// The kind of `text`: a declaration decides (EUC-JP and ISO-2022-JP at once,
// the last Shift-JIS, ISO-8859 or UTF-8 one otherwise); else text with a
// byte above 0x80 is UTF-8 when it is valid UTF-8 throughout, Shift-JIS when
// a byte 0x81 to 0x9F or 0xE0 to 0xFE occurs, else EUC-JP; 7-bit text with
// both kinds of ISO-2022 escapes is ISO-2022-JP.
HtmlCharset DetectHtmlCharsetOfText(std::string_view text);

// `text` of that kind as UTF-8, line by line; what does not convert becomes
// U+FFFD.
std::string HtmlTextToUtf8(std::string_view text, HtmlCharset kind);

// The name of the charset `line` declares ("shift_jis", "iso-8859",
// "iso-2022-jp", "euc-jp", "utf-8"), or empty; names compared without case.
std::string_view DeclaredCharsetName(std::string_view line);
