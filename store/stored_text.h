// Words and annotation texts as folder databases store them: every
// apostrophe as the byte 1 and every vertical bar as the byte 2. Databases
// already filled hold this form and the search matches words against it, so
// it stays even though every value is bound as a parameter.
#pragma once

#include <string>
#include <string_view>

// The stored form of a text. In UTF-8 neither character is ever a byte of
// another character, so a byte scan finds exactly the characters.
std::string EncodeStoredText(std::string_view text);

// The text of a stored form: the bytes 1 and 2 become the characters again.
std::string DecodeStoredText(std::string_view stored);
