/*
 * Works out the charset of a page from its bytes and turns such bytes into UTF-8.
 * DetectHtmlCharset reads the file for DetectHtmlCharsetOfText, which gathers declarations and
 * byte evidence in one walk over the lines and weighs them afterwards. The kind then selects the
 * route in HtmlTextToUtf8: JIS and EUC go line by line through Shift-JIS, the others convert the
 * text whole.
 */
#include "import/html_charset.h"

#include <optional>

#include "import/japanese_text.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/utf8.h"

namespace {

bool Holds(std::string_view line, std::string_view word) {
    return FindNoCase(line, word).has_value();
}

// Calls `visit` with each line of `text`, without its line feed.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
    // "a\nb" gives "a" with a line feed and "b" without; "a\n" gives only "a", with no empty last
    // line, and empty text gives nothing.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            visit(text.substr(start), false);
            return;
        }
        visit(text.substr(start, end - start), true);
        start = end + 1;
    }
}

// `text` with each line converted to Shift-JIS by `convert`, then as UTF-8.
template <typename Convert>
std::string LinesThroughShiftJis(std::string_view text, Convert convert) {
    std::string sjis;
    sjis.reserve(text.size());
    std::string converted;  // one line; neither conversion makes it longer
    ForEachLine(text, [&](std::string_view line, bool lineFeed) {
        // The line end stays whole, also where the conversion ends a line
        // early (at a zero byte).
        const bool carriageReturn = line.ends_with('\r');
        if (carriageReturn) line.remove_suffix(1);
        if (converted.size() < line.size()) converted.resize(line.size());
        // The buffer may still hold the tail of a longer earlier line, so only the count returned
        // is appended. A line that fails to convert adds nothing but keeps its line end.
        sjis.append(converted, 0, convert(line, converted).value_or(0));
        if (carriageReturn) sjis += '\r';
        if (lineFeed) sjis += '\n';
    });
    return platform::Cp932ToUtf8Lossy(sjis);
}

bool IsHighByte(unsigned char byte) {
    return byte > 0x80;
}

bool IsShiftJisLead(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFE);
}

}  // namespace

std::string_view DeclaredCharsetName(std::string_view line) {
    // The order of these tests decides, not the place in the line: one naming both utf-8 and
    // shift_jis gives "shift_jis".
    if (Holds(line, "euc-jp") || Holds(line, "x-euc")) return "euc-jp";
    if (Holds(line, "iso-2022-jp")) return "iso-2022-jp";
    if (Holds(line, "shift_jis") || Holds(line, "x-sjis") || Holds(line, "x-ms-cp932"))
        return "shift_jis";
    if (Holds(line, "iso-8859")) return "iso-8859";
    if (Holds(line, "utf-8")) return "utf-8";
    return {};
}

HtmlCharset DetectHtmlCharsetOfText(std::string_view text) {
    std::optional<HtmlCharset> declared;
    bool jisTwoByte = false;
    bool jisOneByte = false;
    bool high = false;
    bool shiftJisLead = false;
    std::optional<HtmlCharset> atOnce;
    ForEachLine(text, [&](std::string_view line, bool) {
        if (atOnce) return;
        if ((Holds(line, "<meta") || Holds(line, "<!--")) && Holds(line, "charset")) {
            const std::string_view name = DeclaredCharsetName(line);
            if (name == "euc-jp") atOnce = HtmlCharset::EucJp;
            if (name == "iso-2022-jp") atOnce = HtmlCharset::Iso2022Jp;
            if (name == "shift_jis") declared = HtmlCharset::ShiftJis;
            if (name == "iso-8859") declared = HtmlCharset::Unknown;
            if (name == "utf-8") declared = HtmlCharset::Utf8;
            // A charset name not recognised falls through, and the line's bytes are sniffed like
            // any other.
            if (!name.empty()) return;
        }
        jisTwoByte = jisTwoByte || line.find("\x1B$") != std::string_view::npos;
        jisOneByte = jisOneByte || line.find("\x1B(") != std::string_view::npos;
        for (const char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            high = high || IsHighByte(byte);
            shiftJisLead = shiftJisLead || IsShiftJisLead(byte);
        }
    });
    if (atOnce) return *atOnce;
    // A declared ISO-8859 is held as Unknown but still has a value, so it ends the search here
    // without sniffing.
    if (declared) return *declared;
    if (high) {
        // Must come before the Shift-JIS test: UTF-8 "あ" is E3 81 82, whose bytes all pass as
        // Shift-JIS leads. EUC-JP "あ", A4 A2, has no such byte.
        if (platform::IsValidUtf8(text)) return HtmlCharset::Utf8;
        return shiftJisLead ? HtmlCharset::ShiftJis : HtmlCharset::EucJp;
    }
    if (jisTwoByte && jisOneByte) return HtmlCharset::Iso2022Jp;
    return HtmlCharset::Unknown;
}

HtmlCharset DetectHtmlCharset(const std::string& path) {
    const std::optional<std::string> text = platform::ReadFileBytes(path);
    return text ? DetectHtmlCharsetOfText(*text) : HtmlCharset::Unknown;
}

std::string HtmlTextToUtf8(std::string_view text, HtmlCharset kind) {
    switch (kind) {
        case HtmlCharset::ShiftJis:
            return platform::Cp932ToUtf8Lossy(text);
        case HtmlCharset::Iso2022Jp:
            return LinesThroughShiftJis(text, JisToSjis);
        case HtmlCharset::EucJp:
            return LinesThroughShiftJis(text, EucToSjis);
        case HtmlCharset::Utf8:
            return platform::ReplaceInvalidUtf8(text);
        case HtmlCharset::Unknown:
            break;
    }
    // Plain ASCII and undeclared UTF-8 pass unchanged; a lone E9 is invalid UTF-8, so the whole
    // text is read as Latin-1 and it becomes "é".
    return platform::IsValidUtf8(text) ? std::string(text) : platform::Latin1ToUtf8(text);
}
