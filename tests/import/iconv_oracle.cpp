/*
 * Converts a byte string between two named charsets through the C library, all or nothing.
 */
#include "tests/import/iconv_oracle.h"

#include <iconv.h>

namespace import_testing {

std::optional<std::string> Iconv(const char* from, const char* to, std::string_view bytes) {
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string output(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    // The second call writes the closing escape sequence of a stateful charset such as
    // ISO-2022-JP; without it the text would end in Japanese mode.
    const bool done =
        iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) &&
        iconv(converter, nullptr, nullptr, &out, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    if (!done) return std::nullopt;
    output.resize(out - output.data());
    return output;
}

}  // namespace import_testing
