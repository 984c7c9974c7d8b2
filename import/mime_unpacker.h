// The text parts of a MIME file (a saved web archive or a mail): each
// text/html or text/plain part decoded from quoted-printable or base64, in
// its own character set, headed by a comment naming that set so that the
// page-to-text conversion recognises it. The full-text search reads
// archives and mails through it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Writes the text parts of the file `mimePath` into `outputFolder` as
// "0.htm", "1.htm", ... in their order; false when the file cannot be read,
// has no usable MIME structure, or a part cannot be written.
bool UnpackMhtFile(const std::string& mimePath, const std::string& outputFolder);

// The text parts of `mime` as UnpackMhtFile writes them; nothing when it has
// no usable MIME structure: no "MIME-Version", a top-level type that is
// neither multipart nor text, or a multipart boundary without its quotes.
std::optional<std::vector<std::string>> UnpackMimeText(std::string_view mime);
