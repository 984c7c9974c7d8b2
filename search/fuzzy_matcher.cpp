/*
 * Tests whether a term matches the text block at the current position, either character by
 * character or by similarity. The exact matches go through MatchKind, which lets CompareTermAt
 * find the matched length and then checks the word boundaries the kind asks for. FuzzyMatchAt
 * works on its own: it places the term's characters in the text near each other and scores how
 * many found a place. Both read the shared block and position without changing them, and lengths
 * are in bytes from that position.
 */
#include "search/fuzzy_matcher.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/utf8.h"

namespace search {
namespace {

// The similarity match places characters at text offsets counted in display
// width: 136 slots, the last usable offset below 130, a window of 6.
constexpr int kPlacementSlots = 136;
constexpr int kLastPlacement = 130;
constexpr int kWindow = 6;

constexpr std::string_view kLongVowel = "ー";

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsAsciiLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// True when `character` is one of the characters of `term`.
bool TermHolds(std::string_view term, std::string_view character) {
    for (std::size_t pos = 0; pos < term.size();) {
        const std::size_t length = platform::Utf8CharLength(term, pos);
        if (term.substr(pos, length) == character) return true;
        pos += length;
    }
    return false;
}

}  // namespace

// Walks text and term side by side and returns the matched bytes, or nothing when the text ends
// first or differs. Ignorable characters are passed over only once something has matched, so a
// match does not begin with one. The end is recorded at each matched character, which keeps
// ignorable characters passed over later out of the length.
std::optional<std::size_t> FuzzyMatcher::CompareTermAt(std::string_view term) const {
    const unsigned char* text = block_.data();
    const std::size_t size = block_.size();
    std::size_t t = pos_;
    std::size_t matchedEnd = pos_;
    bool started = false;
    for (std::size_t k = 0; k < term.size();) {
        if (t >= size) return std::nullopt;
        const std::size_t termLength = platform::Utf8CharLength(term, k);
        const std::size_t textLength = block_.CharLength(t);
        if (textLength > 1) {
            if (termLength == textLength &&
                std::memcmp(text + t, term.data() + k, textLength) == 0) {
                t += textLength;
                k += termLength;
                started = true;
                matchedEnd = t;
            } else if (started && IsIgnorable(t, textLength)) {
                t += textLength;
            } else {
                return std::nullopt;
            }
            continue;
        }
        const char byte = static_cast<char>(text[t]);
        const bool single = termLength == 1;
        if (single && term[k] == byte) {
            ++t;
            ++k;
            started = true;
            matchedEnd = t;
        } else if (started && IsIgnorable(t, 1)) {
            ++t;
        } else if (foldCase_ && single && IsAsciiLetter(text[t]) &&
                   FoldAscii(term[k]) == FoldAscii(byte)) {
            ++t;
            ++k;
            started = true;
            matchedEnd = t;
        } else if (term[k] == ' ') {
            ++k;
        } else {
            return std::nullopt;
        }
    }
    return matchedEnd - pos_;
}

CharClass FuzzyMatcher::GetCharClass(std::size_t pos) const {
    if (pos >= block_.size()) return CharClass::OtherNarrow;
    const std::size_t length = block_.CharLength(pos);
    const unsigned char* character = block_.data() + pos;
    // A single byte from 0x80 up is not ASCII, so it gets a fixed class without a table lookup.
    if (length == 1) return *character < 0x80 ? table_.ClassOf(*character) : CharClass::OtherNarrow;
    const char32_t codePoint =
        Cp932CharTable::Decode({reinterpret_cast<const char*>(character), length});
    // A full-width low line joins the full-width letter that follows it.
    if (codePoint == 0xFF3F && GetCharClass(pos + length) == CharClass::FullWidthLetter)
        return CharClass::FullWidthLetter;
    return table_.ClassOf(codePoint);
}

// A word start is refused only when the characters on both sides of it share one word class; a
// change of class counts as a boundary.
bool FuzzyMatcher::FailsWordStart() const {
    // Only the file's first byte stands at the buffer's start.
    const CharClass before =
        pos_ == 0 ? CharClass::OtherNarrow : GetCharClass(block_.PreviousCharStart(pos_));
    const CharClass first = GetCharClass(pos_);
    return before == first && IsWordClass(first);
}

bool FuzzyMatcher::FailsWordEnd(std::size_t length) const {
    const std::size_t end = pos_ + length;
    // An empty match has no last character, so the one at the position stands in for it.
    const CharClass last = GetCharClass(length == 0 ? pos_ : block_.PreviousCharStart(end));
    const CharClass after = GetCharClass(end);
    return last == after && IsWordClass(last);
}

std::optional<std::size_t> FuzzyMatcher::MatchWholeWord(std::string_view term) const {
    return MatchKind(term, TermKind::WholeWord);
}

std::optional<std::size_t> FuzzyMatcher::MatchWordStart(std::string_view term) const {
    return MatchKind(term, TermKind::BeginsWord);
}

std::optional<std::size_t> FuzzyMatcher::MatchWordEnd(std::string_view term) const {
    return MatchKind(term, TermKind::EndsWord);
}

std::optional<std::size_t> FuzzyMatcher::MatchKind(std::string_view term, TermKind kind) const {
    // The comparison comes first because the end check needs the matched length, which can differ
    // from the term's own when characters were passed over.
    const std::optional<std::size_t> length = CompareTermAt(term);
    if (!length) return std::nullopt;
    const bool checkStart = kind == TermKind::WholeWord || kind == TermKind::BeginsWord;
    const bool checkEnd = kind == TermKind::WholeWord || kind == TermKind::EndsWord;
    if ((checkStart && FailsWordStart()) || (checkEnd && FailsWordEnd(*length)))
        return std::nullopt;
    return length;
}

// Both bounds have to lie on character boundaries, as the walk moves by whole characters.
std::size_t FuzzyMatcher::CountCharacters(std::size_t from, std::size_t to) const {
    std::size_t count = 0;
    for (std::size_t pos = from; pos < to;) {
        const std::size_t length = block_.CharLength(pos);
        if (!IsIgnorable(pos, length)) ++count;
        pos += length;
    }
    return count;
}

std::optional<SimilarMatch> FuzzyMatcher::FuzzyMatchAt(const SearchTerm& term, int required) const {
    const std::size_t size = block_.size();
    if (pos_ >= size) return std::nullopt;
    const unsigned char* text = block_.data();
    const std::size_t firstLength = block_.CharLength(pos_);
    // With nothing required, any character matches, with the threshold itself as its similarity.
    if (required <= 0) return SimilarMatch{firstLength, similarity_};
    const std::string_view first(reinterpret_cast<const char*>(text + pos_), firstLength);
    const std::string_view word = term.text();
    // The last-byte lookup is a cheap filter that spares most positions the walk through the term
    // in TermHolds.
    if (first == kLongVowel || !term.lastBytes.test(text[pos_ + firstLength - 1]) ||
        !TermHolds(word, first))
        return std::nullopt;

    std::array<int, kPlacementSlots> slots;
    // A slot holds the index of the term character placed at that display offset, or -1 while
    // free.
    slots.fill(-1);
    int lastOffset = 0;
    std::size_t lastByte = pos_;
    int matched = 0;
    int endOffset = 0;
    std::size_t endByte = pos_;
    const int widthLimit = term.width + kWindow;
    int index = 0;
    for (std::size_t k = 0; k < word.size(); ++index) {
        const std::size_t termLength = platform::Utf8CharLength(word, k);
        const std::string_view wanted = word.substr(k, termLength);
        k += termLength;
        // Gives up early on poor candidates: none of the first two characters placed, fewer than
        // two of the first three, or fewer than three of the first five.
        if ((index > 1 && matched == 0) || (index > 2 && matched < 2) || (index > 4 && matched < 3))
            return std::nullopt;
        // Each scan starts at the last placed character, so places only move forward. That
        // character uses up part of the window: with characters of width 2, it and the next two
        // are looked at.
        int offset = lastOffset;
        std::size_t at = lastByte;
        for (int used = 0; used < kWindow && at < size;) {
            const std::size_t length = block_.CharLength(at);
            const int width = CharWidth(text + at, length);
            if (offset + width > widthLimit) break;
            if (IsIgnorable(at, length)) {
                at += length;
                // Ignorable characters advance the offset and so count towards the width limit,
                // but they use up none of the window.
                offset += width;
                continue;
            }
            if (length == termLength && std::memcmp(text + at, wanted.data(), length) == 0 &&
                offset < kLastPlacement && slots[offset] < 0) {
                slots[offset] = index;
                ++matched;
                lastOffset = offset;
                lastByte = at;
                endOffset = std::max(endOffset, offset + width);
                endByte = std::max(endByte, at + length);
                break;
            }
            used += width;
            at += length;
            offset += width;
        }
    }
    if (matched < required || endOffset == 0) return std::nullopt;

    // Counts placed characters whose index is not below the one before, plus one for the first:
    // indexes 0, 2, 3 give 3.
    int inOrder = 0;
    int previous = -1;
    bool havePrevious = false;
    for (const int slot : slots) {
        if (slot < 0) continue;
        if (havePrevious && slot >= previous) ++inOrder;
        previous = slot;
        havePrevious = true;
    }
    if (havePrevious) ++inOrder;

    const int spanCharacters = static_cast<int>(CountCharacters(pos_, endByte));
    // Dividing by the longer of term and matched span makes both missing and extra characters
    // lower the score. For "abcde" against "abxce", a, b, c and e are placed and both lengths are
    // 5, so the similarity is 4 * 100 / 5 = 80.
    const int characters = std::max<int>(term.characters, spanCharacters);
    const int similarity = std::min(100, inOrder * 100 / std::max(characters, 1));
    if (similarity < similarity_) return std::nullopt;
    return SimilarMatch{endByte - pos_, similarity};
}

}  // namespace search
