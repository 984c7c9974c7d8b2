// The characters a term match passes over once it has begun (the search
// registers carriage return and line feed): up to 128 single-byte and up to
// 128 multi-byte characters, held in fixed tables.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace search {

class IgnorableCharacters {
public:
    static constexpr std::size_t kMaxPerList = 128;

    // Adds one UTF-8 character (or one byte); false when it is no single
    // character or its list is full.
    bool Add(std::string_view character);
    void Clear();

    bool Contains(const unsigned char* character, std::size_t length) const {
        if (length == 1) return single_.test(*character);
        if (wideCount_ == 0) return false;
        const std::uint32_t key = Key(character, length);
        for (std::size_t i = 0; i < wideCount_; ++i) {
            if (wide_[i] == key) return true;
        }
        return false;
    }

private:
    static std::uint32_t Key(const unsigned char* character, std::size_t length) {
        std::uint32_t key = 0;
        std::memcpy(&key, character, length);
        return key;
    }

    std::bitset<256> single_;
    std::size_t singleCount_ = 0;
    std::array<std::uint32_t, kMaxPerList> wide_{};
    std::size_t wideCount_ = 0;
};

}  // namespace search
