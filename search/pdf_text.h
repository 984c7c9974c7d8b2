// The text of PDF files for the text search: a line-oriented reader that
// writes the document information values and the string operands of the
// page streams (inflated where they are compressed) into a UTF-8 text file.
// It is no full PDF parser: object streams, cross-reference streams and
// encrypted files give no text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace search {

// The most bytes one stream may hold, before or after inflating; a longer
// stream gives no text.
inline constexpr std::size_t kPdfStreamCap = std::size_t{64} << 20;

// Writes the text of the PDF file `pdf` into the file `text` (UTF-8, each
// line ending in CR LF), replacing it. False when the PDF cannot be read
// (the text file is then left empty) or the text file cannot be written;
// a damaged stream or string only gives less text.
bool ExtractPdfText(const std::filesystem::path& pdf, const std::filesystem::path& text);

// Appends to `out` the text of the string operands of `line`, as UTF-8:
// hex and literal strings, strings with a byte-order mark read as UTF-16,
// other strings as CP932; "/P " outside a string gives a CR LF.
void DecodePdfTextLine(std::string& out, std::string_view line);

// The zlib stream `data` inflated, or nothing when it is damaged, cut short
// or inflates to more than `cap` bytes.
std::optional<std::string> InflatePdfStream(std::string_view data, std::size_t cap = kPdfStreamCap);

}  // namespace search
