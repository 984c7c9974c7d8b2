// One block of a file as the search reads it into its one fixed buffer:
// 30,720 bytes of start positions with context before (for the character
// before a match) and after (for a match that runs past the block's end).
// Each block's walk starts at the first character that starts at or after
// its offset, so every character of the file is a start position in exactly
// one block; invalid UTF-8 is walked one byte at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/utf8.h"

namespace search {

class TextBlock {
public:
    static constexpr std::size_t kBlockBytes = 30720;
    static constexpr std::size_t kContextBefore = 256;
    // Enough for the longest term (390 bytes) with ignorable characters
    // between its characters.
    static constexpr std::size_t kContextAfter = 1024;
    static constexpr std::size_t kBufferBytes = kContextBefore + kBlockBytes + kContextAfter;

    // Reads block `index` of the open file `fd` with its context; false
    // when nothing was read. A block may hold context only.
    bool Read(int fd, std::uint64_t index);

    const unsigned char* data() const { return buffer_.data(); }
    // The bytes read; the buffer holds a zero after them.
    std::size_t size() const { return size_; }
    // The block's start positions are the characters that start in
    // [start(), end()).
    std::size_t start() const { return start_; }
    std::size_t end() const { return end_; }
    // The file offset of the buffer's first byte.
    std::uint64_t fileOffset() const { return fileOffset_; }

    std::string_view text() const { return {reinterpret_cast<const char*>(data()), size_}; }

    // Length of the character at `pos` (< size()): 1 for ASCII and for a
    // byte that starts no well-formed character.
    std::size_t CharLength(std::size_t pos) const {
        const unsigned char lead = buffer_[pos];
        if (lead < 0x80) return 1;
        // The common three-byte characters without the lead bytes that
        // restrict their second byte (E0, ED) are told here.
        if (((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) && pos + 2 < size_ &&
            (buffer_[pos + 1] & 0xC0) == 0x80 && (buffer_[pos + 2] & 0xC0) == 0x80)
            return 3;
        return platform::Utf8CharLength(text(), pos);
    }
    // Where the character before the one at `pos` (> 0) starts.
    std::size_t PreviousCharStart(std::size_t pos) const;
    // True when a character starts at `pos` (< size()) in the walk.
    bool IsCharStart(std::size_t pos) const;

    // Fills the block from `text`, the whole of a file in memory, as its
    // block `index`.
    void Assign(std::string_view text, std::uint64_t index);

private:
    void SetRange(std::uint64_t index);

    std::array<unsigned char, kBufferBytes + 1> buffer_{};
    std::size_t size_ = 0;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    std::uint64_t fileOffset_ = 0;
};

// Display width of a character: 1 for a single byte and a half-width
// katakana (U+FF61 to U+FF9F), 2 for any other.
inline int CharWidth(const unsigned char* character, std::size_t length) {
    if (length == 1) return 1;
    return length == 3 && character[0] == 0xEF &&
                   ((character[1] == 0xBD && character[2] >= 0xA1) ||
                    (character[1] == 0xBE && character[2] <= 0x9F))
               ? 1
               : 2;
}

}  // namespace search
