// Feeds any bytes to the PDF reader's string decoding as one line. The text
// is valid UTF-8 without zero bytes, at most three bytes for each byte read,
// and is appended to what the output held.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/utf8.h"
#include "search/pdf_text.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    std::string out = "kept";
    search::DecodePdfTextLine(out, line);
    fuzzing::Require(out.starts_with("kept"));
    const std::string_view text = std::string_view(out).substr(4);
    fuzzing::Require(platform::IsValidUtf8(text));
    fuzzing::Require(text.find('\0') == std::string_view::npos);
    fuzzing::Require(text.size() <= 3 * size);
    return 0;
}
