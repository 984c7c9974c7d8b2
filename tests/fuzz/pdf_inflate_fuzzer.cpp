// Feeds any bytes to the PDF reader's inflation: a byte that picks the cap
// (1 byte to 64 KiB), then the stream. Whatever inflates stops at the cap and
// agrees with zlib's one-call uncompress into a buffer of the cap's size.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "search/pdf_text.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t cap = std::size_t{1} << (data[0] % 17);
    const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto inflated = search::InflatePdfStream(stream, cap);

    std::string reference(cap, '\0');
    uLongf referenceSize = cap;
    uLong consumed = stream.size();
    const int result = uncompress2(reinterpret_cast<Bytef*>(reference.data()), &referenceSize,
                                   reinterpret_cast<const Bytef*>(stream.data()), &consumed);
    fuzzing::Require(inflated.has_value() == (result == Z_OK));
    if (inflated) {
        fuzzing::Require(inflated->size() <= cap);
        fuzzing::Require(*inflated == reference.substr(0, referenceSize));
    }
    return 0;
}
