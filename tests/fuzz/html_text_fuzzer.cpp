// Feeds any bytes to the text of web pages and checks that the text is
// well-formed UTF-8 without a tag's "<" and with every line feed after a
// carriage return.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "import/html_text.h"
#include "platform/utf8.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = HtmlToText({reinterpret_cast<const char*>(data), size});
    fuzzing::Require(platform::IsValidUtf8(text));
    fuzzing::Require(text.find('<') == std::string::npos);
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        fuzzing::Require(at > 0 && text[at - 1] == '\r');
    return 0;
}
