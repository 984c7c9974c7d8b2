// The text of a web page without its tags, as UTF-8 with CR LF line ends,
// whatever Japanese character set the page is written in. The full-text
// search reads pages and mail parts through it.
#pragma once

#include <string>
#include <string_view>

// Writes the text of the page `htmlPath` to `textPath`; false when the page
// cannot be read or the text cannot be written.
bool ConvertHtmlToText(const std::string& htmlPath, const std::string& textPath);

// The text of the page's bytes: its character set detected, converted to
// UTF-8, every byte from "<" to ">" dropped (a tag may span lines), line
// ends written as CR LF. Character references and scripts stay as they are.
std::string HtmlToText(std::string_view page);
