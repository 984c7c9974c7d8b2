// Conversion between UTF-8 and the Windows Japanese code page (CP932), as
// found in files made by Windows programs. Uses the C library's iconv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 text for CP932 bytes, or nothing when the bytes are not valid CP932.
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);

// UTF-8 text for CP932 bytes, each byte that starts no valid character
// written as U+FFFD.
std::string Cp932ToUtf8Lossy(std::string_view cp932);

// Text of a file of unknown encoding: itself when it is valid UTF-8, else read
// as CP932; nothing when it is neither.
std::optional<std::string> TextFromUnknownEncoding(std::string_view bytes);

// CP932 bytes for UTF-8 text, or nothing when the text is not valid UTF-8 or
// holds a character CP932 cannot hold.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// True when `character` is exactly one UTF-8 character and CP932 holds it.
bool IsCp932Character(std::string_view character);

}  // namespace platform
