// Feeds any bytes to the character-set detection of web pages and checks
// that the kind is one of the five and that the page converts from it to
// well-formed UTF-8.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "import/html_charset.h"
#include "platform/utf8.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    const HtmlCharset kind = DetectHtmlCharsetOfText(page);
    fuzzing::Require(static_cast<int>(kind) >= 0 && static_cast<int>(kind) <= 4);
    fuzzing::Require(platform::IsValidUtf8(HtmlTextToUtf8(page, kind)));
    return 0;
}
