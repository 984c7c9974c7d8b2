// Reading the profile files that other programs hand over (the earlier
// product's migration list, the handwriting product's import descriptions):
// they are written in the Windows Japanese code page or in UTF-8, and their
// values are checked before use, since they come from outside.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The key's value as UTF-8 (CP932 converted), "" when the key is missing;
// nothing when the value is longer than `maxBytes` or is neither UTF-8 nor
// CP932.
std::optional<std::string> ReadOutsideString(std::string_view section, std::string_view key,
                                             const std::string& file, std::size_t maxBytes);

// The key's value as a count: its leading decimal digits (0 when it has
// none or the key is missing). Nothing for a negative value or one above
// `maxCount`.
std::optional<int> ReadOutsideCount(std::string_view section, std::string_view key,
                                    const std::string& file, int maxCount);

// True for a plain file name handed over by another program: valid UTF-8,
// no "/", no control character, neither "." nor "..", at most 255 bytes.
bool IsPlainOutsideName(std::string_view name);
