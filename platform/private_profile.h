// Private profile ("INI") files with the semantics Windows programs rely on:
// section and key names compared ignoring ASCII case (surrounding blanks
// ignored), the first of repeated sections and keys wins, values trimmed and
// stripped of one pair of surrounding quotes, defaults for a missing file,
// section or key. Files are UTF-8, lines end in LF (CR LF is read too), and
// every change rewrites the file atomically, so a failed write leaves it as
// it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::profile {

// The key's value, or `defaultValue` when the file, section or key is missing.
// A key that is present with an empty value gives "".
std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                      const std::string& file);

// The key's value read as a decimal integer (leading blanks, an optional sign,
// the digits that follow; no digits gives 0), or `defaultValue` when the key
// is missing or empty.
int GetInt(std::string_view section, std::string_view key, int defaultValue,
           const std::string& file);

// Sets the key, adding the section at the end of the file and the key at the
// end of its section when missing; creates the file. False when the file
// cannot be written or a name cannot be written as a profile line.
bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                 const std::string& file);

// Removes the key; true also when there was nothing to remove.
bool DeleteKey(std::string_view section, std::string_view key, const std::string& file);

// Removes the section with all its keys; true also when there was none.
bool DeleteSection(std::string_view section, const std::string& file);

// The names of the sections, in file order (empty for a missing file).
std::vector<std::string> SectionNames(const std::string& file);

// The names of the keys of a section, in file order.
std::vector<std::string> KeyNames(std::string_view section, const std::string& file);

}  // namespace platform::profile
