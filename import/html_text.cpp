#include "import/html_text.h"

#include <optional>

#include "import/html_charset.h"
#include "platform/atomic_file.h"

namespace {

// Appends `text` with every line feed after a carriage return.
void AppendWithCrLf(std::string& out, std::string_view text) {
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t feed = text.find('\n', start);
        if (feed == std::string_view::npos) {
            out += text.substr(start);
            return;
        }
        out += text.substr(start, feed - start);
        if (out.empty() || out.back() != '\r') out += '\r';
        out += '\n';
        start = feed + 1;
    }
}

// `text` without the bytes from each "<" to its ">", in any character set
// whose multi-byte characters hold neither byte.
std::string WithoutTags(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t open = text.find('<', pos);
        AppendWithCrLf(out, text.substr(pos, open == std::string_view::npos ? open : open - pos));
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) break;
        pos = close + 1;
    }
    return out;
}

}  // namespace

std::string HtmlToText(std::string_view page) {
    const HtmlCharset kind = DetectHtmlCharsetOfText(page);
    // ISO-2022-JP's two-byte characters may hold "<" and ">": converted
    // first. The other sets lose their tags first, so less is converted.
    if (kind == HtmlCharset::Iso2022Jp) return WithoutTags(HtmlTextToUtf8(page, kind));
    return HtmlTextToUtf8(WithoutTags(page), kind);
}

bool ConvertHtmlToText(const std::string& htmlPath, const std::string& textPath) {
    const std::optional<std::string> page = platform::ReadFileBytes(htmlPath);
    return page && platform::WriteFileAtomically(textPath, HtmlToText(*page));
}
