/*
 * Fills one buffer with a block and the context around it, from a descriptor or from text in
 * memory, then works out which bytes are the block's own start positions. Read and Assign use the
 * same offsets and both finish in SetRange, which moves a start lying inside a character past it.
 */
#include "search/text_block.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace search {
namespace {

constexpr std::size_t kLongestCharacter = 4;

}  // namespace

bool TextBlock::Read(int fd, std::uint64_t index) {
    // Block 1 is read from 30,720 - 256 = 30,464, so its own first byte sits at buffer position
    // 256.
    fileOffset_ = index == 0 ? 0 : index * kBlockBytes - kContextBefore;
    size_ = 0;
    // A short read is not the end: zero bytes or an error other than EINTR stops the loop early.
    while (size_ < kBufferBytes) {
        const ssize_t got = ::pread(fd, buffer_.data() + size_, kBufferBytes - size_,
                                    static_cast<off_t>(fileOffset_ + size_));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        size_ += static_cast<std::size_t>(got);
    }
    buffer_[size_] = 0;
    SetRange(index);
    return size_ > 0;
}

void TextBlock::Assign(std::string_view text, std::uint64_t index) {
    fileOffset_ = index == 0 ? 0 : index * kBlockBytes - kContextBefore;
    const std::string_view part =
        fileOffset_ < text.size() ? text.substr(fileOffset_, kBufferBytes) : "";
    std::memcpy(buffer_.data(), part.data(), part.size());
    size_ = part.size();
    buffer_[size_] = 0;
    SetRange(index);
}

void TextBlock::SetRange(std::uint64_t index) {
    const std::size_t blockStart = index == 0 ? 0 : kContextBefore;
    end_ = std::min(size_, blockStart + kBlockBytes);
    start_ = std::min(blockStart, end_);
    if (start_ >= end_ || IsCharStart(start_)) return;
    for (std::size_t back = 1; back < kLongestCharacter && back <= start_; ++back) {
        const std::size_t length = CharLength(start_ - back);
        if (length > back) {
            // A three-byte character at 255 covers a block start of 256: back is 1, length 3, and
            // the walk starts at 258. The block before owns that character.
            start_ = std::min(start_ - back + length, end_);
            return;
        }
    }
}

std::size_t TextBlock::PreviousCharStart(std::size_t pos) const {
    for (std::size_t back = 2; back <= kLongestCharacter && back <= pos; ++back) {
        if (CharLength(pos - back) == back) return pos - back;
    }
    return pos - 1;
}

bool TextBlock::IsCharStart(std::size_t pos) const {
    if ((buffer_[pos] & 0xC0) != 0x80) return true;
    for (std::size_t back = 1; back < kLongestCharacter && back <= pos; ++back) {
        if (CharLength(pos - back) > back) return false;
    }
    return true;
}

}  // namespace search
