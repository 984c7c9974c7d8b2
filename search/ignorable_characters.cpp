/*
 * Fills and empties the two tables that Contains searches, a bit set for single bytes and packed
 * keys for longer characters.
 */
#include "search/ignorable_characters.h"

#include "platform/utf8.h"

namespace search {

bool IgnorableCharacters::Add(std::string_view character) {
    if (character.empty() || platform::Utf8CharLength(character, 0) != character.size())
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(character.data());
    if (character.size() == 1) {
        if (singleCount_ == kMaxPerList) return false;
        single_.set(*bytes);
        ++singleCount_;
        return true;
    }
    if (wideCount_ == kMaxPerList) return false;
    wide_[wideCount_++] = Key(bytes, character.size());
    return true;
}

// The old keys may stay in wide_, since Contains reads only the first wideCount_ of them.
void IgnorableCharacters::Clear() {
    single_.reset();
    singleCount_ = 0;
    wideCount_ = 0;
}

}  // namespace search
