/*
 * Fills a term's fixed slot from a text cut at kMaxTermBytes and derives from it the figures the
 * matching needs.
 */
#include "search/search_term.h"

#include <algorithm>

#include "platform/utf8.h"

namespace search {

void SearchTerm::SetText(std::string_view text) {
    text = text.substr(0, kMaxTermBytes);
    std::copy(text.begin(), text.end(), bytes.begin());
    size = static_cast<std::uint16_t>(text.size());
    // Width and count are capped at 255 because each is kept in one byte.
    width = static_cast<std::uint8_t>(std::min<std::size_t>(platform::DisplayWidth(text), 255));
    characters = static_cast<std::uint8_t>(std::min<std::size_t>(platform::CharCount(text), 255));
    lastBytes.reset();
    // After each step pos - 1 is the last byte of the character just passed: "é" (C3 A9) sets bit
    // A9.
    for (std::size_t pos = 0; pos < text.size();) {
        pos += platform::Utf8CharLength(text, pos);
        lastBytes.set(static_cast<unsigned char>(text[pos - 1]));
    }
}

}  // namespace search
