// The current default source of the scanner libraries: [Current Source Sec]
// SourceName in "TwainScanner.ini", written when a source opens or is chosen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace twainport {

// The longest name the callers' 40-byte buffers hold.
inline constexpr size_t kDefaultSourceBytes = 39;

// The stored name, cut on a character boundary to kDefaultSourceBytes;
// nothing when it is missing or empty.
std::optional<std::string> ReadDefaultSource();

// Stores the name; whether it was written.
bool WriteDefaultSource(std::string_view name);

}  // namespace twainport
