// One term of the text search as the engine holds it: its UTF-8 text in a
// fixed slot, its display width and character count, its kind and the
// number of its characters a similarity match must place.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace search {

// Where a term may stand in the text.
enum class TermKind : std::uint8_t { WholeWord = 0, BeginsWord = 1, EndsWord = 2, Anywhere = 3 };

// The widest term: 130 half-width columns (a half-width character counts 1,
// any other 2).
inline constexpr int kMaxTermWidth = 130;
// A half-width katakana takes three UTF-8 bytes for one column.
inline constexpr std::size_t kMaxTermBytes = 3 * kMaxTermWidth;

struct SearchTerm {
    std::array<char, kMaxTermBytes> bytes{};
    std::uint16_t size = 0;
    std::uint8_t width = 0;
    std::uint8_t characters = 0;
    TermKind kind = TermKind::Anywhere;
    std::uint8_t required = 0;
    // The last byte of each of its characters: a quick test whether a
    // character may be one of the term's.
    std::bitset<256> lastBytes;

    std::string_view text() const { return {bytes.data(), size}; }
    // Sets the text (at most kMaxTermBytes) with its width, character count
    // and last bytes.
    void SetText(std::string_view text);
};

}  // namespace search
