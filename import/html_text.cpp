#include "import/html_text.h"

#include <optional>

#include "import/html_charset.h"
#include "platform/atomic_file.h"

std::string HtmlToText(std::string_view page) {
    const std::string text = HtmlTextToUtf8(page, DetectHtmlCharsetOfText(page));
    std::string written;
    written.reserve(text.size());
    bool inTag = false;
    for (const char c : text) {
        if (inTag) {
            inTag = c != '>';
        } else if (c == '<') {
            inTag = true;
        } else {
            if (c == '\n' && (written.empty() || written.back() != '\r')) written += '\r';
            written += c;
        }
    }
    return written;
}

bool ConvertHtmlToText(const std::string& htmlPath, const std::string& textPath) {
    const std::optional<std::string> page = platform::ReadFileBytes(htmlPath);
    return page && platform::WriteFileAtomically(textPath, HtmlToText(*page));
}
