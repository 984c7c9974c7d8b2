/*
 * Converts text between UTF-8 and CP932 by running iconv in a loop over a fixed buffer. The public
 * functions differ in the direction they ask of Convert and in how they treat bytes that cannot be
 * converted: the lossy one substitutes, the others give up with nothing. Each conversion opens and
 * closes its own descriptor, so calls share no state.
 */
#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>

#include "platform/utf8.h"

namespace platform {
namespace {

class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (valid()) iconv_close(handle_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    // iconv_open reports failure as -1 cast to iconv_t, not as null.
    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

enum class BadBytes { Fail, Replace };

// Converts `input`; a byte that starts no character (or a character cut off
// at the end) fails the conversion or, asked to, becomes U+FFFD (for UTF-8
// output).
std::optional<std::string> Convert(const char* to, const char* from, std::string_view input,
                                   BadBytes bad = BadBytes::Fail) {
    IconvHandle converter(to, from);
    if (!converter.valid()) return std::nullopt;
    std::string output;
    output.reserve(input.size() + input.size() / 2);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[65536];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = iconv(converter.get(), &in, &inLeft, &out, &outLeft);
        output.append(buffer, out);
        // A full buffer (E2BIG) is no error: iconv has advanced in and inLeft, so the loop goes on
        // with the buffer emptied.
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        if (bad == BadBytes::Fail) return std::nullopt;
        output += kReplacement;
        // Skipping a single byte lets decoding pick up again at the next one; without it the loop
        // would never end.
        ++in;
        --inLeft;
    }
    return output;
}

}  // namespace

std::string Cp932ToUtf8Lossy(std::string_view cp932) {
    return Convert("UTF-8", "CP932", cp932, BadBytes::Replace).value_or(std::string());
}

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
    return Convert("UTF-8", "CP932", cp932);
}

std::optional<std::string> TextFromUnknownEncoding(std::string_view bytes) {
    // UTF-8 is tried first because many UTF-8 sequences also read as valid CP932, but as wrong
    // characters.
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return Cp932ToUtf8(bytes);
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    if (!IsValidUtf8(utf8)) return std::nullopt;
    return Convert("CP932", "UTF-8", utf8);
}

bool IsCp932Character(std::string_view character) {
    // The length test is needed because Utf8ToCp932 alone would accept several characters.
    return !character.empty() && Utf8CharLength(character, 0) == character.size() &&
           Utf8ToCp932(character).has_value();
}

}  // namespace platform
